#pragma once

#include <QFile>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "settings/Options.h"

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

}  // namespace kestrava::test
