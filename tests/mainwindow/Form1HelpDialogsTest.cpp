/*
 * Opens the help, tool-path, selection and position dialogs as real windows and checks how they
 * look and how they answer keys. The layout tests build a dialog, show it, save a picture of it
 * and then measure its size and texts. They share the one language document behind LangDoc(),
 * which must be loaded before a dialog is built for the dialog to come up translated. The key test
 * runs a table of cases, each with a newly built dialog, one key press, and the expected dialog
 * result and DialogOK flag.
 */
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "common/DialogConvention.h"
#include "TestSupport.h"
#include "WidgetChecks.h"
#include "common/widgets/WidgetLook.h"
#include "lang/LangDoc.h"
#include "lang/widgets/frmCreateLang.h"
#include "mainwindow/widgets/Form3.h"
#include "mainwindow/widgets/frmAbout.h"
#include "mainwindow/widgets/frmAskForTool.h"
#include "mainwindow/widgets/frmSelectSubs.h"
#include "mainwindow/widgets/frmWelcome.h"
#include "platform/UiService.h"

namespace kestrava {
namespace {

// A German welcome dialog: every text longer than the English one.
QByteArray germanWelcome() {
  // The texts are XML attribute values, so quotes and angle brackets inside them are written as
  // entities: &lt;Neu&gt; is read back as <Neu>. The bytes must be UTF-8 because the XML
  // declaration says so and the texts hold umlauts.
  return QString(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Kestrava>\n<frmWelcome_Design\n"
             " frmWelcome=\"Willkommen beim Programm\"\n"
             " Label1=\"Das Programm braucht zwei Dateien: DivXMux.exe und bmpToxSub.exe. Wo findet man "
             "sie? Das Programm fragt Sie nach diesen Dateien und nennt Ihnen Verweise, unter denen Sie "
             "sie herunterladen können.\"\n"
             " Label2=\"Was ist zu tun? Eine Übersicht\"\n"
             " Label3=\"Öffnen Sie zuerst die AVI-Datei (Menü Datei - AVI öffnen). Das Programm zeigt "
             "Ihnen im Hauptfenster ein Einzelbild aus dieser Datei. Welches Bild gezeigt wird, stellen "
             "Sie im Dialog Optionen ein.\"\n"
             " Label4=\"Laden Sie danach Ihre .srt- oder .idx-Datei (Menü Datei - srt/idx öffnen). Wenn "
             "Sie eine weitere srt/idx-Datei laden möchten, klicken Sie zuerst auf die Registerkarte "
             "&lt;Neu&gt;, damit das Programm weiß, dass Sie einen weiteren Untertitel verwenden "
             "möchten.\"\n"
             " Label5=\"Für jede geladene Untertiteldatei (srt) können Sie eigene Einstellungen wählen: "
             "Schrift, Farbe, Breite und Farbe des Umrisses, Farbe und Versatz des Schattens, die Sprache "
             "und die Art des Untertitels.\"\n"
             " Label9=\"Außerdem die innere Ausrichtung für zweizeilige Untertitel und die senkrechte "
             "Position. Diese letzten Einstellungen gelten für alle oder nur für einige Untertitel "
             "(Zeilen). Wählen Sie die gewünschten Zeilen aus und klicken Sie mit der rechten Maustaste. "
             "Ein Menü erscheint. Wählen Sie dort &quot;Position und Ausrichtung festlegen...&quot;\"\n"
             " Label6=\"Wenn Sie auf eine Untertitelzeile klicken, sehen Sie eine Vorschau dieser "
             "Zeile über dem Bild des Films.\"\n"
             " Label7=\"Sehen Sie sich auch den Dialog Optionen an (Menü Datei - Optionen). Die "
             "Einstellungen dort sind leicht zu verstehen. Außerdem lassen sich die meisten Befehle der "
             "Menüs auch mit den Schaltflächen der Werkzeugleiste aufrufen.\"\n"
             " Label8=\"Wählen Sie zum Schluss im Menü Untertitel den Befehl &quot;DivX erstellen&quot; "
             "oder benutzen Sie die Schaltfläche in der Werkzeugleiste.\"\n"
             " Label10=\"Sie können dieses Fenster jederzeit wieder öffnen: Menü Hilfe - "
             "&quot;Willkommensdialog...&quot;\"\n"
             " OKButton=\"Einverstanden\"/>\n</Kestrava>\n")
      .toUtf8();
}

using test::expectTextsWhole;

// The language document outlives a single test, so it is emptied on both sides: before, so that
// the first dialog gets its built-in texts, and after, so that German does not reach a later test.
// TearDown also runs when an ASSERT ends a test early.
class HelpDialogs : public ::testing::Test {
 protected:
  void SetUp() override { LangDoc().clear(); }
  void TearDown() override { LangDoc().clear(); }

