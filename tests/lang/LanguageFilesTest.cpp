/*
 * Checks how a language's base name is turned into a file in the program folder and how that
 * file's texts reach the shared document. The tests write small files into a temporary program
 * folder, load by name and read one caption back; where files compete they carry different
 * captions, so the caption tells which was taken. LangFile and LangDoc() are shared state that a
 * successful load changes together, so several tests load one language first and then look at what
 * the next call leaves of it.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "LangTestSupport.h"
#include "TestSupport.h"
#include "lang/LangDoc.h"
#include "lang/LanguageFiles.h"
#include "platform/ProgramFolder.h"

namespace kestrava {
namespace {

using test::LangTest;
using test::languageXml;

QByteArray fileWithCaption(const char* caption) {
  return languageXml({{"Form3_Design", "Form3", caption}});
}

// Reads the one entry that fileWithCaption writes. An empty optional equals no QString, so the
// comparisons below also fail when no text came back.
std::optional<QString> loadedCaption() { return LangDoc().text(u"Form3_Design", u"Form3"); }

TEST_F(LangTest, BaseNamesAndTheRememberedLanguage) {
  EXPECT_EQ(langBaseName("English"), "English.Kestrava.exe");
  EXPECT_EQ(languageOfBaseName("English.Kestrava.exe"), "English");
  // A name with a dot is listed and can be loaded, but the settings keep only its first part.
  EXPECT_EQ(languageOfBaseName("pt.br.Kestrava.exe"), "pt");
}

TEST_F(LangTest, NewFileIsPreferredAndLoadedEvenWithoutTheXmlFile) {
  test::TempProgramFolder folder;
  folder.write("English.Kestrava.exe.xml", fileWithCaption("from xml"));
  folder.write("English.Kestrava.exe.xml.New", fileWithCaption("from New"));
  folder.write("Greek.Kestrava.exe.xml.New", fileWithCaption("Greek from New"));
  folder.write("German.Kestrava.exe.xml", fileWithCaption("German from xml"));

  EXPECT_EQ(findLanguageFile("English.Kestrava.exe"), folder.file("English.Kestrava.exe.xml.New"));
  EXPECT_EQ(findLanguageFile("German.Kestrava.exe"), folder.file("German.Kestrava.exe.xml"));

  ASSERT_TRUE(loadLanguage("English.Kestrava.exe"));
  EXPECT_EQ(loadedCaption(), QString("from New"));
  ASSERT_TRUE(loadLanguage("Greek.Kestrava.exe"));
  EXPECT_EQ(LangFile, "Greek.Kestrava.exe");
  EXPECT_EQ(loadedCaption(), QString("Greek from New"));
  ASSERT_TRUE(loadLanguage("German.Kestrava.exe"));
  EXPECT_EQ(loadedCaption(), QString("German from xml"));

  // The menu offers only ".xml" files.
  EXPECT_EQ(languageNames(), QStringList({"English", "German"}));
}

TEST_F(LangTest, NoFileForTheLanguageChangesNothing) {
  test::TempProgramFolder folder;
  folder.write("German.Kestrava.exe.xml", fileWithCaption("German"));
  QDir(folder.path()).mkdir("French.Kestrava.exe.xml");  // a folder is no language file
  ASSERT_TRUE(loadLanguage("German.Kestrava.exe"));

  // German was loaded first so that there is something to lose: a load that finds no file has to
  // leave both the name and the texts as they were.
  EXPECT_FALSE(loadLanguage("Spanish.Kestrava.exe"));
  EXPECT_FALSE(loadLanguage("French.Kestrava.exe"));
  EXPECT_EQ(LangFile, "German.Kestrava.exe");
  EXPECT_EQ(loadedCaption(), QString("German"));
}

TEST_F(LangTest, BrokenFileCountsAsLoadedButGivesNoTexts) {
  test::TempProgramFolder folder;
  folder.write("German.Kestrava.exe.xml", fileWithCaption("German"));
  // The root element is never closed, so parsing fails. The load still returns true because a file
  // was found, LangFile moves on, and the German texts are dropped instead of staying under the
  // new name.
  folder.write("Broken.Kestrava.exe.xml", "<L><Form3_Design Form3=\"half\"/>");
  ASSERT_TRUE(loadLanguage("German.Kestrava.exe"));
  EXPECT_TRUE(loadLanguage("Broken.Kestrava.exe"));
  EXPECT_EQ(LangFile, "Broken.Kestrava.exe");
  EXPECT_FALSE(LangDoc().hasRoot());
}

// The language name comes from the settings file and becomes part of a path; a name that
// would reach outside the program folder names no language, so the start-up stays English.
TEST_F(LangTest, OnlyPlainNamesNameALanguageFile) {
  test::TempProgramFolder outer;
  outer.write("Outside.Kestrava.exe.xml", fileWithCaption("outside"));
  outer.write("app/sub/Inner.Kestrava.exe.xml", fileWithCaption("inner"));
  outer.write("app/English.Kestrava.exe.xml", fileWithCaption("English"));
  // Narrows the program folder to "app", so that one file lies a level above it and one a level
  // below. Both exist, so a refusal further down cannot come from a file that is merely absent.
  setProgramFolder(outer.file("app"));

  loadStartupLanguage();
  ASSERT_EQ(loadedCaption(), QString("English"));

  struct Case {
    const char* baseName;
    bool plain;
  };
  // Single dots are part of a plain name, but ".." is refused even in the middle of one, and both
  // kinds of slash are refused on every platform.
  const Case cases[] = {
      {"English.Kestrava.exe", true},
      {"pt.br.Kestrava.exe", true},
      {"../Outside.Kestrava.exe", false},
      {"..\\Outside.Kestrava.exe", false},
      {"sub/Inner.Kestrava.exe", false},
      {"sub\\Inner.Kestrava.exe", false},
      {"/etc/passwd", false},
      {"a..b.Kestrava.exe", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.baseName);
    EXPECT_EQ(isPlainLanguageName(c.baseName), c.plain);
    // "pt.br" is plain but has no file here, so the lookups below concern only the refused names.
    if (c.plain) continue;
    EXPECT_EQ(findLanguageFile(c.baseName), std::nullopt);
    EXPECT_FALSE(loadLanguage(c.baseName));
    EXPECT_EQ(LangFile, "English.Kestrava.exe");
    EXPECT_EQ(loadedCaption(), QString("English"));
  }
}

TEST_F(LangTest, StartupLoadsEnglishOrLeavesTheDocumentEmpty) {
  test::TempProgramFolder folder;
  // Puts old values into both the name and the document by hand, to show that start-up resets them
  // even when there is no English file.
  LangFile = "German.Kestrava.exe";
  ASSERT_TRUE(LangDoc().loadBytes(fileWithCaption("stale")));
  loadStartupLanguage();
  EXPECT_EQ(LangFile, "English.Kestrava.exe");
  EXPECT_FALSE(LangDoc().hasRoot());

  folder.write("English.Kestrava.exe.xml", fileWithCaption("English"));
  loadStartupLanguage();
  EXPECT_EQ(loadedCaption(), QString("English"));
  folder.write("English.Kestrava.exe.xml.New", fileWithCaption("English New"));
  loadStartupLanguage();
  EXPECT_EQ(loadedCaption(), QString("English New"));
}

TEST_F(LangTest, LanguageMenuNamesComeFromTheFileNames) {
  test::TempProgramFolder folder;
  // A listed name needs some text before ".Kestrava.exe.xml", whose case does not matter.
  // ".Kestrava.exe.xml" has nothing before it, "FooKestrava.exe.xml" lacks the dot, and the last
  // two end differently. "pt.br" keeps both its parts, and the list comes out sorted although
  // Greek is written first.
  for (const char* name :
       {"Greek.Kestrava.exe.xml", "English.Kestrava.exe.xml", "pt.br.Kestrava.exe.xml",
        ".Kestrava.exe.xml", "Kestrava.exe.xml", "FooKestrava.exe.xml", "German.kestrava.exe.xml",
        "Dutch.Kestrava.exe.xml.bak", "Polish.Kestrava.exe.xml.New"}) {
    folder.write(name, fileWithCaption("x"));
  }
  EXPECT_EQ(languageNames(), QStringList({"English", "German", "Greek", "pt.br"}));
}

TEST_F(LangTest, LanguageFilesAreListedAndLoadedWithoutRegardToCase) {
  test::TempProgramFolder folder;
  folder.write("german.kestrava.exe.xml", fileWithCaption("german"));
  folder.write("FRENCH.KESTRAVA.EXE.XML", fileWithCaption("French xml"));
  folder.write("French.Kestrava.exe.XML.new", fileWithCaption("French New"));
  // This file and the next differ only in case and must exist side by side, which takes a
  // case-sensitive file system.
  folder.write("english.Kestrava.exe.xml", fileWithCaption("english"));
  folder.write("English.Kestrava.exe.xml", fileWithCaption("English"));
  QStringList names = languageNames();
  // Sorting by character code puts capitals first and gives "English" and "english" a fixed order,
  // so the comparison does not depend on how the list orders such a pair.
  names.sort(Qt::CaseSensitive);
  EXPECT_EQ(names, QStringList({"English", "FRENCH", "english", "german"}));

  // The menu entry "german" names "german.Kestrava.exe".
  ASSERT_TRUE(loadLanguage(langBaseName("german")));
  EXPECT_EQ(LangFile, "german.Kestrava.exe");
  EXPECT_EQ(loadedCaption(), QString("german"));
  ASSERT_TRUE(loadLanguage("German.Kestrava.exe"));
  EXPECT_EQ(loadedCaption(), QString("german"));
  // The ".New" file is preferred whatever its case.
  ASSERT_TRUE(loadLanguage("French.Kestrava.exe"));
  EXPECT_EQ(loadedCaption(), QString("French New"));
  // A name spelt exactly as asked wins over one that differs only in case.
  ASSERT_TRUE(loadLanguage("English.Kestrava.exe"));
  EXPECT_EQ(loadedCaption(), QString("English"));
  ASSERT_TRUE(loadLanguage("english.Kestrava.exe"));
  EXPECT_EQ(loadedCaption(), QString("english"));
}

}  // namespace
}  // namespace kestrava
