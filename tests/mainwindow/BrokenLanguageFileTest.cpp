#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "Form1Fixture.h"
#include "lang/LangDoc.h"
#include "lang/LanguageEditor.h"
#include "lang/widgets/ApplyLanguage.h"

using namespace kestrava;
using namespace kestrava::test;

namespace {

// The main window's texts, each with its key, as a language file would set them; the language
// menu lists the files and the status line names the file's author, neither a text of it.
QStringList windowTexts(Form1& form) {
  QStringList texts;
  for (const LanguageText& t : collectLanguageTexts(&form)) {
    if (!t.key.startsWith("mnuLangDef_") && t.key != "lblStatus4") texts << t.key + "=" + t.text;
  }
  return texts;
}

// Elements nested `levels` deep with a caption in the innermost.
QByteArray nested(int levels) {
  QByteArray xml;
  for (int i = 0; i < levels; ++i) xml += "<Form1_Design>";
  xml.chop(1);
  xml += " mnuFile=\"Datei\">";
  for (int i = 0; i < levels; ++i) xml += "</Form1_Design>";
  return xml;
}

// The text as UTF-16, little-endian, with its byte-order mark.
QByteArray utf16(const QByteArray& utf8) {
  const QString text = QString::fromUtf8(utf8);
  return QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// "lol" doubled ten times over nine levels: a few hundred bytes that a reader expanding its
// entities would make into gigabytes.
QByteArray entityBomb() {
  QByteArray xml = "<?xml version=\"1.0\"?>\n<!DOCTYPE Language [\n<!ENTITY lol0 \"lol\">\n";
  for (int i = 1; i <= 9; ++i) {
    xml += "<!ENTITY lol" + QByteArray::number(i) + " \"";
    for (int k = 0; k < 10; ++k) xml += "&lol" + QByteArray::number(i - 1) + ";";
    xml += "\">\n";
  }
  xml += "]>\n<Language><Form1_Design mnuFile=\"&lol9;\"/></Language>\n";
  return xml;
}

// Names the texts that differ rather than printing two lists of hundreds.
void expectSameTexts(const QStringList& shown, const QStringList& english) {
  for (const QString& t : shown) EXPECT_TRUE(english.contains(t)) << "shown: " << t.toStdString();
  for (const QString& t : english) EXPECT_TRUE(shown.contains(t)) << "lost: " << t.toStdString();
}

class BrokenLanguageFileTest : public Form1Fixture {
 protected:
  void SetUp() override {
    Form1Fixture::SetUp();
    ASSERT_TRUE(QFile::copy(binDir() + "/English.Kestrava.exe.xml", folder.file("English.Kestrava.exe.xml")));
    putSetting("ShowWelcome", "0");
  }
  void TearDown() override {
    Form1Fixture::TearDown();
    LangDoc().clear();
    LangFile = QStringLiteral("English.Kestrava.exe");
  }
};

}  // namespace

// A language file that is broken, or hostile, is no language: the program starts with it
// chosen, or switches to it from the menu, and every text of the window stays English; the
// language editor will not open it.
TEST_F(BrokenLanguageFileTest, ABrokenFileLeavesEveryTextEnglish) {
  const QByteArray good = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language>\n\t<Form1_Design mnuFile=\"Datei\" "
                          "mnuOptions=\"Optionen\"/>\n</Language>\n";
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"cut in the middle", good.left(good.size() / 2)},
      {"cut inside an attribute", good.left(good.indexOf("Datei") + 2)},
      {"a NUL inside a text", QByteArray(good).replace("Datei", QByteArray("Da\0tei", 6))},
      {"a NUL after the root", good + QByteArray("\0<Junk/>", 8)},
      {"nested 50,000 deep", nested(50000)},
      {"two attributes of one name", QByteArray(good).replace("mnuOptions=", "mnuFile=")},
      {"two roots", good + "<Language><Form1_Design mnuFile=\"Datei\"/></Language>"},
      {"another document altogether", "<html><body><p>mnuFile Datei</p></body></html>"},
      {"an entity bomb", entityBomb()},
      {"an external entity",
       "<?xml version=\"1.0\"?><!DOCTYPE Language [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
       "<Language><Form1_Design mnuFile=\"&x;\"/></Language>"},
      // Larger than any language file: not even read.
      {"a huge attribute", QByteArray(good).replace("Datei", QByteArray(16 << 20, 'x'))},
      {"UTF-16 cut inside a character", utf16(good).left(utf16(good).size() / 2 + 1)},
  };
  start();
  const QStringList english = windowTexts(*form);
  ASSERT_TRUE(english.contains("mnuFile=File")) << english.join("; ").toStdString();
  closeForm();
  // The same file whole translates the window.
  folder.write("Broken.Kestrava.exe.xml", good);
  putSetting("Lang", "Broken");
  start();
  EXPECT_TRUE(windowTexts(*form).contains("mnuFile=Datei"));
  closeForm();

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    folder.write("Broken.Kestrava.exe.xml", c.bytes);
    putSetting("Lang", "Broken");
    start();
    expectSameTexts(windowTexts(*form), english);
    closeForm();

    // Chosen from the menu while English is in force: the window keeps its texts.
    putSetting("Lang", "English");
    Form1& f = start();
    ASSERT_EQ(f.mnuLangDef.size(), 3u);  // the hidden default, Broken, English
    ASSERT_EQ(f.mnuLangDef[1]->property("language").toString(), "Broken");
    f.mnuLangDef_Click(2);  // the status line counts appear with a change of language
    const QStringList switched = windowTexts(f);
    f.mnuLangDef_Click(1);
    expectSameTexts(windowTexts(f), switched);
    closeForm();
    EXPECT_TRUE(dialogs.messages.empty());

    // The language editor refuses it as the original and as the file to make, and says so.
    LanguageEditor editor(QStringLiteral(KESTRAVA_VERSION));
    editor.Form_Load();
    const int entry = static_cast<int>(editor.Combo1.entries.indexOf("Broken.Kestrava.exe.xml"));
    ASSERT_GE(entry, 0);
    editor.Combo1_Click(entry);
    editor.Combo2_Click(entry);
    EXPECT_EQ(editor.m_OrigFile, "English.Kestrava.exe.xml");
    EXPECT_EQ(editor.m_NewFile, "");
    ASSERT_EQ(dialogs.messages.size(), 2u);
    for (const MessageRequest& m : dialogs.messages) {
      EXPECT_TRUE(m.text.startsWith("Error loading xml file " + folder.file("Broken.Kestrava.exe.xml"))) << m.text.toStdString();
    }
    dialogs.messages.clear();
  }
}

// Bytes that are not UTF-8 are a file from an older tool in Windows-1252, not a broken one: its
// texts are read so and every other text stays English.
TEST_F(BrokenLanguageFileTest, BytesThatAreNotUtf8AreReadAsWindows1252) {
  start();
  QStringList expected = windowTexts(*form);
  closeForm();
  folder.write("Old.Kestrava.exe.xml", "<Language><Form1_Design mnuFile=\"D\xe4tei \x80\xc3\"/></Language>");
  putSetting("Lang", "Old");
  start();
  expected.replaceInStrings(QRegularExpression("^mnuFile=.*"), QString::fromUtf8("mnuFile=D\u00e4tei \u20ac\u00c3"));
  expectSameTexts(windowTexts(*form), expected);
  EXPECT_TRUE(dialogs.messages.empty());
}
