#pragma once

#include <QFile>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "settings/Options.h"
#include "settings/TabStyleSettings.h"

namespace kestrava::test {

// A fresh program folder with the options at their defaults before and after the test.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { ProgramOptions = Options{}; }
  void TearDown() override { ProgramOptions = Options{}; }

  QString iniPath() const { return folder.file("Kestrava.ini"); }
  QByteArray iniBytes() const {
    return test::readBytes(iniPath());
  }
  void writeIni(const QByteArray& bytes) { folder.write("Kestrava.ini", bytes); }

  TempProgramFolder folder;
};

// Every field of a stored font, the character set included.
inline void expectSameFont(const FontSetting& a, const FontSetting& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_DOUBLE_EQ(a.size, b.size);
  EXPECT_EQ(a.bold, b.bold);
  EXPECT_EQ(a.italic, b.italic);
  EXPECT_EQ(a.charset, b.charset);
}

}  // namespace kestrava::test
