/*
 * Checks that a language document keeps its sections, keys and values, in their order, when it is
 * written and read again, and that the written layout is fixed down to the tabs. It also covers
 * saves that must fail with an error text, and the characters that an XML file cannot hold. The
 * documents are local to each test, so the shared LangDoc() plays no part.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "LangTestSupport.h"
#include "TestSupport.h"
#include "lang/LangDoc.h"

namespace kestrava {
namespace {

struct Entry {
  QString section, key, value;
  bool operator==(const Entry&) const = default;
};

// Flattens a document into a list in file order. Each section first adds a row with an empty key
// and value, so a lost empty section or a changed order makes two lists differ, not just a changed
// text.
std::vector<Entry> entriesOf(const LanguageDocument& doc) {
  std::vector<Entry> entries;
  for (const pugi::xml_node& section : doc.xml().document_element().children()) {
    entries.push_back({QString::fromUtf8(section.name()), {}, {}});
    for (const pugi::xml_attribute& a : section.attributes()) {
      entries.push_back({QString::fromUtf8(section.name()), QString::fromUtf8(a.name()),
                         QString::fromUtf8(a.value())});
    }
  }
  return entries;
}

const QString kEnglishSource = QStringLiteral(KESTRAVA_LANG_SOURCE_DIR "/English.Kestrava.exe.xml");

TEST(LanguageSave, ShippedEnglishFileSurvivesLoadSaveLoad) {
  test::TempProgramFolder folder;
  LanguageDocument english;
  ASSERT_TRUE(english.load(kEnglishSource));
  const QString copy = folder.file("English.Kestrava.exe.xml");
  QString error;
  ASSERT_TRUE(english.save(copy, &error)) << error.toStdString();
  LanguageDocument again;
  ASSERT_TRUE(again.load(copy));
  EXPECT_EQ(entriesOf(again), entriesOf(english));
  // Without this, two documents that both came out empty would pass as equal.
  EXPECT_GT(entriesOf(english).size(), 100u);
  // Laid out as the shipped file, one attribute a line: the lines differ at most where a
  // character is escaped differently ("&gt;" or ">").
  const QList<QByteArray> saved = test::readBytes(copy).split('\n');
  const QList<QByteArray> shipped = test::readBytes(kEnglishSource).split('\n');
  ASSERT_EQ(saved.size(), shipped.size());
  for (qsizetype i = 0; i < saved.size(); ++i) {
    QByteArray line = shipped[i];
    EXPECT_EQ(saved[i], line.replace("&gt;", ">")) << "line " << i + 1;
  }
}

TEST(LanguageSave, OneAttributeALineInDocumentOrderWithEscapedValues) {
  LanguageDocument doc;
  ASSERT_TRUE(doc.loadBytes("<L><Private Creator=\"A &amp; B\" ProgramVersion=\"3.5.0\"/>"
                            "<Form3_Design Form3=\"&lt;New&gt; &quot;x&quot;\" B=\"line&#13;&#10;two\"/></L>"));
  EXPECT_EQ(doc.toBytes().toStdString(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<L>\n"
            "\t<Private\n"
            "\t\tCreator=\"A &amp; B\"\n"
            "\t\tProgramVersion=\"3.5.0\"/>\n"
            "\t<Form3_Design\n"
            "\t\tForm3=\"&lt;New> &quot;x&quot;\"\n"
            "\t\tB=\"line&#13;&#10;two\"/>\n"
            "</L>\n");
  // The line break has to be written as "&#13;&#10;": an XML reader turns a raw line break inside
  // an attribute into a blank, so "line\r\ntwo" would not survive the second load.
  LanguageDocument again;
  ASSERT_TRUE(again.loadBytes(doc.toBytes()));
  EXPECT_EQ(again.text(u"Form3_Design", u"B"), QString("line\r\ntwo"));
}

TEST(LanguageSave, NoRootOrNoFolderIsRefusedAndTheOldFileStays) {
  test::TempProgramFolder folder;
  const QString path = folder.write("German.Kestrava.exe.xml", "<L><A b=\"c\"/></L>");
  LanguageDocument empty;
  QString error;
  // The target already exists, so this also shows that the refusal comes before the old content is
  // touched.
  EXPECT_FALSE(empty.save(path, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(test::readBytes(path), "<L><A b=\"c\"/></L>");

  LanguageDocument doc;
  ASSERT_TRUE(doc.loadBytes("<L/>"));
  error.clear();
  EXPECT_FALSE(doc.save(folder.file("missing/German.Kestrava.exe.xml"), &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(LanguageSave, CharactersXmlCannotCarry) {
  EXPECT_FALSE(holdsForbiddenXmlCharacter(u"Tab\tLF\nCR\r \u00e9 \u20ac"));
  EXPECT_FALSE(holdsForbiddenXmlCharacter(QString::fromUtf8("\xF0\x9F\x98\x80")));  // a pair
  // The last two are halves of a surrogate pair. Placed between "a" and "b" they stay unpaired and
  // are forbidden, while the complete pair above is a normal character.
  for (char16_t c : {u'\x01', u'\x08', u'\x0B', u'\x0C', u'\x1F', u'\xFFFE', u'\xFFFF', u'\xD800',
                     u'\xDC00'}) {
    EXPECT_TRUE(holdsForbiddenXmlCharacter(QString("a") + QChar(c) + "b")) << int(c);
  }
}

}  // namespace
}  // namespace kestrava
