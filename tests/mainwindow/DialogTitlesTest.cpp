#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>

#include "Form1Fixture.h"
#include "ToolFixtures.h"
#include "authoring/BatchFile.h"
#include "authoring/TempFolder.h"
#include "platform/widgets/WidgetUi.h"

namespace kestrava {
namespace {

const QByteArray kTwoCues =
    "1\r\n00:00:00,500 --> 00:00:01,400\r\nHello\r\n\r\n2\r\n00:00:01,600 --> 00:00:02,500\r\nWorld\r\n";

// The titles the German language file gives; the dialogs it does not name keep their own.
const std::map<QString, QString> kGermanTitles = {
    {"Form3", "Position und Ausrichtung der ausgewählten Untertitel"},
    {"frmSelectSubs", "Untertitel auswählen, die Folgendes haben"},
    {"Form2", "Optionen"},
    {"frmWelcome", "Willkommen beim Programm"},
    {"frmAskForDivXMux", "Datei nicht gefunden"},
    {"frmAskForbmptoxsub", "Datei nicht gefunden"},
};

QByteArray germanFile() {
  QString sections;
  for (const auto& [form, title] : kGermanTitles) sections += QString("  <%1_Design %1=\"%2\"/>\n").arg(form, title);
  return ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Lang>\n  <Private Creator=\"Bernd\" ProgramVersion=\"" KESTRAVA_VERSION
          "\"/>\n" +
          sections + "</Lang>\n")
      .toUtf8();
}

// Every dialog's title and width as it was shown, noted when it hides again: the dialogs of
// the modal runner and the wait for the batch, which runs its own loop, alike.
class ShownDialogs : public QObject {
 public:
  struct Shown {
    QString name;
    QString title;
    int width = 0;
  };
  ShownDialogs() { qApp->installEventFilter(this); }
  ~ShownDialogs() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* dialog = qobject_cast<QDialog*>(object);
    if (event->type() == QEvent::Hide && dialog && dialog->isWindow())
      shown.push_back({dialog->objectName(), dialog->windowTitle(), dialog->width()});
    return false;
  }
  std::vector<Shown> shown;
};

class DialogTitles : public test::Form1Fixture {
 protected:
  void SetUp() override {
    Form1Fixture::SetUp();
    putSetting("ShowWelcome", "0");
    putSetting("ShowDos", "0");  // the batch runs hidden: no terminal here
    // Every dialog of our own is shown as it would be, then closed without its OK.
    setModalRunner([](QDialog& dialog) {
      dialog.show();
      dialog.hide();
      return static_cast<int>(QDialog::Rejected);
    });
  }
  void startIn(const QString& language) {
    if (language == "German") {
      folder.write("German.Kestrava.exe.xml", germanFile());
    } else {
      ASSERT_TRUE(QFile::copy(QStringLiteral(KESTRAVA_SOURCE_DIR "/lang/English.Kestrava.exe.xml"),
                              folder.file("English.Kestrava.exe.xml")));
    }
    putSetting("Lang", language);
    start();
    ASSERT_TRUE(loaded);
    QString name = film;
    ASSERT_TRUE(form->OpenAnAviFile(name, false, false));
    ASSERT_GT(Subtitles.tab(0).rows.size(), 0u);
  }
  // The tools the road finds in the program folder, none, one or both.
  void installTools(bool divxmux, bool bmptoxsub) {
    test::installProgramTools(folder.path());
    if (!divxmux) QFile::remove(folder.file(kDivXMuxExe));
    if (!bmptoxsub) QFile::remove(folder.file(kBmpToXSubExe));
  }

  QTemporaryDir films;
  QString film;
};

// The window manager cut the position dialog's title to "Pos and align... cted subtitles":
// fitted to its controls, it was narrower than its title. Every dialog of the program, opened
// as the program opens it, is as wide as its title needs, in English and in a language whose
// titles are longer.
TEST_F(DialogTitles, EveryDialogIsAsWideAsItsTitleInEnglishAndGerman) {
  test::AviFixture small;
  small.seconds = 1;
  small.extraArgs = test::kTitledStreams;
  QString error;
  const auto made = test::makeAvi(QDir(films.path()).filePath("film.avi"), small, &error);
  ASSERT_TRUE(made) << error.toStdString();
  film = *made;
  test::writeFile(QDir(films.path()).filePath("film.srt"), kTwoCues);

  const struct {
    const char* dialog;
    std::function<void()> open;
  } rows[] = {
      {"Form3", [this] { form->mnuSetPosAlign_Click(); }},
      {"frmSelectSubs", [this] { form->mnuSelectSub_Click(); }},
      {"Form2", [this] { form->mnuOptions_Click(); }},
      {"frmBatch", [this] { form->mnuBatchConvert_Click(); }},
      {"frmCreateLang", [this] { form->mnuCreateLang_Click(); }},
      {"frmWelcome", [this] { form->mnuWelcome_Click(); }},
      {"frmAbout", [this] { form->mnuAbout_Click(); }},
      {"frmAskForDivXMux",
       [this] {
         installTools(false, false);
         form->mnuMakeDivX_Click();
       }},
      {"frmAskForbmptoxsub",
       [this] {
         installTools(true, false);
         form->mnuMakeDivX_Click();
       }},
      // Another road holds "tmp".
      {"TempFolderWait",
       [this] {
         installTools(true, true);
         const QString tmp = folder.file("tmp");
         QDir().mkpath(tmp);
         TempFolderLock other;
         ASSERT_TRUE(other.open(tmp, nullptr));
         ASSERT_TRUE(other.tryLock());
         form->mnuMakeDivX_Click();
       }},
      {"BatchWaitDialog",
       [this] {
         installTools(true, true);
         form->mnuMakeDivX_Click();
       }},
  };
  for (const QString language : {"English", "German"}) {
    SCOPED_TRACE(language.toStdString());
    startIn(language);
    for (const auto& row : rows) {
      SCOPED_TRACE(row.dialog);
      ShownDialogs dialogs;
      row.open();
      const auto it = std::find_if(dialogs.shown.begin(), dialogs.shown.end(),
                                   [&](const ShownDialogs::Shown& s) { return s.name == row.dialog; });
      ASSERT_NE(it, dialogs.shown.end()) << "the dialog did not show";
      SCOPED_TRACE(it->title.toStdString());
      if (language == "German" && kGermanTitles.count(row.dialog)) {
        EXPECT_EQ(it->title, kGermanTitles.at(row.dialog));
      }
      EXPECT_GE(it->width, windowTitleWidth(it->title));
    }
    closeForm();
  }
}

}  // namespace
}  // namespace kestrava
