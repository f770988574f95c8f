/*
 * Holds the English language file against the texts built into the program. One test wants an
 * identical copy next to the binary, one checks the layout (first "Private", then known sections,
 * none twice and none with child nodes), and one matches the "_Module" messages with
 * defaultMessages() in both directions. The layout test uses a document of its own, while the
 * message test fills the shared LangDoc(), which the fixture clears before and after it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

#include "LangTestSupport.h"
#include "TestSupport.h"
#include "lang/Credits.h"
#include "lang/LangDoc.h"
#include "lang/Messages.h"

namespace kestrava {
namespace {

using test::LangTest;

const QString kEnglishFile = QStringLiteral("English.Kestrava.exe.xml");

// The windows that read a language file, and the sections each may have.
QSet<QString> knownSections() {
  QSet<QString> names{"Private", "frmWelcome_Design"};
  // These forms may have both kinds of section. frmWelcome and Module1 stand outside the loop
  // because each is known with one kind alone.
  for (const char* form :
       {"Form1", "Form2", "Form3", "frmSelectSubs", "frmAskForDivXMux", "frmAskForbmptoxsub"}) {
    names << QString(form) + "_Design" << QString(form) + "_Module";
  }
  names << "Module1_Module";
  return names;
}

TEST_F(LangTest, EnglishFileIsCopiedNextToTheProgram) {
  const QByteArray source = test::readBytes(QStringLiteral(KESTRAVA_LANG_SOURCE_DIR "/") + kEnglishFile);
  // Two empty arrays would compare equal, so the source has to hold something before the copies
  // are compared.
  ASSERT_FALSE(source.isEmpty());
  EXPECT_EQ(test::readBytes(test::binDir() + "/" + kEnglishFile), source);
}

TEST_F(LangTest, EnglishFileHasTheShapeTheEditorExpects) {
  LanguageDocument doc;
  ASSERT_TRUE(doc.load(QStringLiteral(KESTRAVA_LANG_SOURCE_DIR "/") + kEnglishFile));
  const pugi::xml_node root = doc.xml().document_element();
  // "Private" first, naming the version the texts were made for: this program's.
  ASSERT_STREQ(root.first_child().name(), "Private");
  const LanguagePrivate info = readPrivate(doc);
  EXPECT_EQ(info.creator, QString("Kestrava"));
  EXPECT_EQ(info.programVersion, QString(KESTRAVA_VERSION));

  QSet<QString> seen;
  const QSet<QString> known = knownSections();
  for (const pugi::xml_node& section : root.children()) {
    const QString name = QString::fromUtf8(section.name());
    SCOPED_TRACE(name.toStdString());
    EXPECT_EQ(section.type(), pugi::node_element);
    EXPECT_TRUE(known.contains(name));
    // A lookup stops at the first section of a name, so the texts of a second one could not be
    // reached.
    EXPECT_FALSE(seen.contains(name));
    seen.insert(name);
    EXPECT_FALSE(section.first_child()) << "a section holds only attributes";
  }
}

// With or without the English file the program reads the same.
TEST_F(LangTest, EnglishFileMessagesAreTheDefaults) {
  LanguageDocument& doc = LangDoc();
  ASSERT_TRUE(doc.load(test::binDir() + "/" + kEnglishFile));
  QSet<QString> expectedKeys;
  for (const DefaultMessage& m : defaultMessages()) {
    const QString section = ownerName(m.owner) + "_Module";
    const QString key = "s" + QString::number(m.index);
    SCOPED_TRACE((section + " " + key).toStdString());
    EXPECT_EQ(doc.text(section, key), QString::fromUtf8(m.text));
    EXPECT_EQ(GetModuleString(m.owner, m.index, "absent"), QString::fromUtf8(m.text));
    expectedKeys << section + " " + key;
  }
  // ...and holds no message the program does not know.
  for (const pugi::xml_node& section : doc.xml().document_element().children()) {
    const QString name = QString::fromUtf8(section.name());
    // defaultMessages() is matched with "_Module" sections alone, so the design texts have nothing
    // to be compared with here.
    if (!name.endsWith("_Module")) continue;
    for (const pugi::xml_attribute& a : section.attributes()) {
      EXPECT_TRUE(expectedKeys.contains(name + " " + a.name()))
          << name.toStdString() << " " << a.name();
    }
  }
}

}  // namespace
}  // namespace kestrava
