/*
 * Pins down how LanguageDocument turns the bytes of a language file into texts found by section
 * and key. The documents are small XML strings, mostly passed to loadBytes(); tests of missing
 * files, of the size limit and of replacing go through load() and a temporary folder. A lookup
 * gives std::nullopt when the section or the key is absent, which differs from an empty text. A
 * failed load must leave no root, even when the document held a good file before.
 */
#include <gtest/gtest.h>

#include "LangTestSupport.h"
#include "TestSupport.h"
#include "lang/LangDoc.h"

namespace kestrava {
namespace {

using test::LangTest;

TEST_F(LangTest, TextIsFoundByRootSectionAndKeyWhateverTheRootIsCalled) {
  LanguageDocument doc;
  ASSERT_TRUE(
      doc.loadBytes("<AnyName><Form3_Design Command1=\"Cancel\" Command2=\"Ok\"/></AnyName>"));
  EXPECT_EQ(doc.text(u"Form3_Design", u"Command2"), QString("Ok"));
  EXPECT_EQ(doc.text(u"Form3_Design", u"Command3"), std::nullopt);
  // Command1 exists, but in Form3_Design: a key is looked up in the named section and not across
  // the file.
  EXPECT_EQ(doc.text(u"Form2_Design", u"Command1"), std::nullopt);
}

TEST_F(LangTest, SectionNamesAreCaseSensitive) {
  LanguageDocument doc;
  ASSERT_TRUE(
      doc.loadBytes("<L><form3_design Form3=\"lower\"/><FORM3_DESIGN Form3=\"upper\"/></L>"));
  EXPECT_EQ(doc.text(u"Form3_Design", u"Form3"), std::nullopt);
  EXPECT_EQ(doc.text(u"form3_design", u"Form3"), QString("lower"));
}

TEST_F(LangTest, FirstOfTwoNamesakeSectionsWins) {
  LanguageDocument doc;
  ASSERT_TRUE(
      doc.loadBytes("<L><Form3_Design Form3=\"first\"/>"
                    "<Form3_Design Form3=\"second\" chkIn=\"only in second\"/></L>"));
  EXPECT_EQ(doc.text(u"Form3_Design", u"Form3"), QString("first"));
  // The second element is never read, not even for keys the first lacks.
  EXPECT_EQ(doc.text(u"Form3_Design", u"chkIn"), std::nullopt);
}

TEST_F(LangTest, EmptyValueIsATextAndReferencesAreResolvedUntrimmed) {
  LanguageDocument doc;
  ASSERT_TRUE(
      doc.loadBytes("<L><S empty=\"\" refs=\" a &amp; b &lt;c&gt; &#233;&#x4E2D; \"/></L>"));
  // The optional must hold an empty string here; std::nullopt would compare unequal and mean that
  // the key is absent.
  EXPECT_EQ(doc.text(u"S", u"empty"), QString(""));
  EXPECT_EQ(doc.text(u"S", u"refs"), QString::fromUtf8(" a & b <c> \xC3\xA9\xE4\xB8\xAD "));
}

TEST_F(LangTest, OnlyElementsAreSections) {
  LanguageDocument doc;
  ASSERT_TRUE(doc.loadBytes("<L><?Form3_Design x?><Form3_Design Form3=\"element\"/></L>"));
  EXPECT_EQ(doc.text(u"Form3_Design", u"Form3"), QString("element"));
}

// Elements nested `levels` deep, the root counted as the first, a text in the innermost.
QByteArray nestedXml(int levels) {
  // The last start tag loses its ">" so that the attribute fits in: nestedXml(2) gives <e><e
  // Form3="deep"></e></e>. The count has to be at least 1, or there is no tag to carry the
  // attribute.
  QByteArray xml;
  for (int i = 0; i < levels; ++i) xml += "<e>";
  xml.chop(1);
  xml += " Form3=\"deep\">";
  for (int i = 0; i < levels; ++i) xml += "</e>";
  return xml;
}

TEST_F(LangTest, BrokenOrMissingFileLeavesTheDocumentWithoutRoot) {
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  // The two cases with a NUL give their length, since a QByteArray made from a plain literal ends
  // at the first NUL. For the first that is 32 bytes of XML, the NUL and 4 bytes of "<M/>", 37 in
  // all. The reference &#1114112; is 0x110000, one past the last Unicode code point.
  const Case cases[] = {
      {"unclosed root after a complete section", "<L><Form3_Design Form3=\"x\"/>"},
      {"mismatched end tag", "<L><Form3_Design Form3=\"x\"/></M>"},
      {"two attributes of one name", "<L><Form3_Design Form3=\"x\" Form3=\"y\"/></L>"},
      {"two root elements", "<L><Form3_Design Form3=\"x\"/></L><L/>"},
      {"no element at all", "<?xml version=\"1.0\"?>"},
      {"empty file", ""},
      {"a duplicate deep inside", "<L><S k=\"v\"><T><U a=\"1\" a=\"2\"/></T></S></L>"},
      {"nested deeper than 64 levels", nestedXml(65)},
      // Deep enough to exhaust the stack of a walk that recurses.
      {"50,000 nested elements", nestedXml(50000)},
      // Saved, such a reference made the file no UTF-8, and every other text read garbled.
      {"a character reference beyond Unicode", "<L><Form3_Design Form3=\"&#6666666;\"/></L>"},
      {"a character reference to a surrogate", "<L><Form3_Design Form3=\"&#xD800;\"/></L>"},
      {"such a reference in text between sections", "<L>&#1114112;<Form3_Design Form3=\"x\"/></L>"},
      // The parser would stop at the NUL and take the file for whole.
      {"a NUL after the root", QByteArray("<L><Form3_Design Form3=\"x\"/></L>\0<M/>", 37)},
      {"a NUL in UTF-16", QByteArray("\xff\xfe<\0L\0/\0>\0\0\0", 12)},
      // Entities the parser would not expand: their references would be taken for the texts.
      {"an entity declared",
       "<!DOCTYPE L [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><L><Form3_Design Form3=\"&b;\"/></L>"},
      {"a document type alone", "<!DOCTYPE L><L><Form3_Design Form3=\"x\"/></L>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LanguageDocument doc;
    // A good file goes in first, so the checks below also prove that a failed load drops the
    // earlier content.
    ASSERT_TRUE(doc.loadBytes("<L><Form3_Design Form3=\"before\"/></L>"));
    EXPECT_FALSE(doc.loadBytes(c.bytes));
    EXPECT_FALSE(doc.hasRoot());
    EXPECT_EQ(doc.text(u"Form3_Design", u"Form3"), std::nullopt);
  }

  test::TempProgramFolder folder;
  LanguageDocument doc;
  ASSERT_TRUE(doc.loadBytes("<L><S k=\"v\"/></L>"));
  EXPECT_FALSE(doc.load(folder.file("missing.xml")));
  EXPECT_FALSE(doc.hasRoot());
  // A language file is small: a larger one is not read at all.
  const QByteArray small = "<L><S k=\"v\"/></L>";
  // Blanks after the root keep the XML well formed, so size alone decides. This file has exactly
  // kMaxLanguageFileBytes and loads; the next has one byte more and is refused.
  const QString padded = folder.write("padded.xml", small + QByteArray(kMaxLanguageFileBytes - small.size(), ' '));
  EXPECT_TRUE(doc.load(padded));
  const QString large = folder.write("large.xml", small + QByteArray(kMaxLanguageFileBytes - small.size() + 1, ' '));
  EXPECT_FALSE(doc.load(large));
  EXPECT_FALSE(doc.hasRoot());
  // 64 levels are still a language file: the walk goes on past the deepest branch.
  ASSERT_TRUE(doc.loadBytes(nestedXml(64)));
  // The elements L and S add two levels to the 62, which makes exactly 64. T follows the deepest
  // branch, so its text and, below, its repeated attribute show whether the check comes back up
  // and goes on.
  ASSERT_TRUE(doc.loadBytes("<L><S k=\"v\">" + nestedXml(62) + "</S><T k=\"w\"/></L>"));
  EXPECT_EQ(doc.text(u"T", u"k"), QString("w"));
  EXPECT_FALSE(doc.loadBytes("<L><S k=\"v\">" + nestedXml(62) + "</S><T k=\"w\" k=\"x\"/></L>"));
  EXPECT_FALSE(doc.hasRoot());
}

TEST_F(LangTest, EncodingComesFromTheFile) {
  struct Case {
    const char* what;
    QByteArray bytes;
  };
  // The euro sign tells windows-1252 from Latin-1: the byte 0x80 stands for it in the first and
  // for a control character in the second.
  const QString expected = QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC");  // "café €"
  // The bytes are taken as they lie in memory, so they are little-endian on a little-endian host,
  // where U+FEFF becomes the mark FF FE. The size leaves out the terminating char16_t, which would
  // otherwise reach the loader as a NUL.
  static constexpr char16_t kUtf16[] = u"\uFEFF<L><S k=\"caf\u00E9 \u20AC\"/></L>";
  const Case cases[] = {
      {"UTF-8 without declaration", "<L><S k=\"caf\xC3\xA9 \xE2\x82\xAC\"/></L>"},
      {"UTF-8 with BOM", "\xEF\xBB\xBF<L><S k=\"caf\xC3\xA9 \xE2\x82\xAC\"/></L>"},
      {"declared windows-1252",
       "<?xml version=\"1.0\" encoding=\"windows-1252\"?><L><S k=\"caf\xE9 \x80\"/></L>"},
      {"UTF-16 LE with BOM",
       QByteArray(reinterpret_cast<const char*>(kUtf16), sizeof(kUtf16) - sizeof(char16_t))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LanguageDocument doc;
    ASSERT_TRUE(doc.loadBytes(c.bytes));
    EXPECT_EQ(doc.text(u"S", u"k"), expected);
  }
}

TEST_F(LangTest, LoadReplacesWhatTheDocumentHeldAndKeepsOrder) {
  test::TempProgramFolder folder;
  const QString first = folder.write("a.xml", "<L><B k=\"1\"/><A z=\"1\" y=\"2\" x=\"3\"/></L>");
  const QString second = folder.write("b.xml", "<L><C k=\"2\"/></L>");
  LanguageDocument& doc = LangDoc();
  ASSERT_TRUE(doc.load(first));
  QStringList order;
  for (const pugi::xml_node& section : doc.xml().document_element().children()) {
    order << section.name();
    for (const pugi::xml_attribute& a : section.attributes()) order << a.name();
  }
  // Sections and keys are written against the alphabet, so a document that sorted either would
  // fail here.
  EXPECT_EQ(order, QStringList({"B", "k", "A", "z", "y", "x"}));
  ASSERT_TRUE(doc.load(second));
  EXPECT_EQ(doc.text(u"B", u"k"), std::nullopt);
  EXPECT_EQ(doc.text(u"C", u"k"), QString("2"));
  EXPECT_EQ(&LangDoc(), &doc);
}

}  // namespace
}  // namespace kestrava
