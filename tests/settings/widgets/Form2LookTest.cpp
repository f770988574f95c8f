/*
 * Opens the options dialog and checks its texts, first against the English language file and then
 * for being fully visible on each page. Translations reach the dialog through the shared LangDoc,
 * so a test loads it first and calls open() afterwards. Form2Test empties that document around
 * each test, which is why a dialog opened before any load shows the built-in texts. Both tests
 * also leave output to look at: a listing of the texts, and a screenshot of each page in each
 * language.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include "Form2Fixture.h"
#include "WidgetChecks.h"
#include "documents/widgets/BatchScriptEditor.h"
#include "lang/widgets/ApplyLanguage.h"

namespace kestrava {
namespace {

using test::Form2Test;

// The path is joined from adjacent string literals, so KESTRAVA_SOURCE_DIR has to expand to a
// quoted string.
const char* kEnglishFile = KESTRAVA_SOURCE_DIR "/lang/English.Kestrava.exe.xml";

// The options dialog in German: every text longer than the English one.
QByteArray germanOptions() {
  // Attribute names are the dialog's own text keys, with a suffix such as _0 for one control of a
  // group. Some values hold a bare < as in <Name>, which strict XML forbids inside an attribute,
  // so loadBytes has to accept it for the test to run. Line breaks are written as &#10; because
  // XML turns a raw one in an attribute into a space.
  return QString(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Kestrava>\n<Form2_Design\n"
             " Form2=\"Einstellungen\"\n"
             " TabStrip1_1=\"Allgemein\" TabStrip1_2=\"DivX erstellen\" TabStrip1_3=\"Schriften\"\n"
             " TabStrip1_4=\"Stapelbefehle\" TabStrip1_5=\"Weiteres\"\n"
             " Label2=\"Einzelbild des Films für die Vorschau\"\n"
             " chkAutoShowAviInfo=\"Nach dem Öffnen einer AVI-Datei ihre Datenströme automatisch anzeigen\"\n"
             " Frame2=\"Nach dem Laden einer <Name>.srt-Datei (wenn noch keine AVI-Datei geladen ist)\"\n"
             " chkLoadAviAuto=\"Die Datei <Name>.avi im selben Ordner suchen und laden\"\n"
             " chkLoadAviAutoFolder=\"Die Datei <Name>.avi in diesem Ordner suchen und laden\"\n"
             " Command4=\"Durchsuchen...\"\n"
             " Frame1=\"Nach dem Laden einer Datei <Name>.avi\"\n"
             " chkUnLoadSrt=\"Zuerst alle bereits geladenen .srt-Dateien schließen\"\n"
             " chkLoadSrtAuto=\"Die Dateien <Name>*.srt im selben Ordner suchen und laden\"\n"
             " chkLoadSrtAutoFolder=\"Die Dateien <Name>*.srt in diesem Ordner suchen und laden\"\n"
             " Command3=\"Durchsuchen...\"\n"
             " Label1=\"Hintergrundfarbe der Untertitel (zum Ändern klicken)\"\n"
             " Frame5=\"Verfahren, mit dem die fertige DivX-Datei erstellt wird\"\n"
             " optUseBmpToxSub=\"BmpToxSub verwenden (Auflösung 720x480)\"\n"
             " chkUsePalMode1=\"PALMODE1 verwenden\"\n"
             " optUseDivXMuxOnly=\"Nur DivXMux verwenden (Auflösung 640x480)\"\n"
             " chkForceVideoHeight=\"Videohöhe festlegen auf \"\n"
             " Label11=\"Ankreuzen, wenn es Schwierigkeiten gibt\"\n"
             " chkDeleteTemp=\"Alle temporären Dateien in &quot;&lt;Programmordner&gt;\\tmp&quot; löschen\"\n"
             " chkDeleteBmp=\"Die *.bmp-Dateien in &quot;&lt;Programmordner&gt;\\tmp&quot; löschen\"\n"
             " chkDeleteOther=\"Alle anderen Dateien in &quot;&lt;Programmordner&gt;\\tmp&quot; löschen\"\n"
             " chkWaitToEndDos=\"Kestrava wartet, bis das DOS-Fenster geschlossen ist, und zeigt eine Meldung\"\n"
             " Frame3=\"Wenn die DivX-Ausgabedatei schon vorhanden ist\"\n"
             " optAdd_=\"Ein &quot;_&quot; an den Namen anhängen\"\n"
             " optReplace=\"Die vorhandene Datei ersetzen\"\n"
             " chkRunDivX=\"Die DivX-Datei nach dem Erstellen abspielen\"\n"
             " chkShowDos=\"Das DOS-Fenster anzeigen\"\n"
             " chkShowDosPause=\"Am Ende eine Pause einlegen (um Fehler zu prüfen)\"\n"
             " Label3=\"Wählen Sie die Schrift, mit der die Untertitel in den Listen angezeigt werden. &#10;"
             "Nützlich für Sprachen, die von rechts nach links geschrieben werden&#10;\"\n"
             " Command5_0=\"Untertitel 1\" Command5_1=\"Untertitel 2\" Command5_2=\"Untertitel 3\"\n"
             " Command5_3=\"Untertitel 4\" Command5_4=\"Untertitel 5\" Command5_5=\"Untertitel 6\"\n"
             " Command5_6=\"Untertitel 7\" Command5_7=\"Untertitel 8\"\n"
             " Label4=\"Nach dem Öffnen einer .srt-Datei diese Stapelbefehlsdatei ausführen\"\n"
             " Command9=\"Durchsuchen...\"\n"
             " Label6=\"Befehle in der oben genannten Stapelbefehlsdatei\"\n"
             " Label8=\"Kommentar\"\n"
             " cmdAddComm_0=\"Hinzufügen\" cmdAddComm_1=\"Hinzufügen\" cmdDel_0=\"Entfernen\" cmdDel_1=\"Entfernen\"\n"
             " Command10=\"Speichern\" Command6=\"Leeren\"\n"
             " Frame4=\"Neue Stapelbefehlsdatei zusammenstellen\"\n"
             " Label5=\"Kommentar\" Label7=\"Befehle\" Command8=\"Erstellen...\"\n"
             " mnuSelect=\"Befehl zum Auswählen\" mnuPosAl=\"Befehl für Position und Ausrichtung\"\n"
             " chkAtRightClick=\"&quot;Create .divx with subs&quot; (automatisch) im Kontextmenü von .avi-Dateien "
             "anbieten\"\n"
             " chkLoadSubManyTimes=\"Denselben srt-Untertitel mehrmals laden\"\n"
             " Label9=\"Wie oft laden\"\n"
             " Label10=\"Damit wird derselbe Untertitel automatisch mehrmals mit verschiedenen Einstellungen "
             "geladen (ich lade so denselben Untertitel mit verschiedenen senkrechten Positionen)\"\n"
             " Command1=\"Übernehmen\" Command2=\"Abbrechen\"/>\n</Kestrava>\n")
      .toUtf8();
}

// The English file next to the program gives every text of the dialog as it has it, so the
// program reads the same with and without it.
TEST_F(Form2Test, EnglishFileHoldsTheDialogTexts) {
  // A local document, not LangDoc, so the dialog opened next still shows its built-in texts and
  // the comparison is not the file against itself.
  LanguageDocument english;
  ASSERT_TRUE(english.load(QString::fromUtf8(kEnglishFile)));
  const auto f = open();
  QString listing = "<Form2_Design\n";
  for (const LanguageText& t : collectLanguageTexts(f.get())) {
    // A control without text must have no entry in the file either, and it is left out of the
    // listing.
    if (t.text.isEmpty()) {
      EXPECT_FALSE(english.text(u"Form2_Design", t.key).has_value()) << t.key.toStdString();
      continue;
    }
    QString escaped = t.text.toHtmlEscaped();
    // Done after the escaping, which would otherwise turn the & of &#10; into &amp;.
    escaped.replace("\n", "&#10;");
    // Passing both strings to one arg() call fills the places in a single pass, so a %1 or %2
    // inside a text is not replaced in turn.
    listing += QString("\t\t%1=\"%2\"\n").arg(t.key, escaped);
    const auto text = english.text(u"Form2_Design", t.key);
    EXPECT_TRUE(text.has_value()) << "Form2_Design lacks " << t.key.toStdString();
    // The check above does not stop the test, so the optional is tested again before it is
    // dereferenced.
    if (text) {
      EXPECT_EQ(*text, t.text) << t.key.toStdString();
    }
  }
  // Written even when checks above have failed, with the dialog's current texts as attribute
  // lines. Failing to open the output file does not fail the test.
  QFile out(test::testOutputDir() + "/form2-design-section.txt");
  if (out.open(QIODevice::WriteOnly)) out.write(listing.toUtf8());
  // The dialog's caption and the first tab come from the file too.
  ASSERT_TRUE(LangDoc().load(QString::fromUtf8(kEnglishFile)));
  // A second dialog is needed because the first was built before LangDoc was loaded.
  const auto translated = open();
  EXPECT_EQ(translated->windowTitle(), "Options");
}

// At the design's size the longer texts were cut; the dialog now grows until every text of
// every page shows whole, in English and in a longer translation.
TEST_F(Form2Test, EveryPageShowsEveryTextWhole) {
  // Names a real file with a comment and two commands, so the pages are measured with a batch file
  // set.
  ProgramOptions.BatchToRun = folder.write("Run.kvx", "# Places the songs at the top\r\n"
                                                      "Select , \"-\"A, \"\"\r\nPosAlignment 35, c\r\n");
  // The available area leaves out panels and docks; the dialog may grow with its texts but not
  // beyond this.
  const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  const char* pages[] = {"general", "creating-divx", "fonts", "batch", "extra"};
  QSize englishSize;
  // English has to come first: LangDoc is still empty in that pass, nothing clears it between
  // passes, and the German pass compares its width with the English one.
  for (const char* language : {"english", "german"}) {
    SCOPED_TRACE(language);
    // Wrapped in a QByteArray to compare the characters, since == on two const char* compares
    // addresses.
    if (QByteArray(language) == "german") {
      ASSERT_TRUE(LangDoc().loadBytes(germanOptions()));
    }
    const auto f = open();
    if (QByteArray(language) == "german") {
      // Shows that the translation reached both the dialog and the batch editor inside it.
      // Otherwise the German pass could measure English texts and still succeed.
      ASSERT_EQ(f->Command1->text(), QString::fromUtf8("Übernehmen"));
      ASSERT_EQ(f->batchEditor->cmdAddComm[1]->text(), QString::fromUtf8("Hinzufügen"));
    } else {
      englishSize = f->size();
    }
    f->show();
    EXPECT_GE(f->width(), 406);
    EXPECT_GE(f->height(), 379);
    EXPECT_LE(f->width(), screen.width());
    EXPECT_LE(f->height(), screen.height());
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(pages[i]);
      f->TabStrip1->setCurrentIndex(i);
      // Lets the event loop run so that the page just made current is laid out before its widths
      // are measured.
      QTest::qWait(10);
      test::expectTextsWhole(f.get(), f->Picture1[i]);
      // Widths are taken in each box's own font. The frame box must have room for the longest
      // 32-bit number, minus sign included, while the others need room for five digits.
      for (QLineEdit* box : f->Picture1[i]->findChildren<QLineEdit*>()) {
        // A number box shows its number, a path box a path of some length.
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(box->objectName() == "txtFrameForPreview" ? "-2147483648" : "99999")) << box->objectName().toStdString();
      }
      // The name is built from language, page number counted from 1, and page, for example
      // options-german-2-creating-divx. An empty result counts as a failure.
      EXPECT_FALSE(test::saveScreenshot(*f, QString("options-%1-%2-%3").arg(language).arg(i + 1).arg(pages[i])).isEmpty());
    }
    // The buttons below the pages, and the tab strip's tabs.
    test::expectTextsWhole(f.get(), f.get());
    const QTabBar* bar = f->TabStrip1->tabBar();
    // Each tab must be wide enough for its caption and also end within the strip. A row of tabs
    // that is too long could pass the first check and still run out of sight.
    for (int i = 0; i < bar->count(); ++i) {
      EXPECT_GE(bar->tabRect(i).width(), bar->fontMetrics().horizontalAdvance(bar->tabText(i)));
      EXPECT_LE(bar->tabRect(i).right(), f->TabStrip1->width());
    }
    // Only the width is compared with English, and an equal width is accepted.
    if (QByteArray(language) == "german") {
      EXPECT_GE(f->width(), englishSize.width());
    }
  }
}

}  // namespace
}  // namespace kestrava
