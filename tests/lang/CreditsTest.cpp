/*
 * Checks the credits line and the raw values read from the Private section of the language
 * document. Each load goes into the shared LangDoc(), which creditsLine() and readPrivate() then
 * consult.
 */
#include <gtest/gtest.h>

#include "LangTestSupport.h"
#include "lang/Credits.h"

namespace kestrava {
namespace {

using test::LangTest;

TEST_F(LangTest, CreditsLineFromThePrivateSection) {
  struct Case {
    const char* what;
    QByteArray xml;
    QString expected;  // the line after loading, when "previous" was shown before
  };
  // An empty Creator still counts as given, so the line is built with empty brackets; without a
  // Creator the earlier line stays, whatever the version says.
  const Case cases[] = {
      {"creator and version", "<L><Private Creator=\"Anna\" ProgramVersion=\"3.5.0\"/></L>",
       "Language by Anna (3.5.0)"},
      {"creator only", "<L><Private Creator=\"Anna\"/></L>", "Language by Anna"},
      {"empty creator", "<L><Private Creator=\"\" ProgramVersion=\"\"/></L>", "Language by  ()"},
      {"Private anywhere under the root", "<L><Form1_Design/><Private Creator=\"B\"/></L>",
       "Language by B"},
      {"version without creator", "<L><Private ProgramVersion=\"3.5.0\"/></L>", "previous"},
      {"no Private section", "<L><Form1_Design/></L>", "previous"},
      {"private in other case", "<L><private Creator=\"x\"/></L>", "previous"},
      {"broken file", "<L><Private Creator=\"x\">", "previous"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The result is not checked because the last case is meant to fail; no text of an earlier case
    // may show through then.
    LangDoc().loadBytes(c.xml);
    EXPECT_EQ(creditsLine("previous"), c.expected);
  }
}

TEST_F(LangTest, PrivateSectionIsReadAsTheFileHasIt) {
  ASSERT_TRUE(LangDoc().loadBytes("<L><Private ProgramVersion=\"3.4.1\" Creator=\" Jo \"/></L>"));
  const LanguagePrivate info = readPrivate();
  EXPECT_TRUE(info.present);
  EXPECT_EQ(info.creator, QString(" Jo "));
  EXPECT_EQ(info.programVersion, QString("3.4.1"));
  LangDoc().clear();
  // After clear() the creator is nullopt, which keeps an absent value apart from an empty one.
  EXPECT_FALSE(readPrivate().present);
  EXPECT_EQ(readPrivate().creator, std::nullopt);
}

}  // namespace
}  // namespace kestrava
