#include <gtest/gtest.h>

#include <QDir>

#include "TestSupport.h"
#include "platform/FolderEntries.h"

using namespace kestrava;

TEST(FindEntryIgnoringCase, TheExactSpellingWinsElseAnyCaseElseNothing) {
  test::TempProgramFolder dir;
  dir.write("German.Kestrava.exe.xml", "a");
  dir.write("GERMAN.kestrava.exe.xml", "b");
  dir.write("tools/DIVXMUX.EXE", "c");
  const QDir::Filters files = QDir::Files | QDir::Hidden | QDir::System;
  EXPECT_EQ(findEntryIgnoringCase(dir.path(), "German.Kestrava.exe.xml", files), dir.file("German.Kestrava.exe.xml"));
  EXPECT_EQ(findEntryIgnoringCase(dir.path(), "GERMAN.kestrava.exe.xml", files), dir.file("GERMAN.kestrava.exe.xml"));
  // No exact spelling: the first in name order.
  EXPECT_EQ(findEntryIgnoringCase(dir.path(), "german.kestrava.exe.xml", files), dir.file("GERMAN.kestrava.exe.xml"));
  EXPECT_EQ(findEntryIgnoringCase(dir.file("tools"), "DivXMux.exe", files), dir.file("tools/DIVXMUX.EXE"));
  EXPECT_EQ(findEntryIgnoringCase(dir.path(), "French.Kestrava.exe.xml", files), QString());
  // A pattern is a name like any other.
  EXPECT_EQ(findEntryIgnoringCase(dir.path(), "*.xml", files), QString());
  // Only the entries the filters take count: a folder is no file.
  EXPECT_EQ(findEntryIgnoringCase(dir.path(), "TOOLS", files), QString());
  EXPECT_EQ(findEntryIgnoringCase(dir.path(), "TOOLS", QDir::AllEntries | QDir::NoDotAndDotDot), dir.file("tools"));
}