  // Shows the dialog at the size it fixed for itself and saves a picture of it.
  static void showAndSave(QDialog& dialog, const QString& name) {
    dialog.show();
    // Runs the pending layout at once instead of waiting for the event loop, so the picture and
    // the sizes the callers read next come from the final geometry. The dialog must have a layout,
    // as the pointer is used unchecked.
    dialog.layout()->activate();
    const QString path = QDir(test::testOutputDir()).filePath(name + ".png");
    EXPECT_TRUE(dialog.grab().save(path)) << path.toStdString();
  }
};

TEST_F(HelpDialogs, WelcomeDialogShowsEveryTextWholeInEnglishAndInALongerTranslation) {
  frmWelcome english;
  EXPECT_EQ(english.font().family(), designFont().family());
  EXPECT_DOUBLE_EQ(english.font().pointSizeF(), designFont().pointSizeF());
  showAndSave(english, "welcome-english");
  // Lower bounds only: the dialog may grow to fit its texts but not shrink below 502 by 341.
  EXPECT_GE(english.width(), 502);
  EXPECT_GE(english.height(), 341);
  expectTextsWhole(&english);
  // The sentence that names the menu command is the one that was cut.
  EXPECT_TRUE(english.Label9->text().endsWith("\"Set pos and alignment...\""));

  ASSERT_TRUE(LangDoc().loadBytes(germanWelcome()));
  frmWelcome german;
  // Stops here if the translation did not arrive, since the checks below would otherwise measure a
  // second English dialog.
  ASSERT_EQ(german.OKButton->text(), "Einverstanden");
  showAndSave(german, "welcome-german");
  expectTextsWhole(&german);
  // The English dialog was laid out before the German document was loaded, so this compares the
  // two languages; equal heights fail too.
  EXPECT_GT(german.height(), english.height());
  // Still on a screen of the design's time.
  EXPECT_LE(german.height(), 1024);
}

TEST_F(HelpDialogs, AboutBoxShowsEveryTextWhole) {
  for (const char* language : {"english", "german"}) {
    // The English pass has to come first: it relies on the document SetUp emptied, and the German
    // pass fills it.
    SCOPED_TRACE(language);
    // Its texts are fixed: a language changes none of them.
    if (QByteArray(language) == "german") {
      ASSERT_TRUE(LangDoc().loadBytes(germanWelcome()));
    }
    frmAbout about;
    EXPECT_EQ(about.font().family(), designFont().family());
    EXPECT_EQ(about.lblDescription->text(), "Add subtitles to avi files\nby Fenwold");
    // The language is part of the file name, so the second pass does not overwrite the first
    // picture.
    showAndSave(about, QString("about-") + language);
    EXPECT_GE(about.width(), 374);
    EXPECT_GE(about.height(), 213);
    expectTextsWhole(&about);
  }
}

// Esc closes every dialog as its Cancel (or close box) does, and Enter presses its default
// button, wherever the focus is when the dialog opens. Enter did nothing in the welcome dialog
// and the tool-path dialogs.
TEST(DialogKeys, EscCancelsAndEnterPressesTheDefaultButton) {
  // The tool is a small text file in a temporary folder; the path dialogs are given its path and
  // it is never run here.
  test::TempProgramFolder folder;
  ScriptedUi ui;
  const QString tool = folder.write("tools/DivXMux.exe", "a tool");
  using Make = std::function<std::unique_ptr<QDialog>()>;
  // Factories rather than dialogs, so that each case starts from a new one and no typed text or
  // choice carries over.
  const Make about = [] { return std::make_unique<frmAbout>(); };
  const Make welcome = [] { return std::make_unique<frmWelcome>(); };
  const Make divxmux = [] { return std::make_unique<frmAskForDivXMux>(); };
  const Make bmptoxsub = [] { return std::make_unique<frmAskForbmptoxsub>(); };
  const Make editor = [] { return std::make_unique<frmCreateLang>(QStringLiteral("3.5.0")); };
  // The selection and position dialogs in batch mode, with something chosen for OK to take.
  const Make select = [] { return std::make_unique<frmSelectSubs>(nullptr, true); };
  const Make place = [] { return std::make_unique<Form3>(nullptr, true); };
  // The casts here and below are unchecked, so each preparation step may only be paired in the
  // table with the dialog type it names.
  const auto chooseTwoLines = [](QDialog& dialog) { static_cast<frmSelectSubs&>(dialog).cmbNumOfLines->setCurrentIndex(2); };
  const auto checkPosition = [](QDialog& dialog) { static_cast<Form3&>(dialog).chkVer->setChecked(true); };
  // A path typed into the tool-path dialog, where the focus stays.
  const auto typePath = [&tool](QDialog& dialog) {
    // Both tool-path dialogs are reached through their common base, so one step serves the two.
    QLineEdit* path = static_cast<frmAskForTool&>(dialog).Text1;
    path->setFocus();
    path->setText(tool);
  };
  const struct {
    const char* name;
    Make make;
    // One row sends Key_Enter, the keypad key, which Qt reports apart from Key_Return.
    Qt::Key key;
    std::function<void(QDialog&)> before;
    int result;
    // Separate from the result: Enter in the about box gives Accepted but leaves DialogOK false,
    // while Enter in the selection dialog gives Accepted and true.
    bool confirmed;  // DialogOK afterwards
  } cases[] = {
      {"about, Esc", about, Qt::Key_Escape, {}, QDialog::Rejected, false},
      {"about, Enter", about, Qt::Key_Return, {}, QDialog::Accepted, false},
      {"welcome, Esc", welcome, Qt::Key_Escape, {}, QDialog::Rejected, false},
      {"welcome, Enter", welcome, Qt::Key_Return, {}, QDialog::Accepted, false},
      {"DivXMux.exe path, Esc", divxmux, Qt::Key_Escape, typePath, QDialog::Rejected, false},
      {"DivXMux.exe path, Enter", divxmux, Qt::Key_Return, typePath, QDialog::Accepted, true},
      {"bmptoxsub.exe path, Esc", bmptoxsub, Qt::Key_Escape, {}, QDialog::Rejected, false},
      {"bmptoxsub.exe path, Enter", bmptoxsub, Qt::Key_Enter, typePath, QDialog::Accepted, true},
      {"language editor, Esc", editor, Qt::Key_Escape, {}, QDialog::Rejected, false},
      {"selection, Esc", select, Qt::Key_Escape, chooseTwoLines, QDialog::Rejected, false},
      {"selection, Enter", select, Qt::Key_Return, chooseTwoLines, QDialog::Accepted, true},
      {"position, Esc", place, Qt::Key_Escape, checkPosition, QDialog::Rejected, false},
      {"position, Enter", place, Qt::Key_Return, checkPosition, QDialog::Accepted, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag is global. Without the reset, the true left by "DivXMux.exe path, Enter" would fail
    // the Esc row that follows it.
    DialogOK = false;
    std::unique_ptr<QDialog> dialog = c.make();
    // Shown without exec(), which would block here before the key could be sent.
    dialog->show();
    dialog->activateWindow();
    // Qt reports a focus widget only while one of its windows is active, so the key must wait for
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // Rows with {} hold an empty function, and calling one throws.
    if (c.before) c.before(*dialog);
    // Read after the preparation step, because typePath moves the focus. If nothing has it, the
    // dialog itself gets the key.
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : dialog.get(), c.key);
    // Needed beside the result: an untouched dialog already has result 0, which equals Rejected,
    // so an ignored Esc would pass the next check alone.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), c.result);
    EXPECT_EQ(DialogOK, c.confirmed);
  }
  // Checked once for all rows: neither cancelling nor confirming may bring up a message, including
  // when a typed tool path is accepted.
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace kestrava
