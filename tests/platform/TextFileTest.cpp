#include <gtest/gtest.h>

#include <QFile>

#include "TestSupport.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"
#include "platform/UiService.h"

using namespace kestrava;

TEST(DecodeText, Utf8WithAndWithoutBom) {
  EXPECT_EQ(decodeText("\xEF\xBB\xBFK\xC3\xB6ln"), QString::fromUtf8("K\xC3\xB6ln"));
  EXPECT_EQ(decodeText("K\xC3\xB6ln"), QString::fromUtf8("K\xC3\xB6ln"));
}

TEST(DecodeText, InvalidUtf8IsWindows1252) {
  // 0xF6 is o-umlaut in Latin-1, 0x80 the euro sign, 0x93/0x94 curly quotes.
  EXPECT_EQ(decodeText("K\xF6ln \x80 \x93x\x94"),
            QString::fromUtf8("K\xC3\xB6ln \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"));
}

TEST(EncodeWindows1252, RoundTripsAndReportsLoss) {
  bool lossless = false;
  const QString text = QString::fromUtf8("K\xC3\xB6ln \xE2\x82\xAC");
  EXPECT_EQ(encodeWindows1252(text, &lossless), QByteArray("K\xF6ln \x80"));
  EXPECT_TRUE(lossless);
  encodeWindows1252(QString::fromUtf8("\xD7\x90"), &lossless);  // Hebrew alef
  EXPECT_FALSE(lossless);
}

TEST(SplitLines, AllLineEndingsAlike) {
  EXPECT_EQ(splitLines("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
  EXPECT_EQ(splitLines("a\r\n\r\nb\r\n"), (QStringList{"a", "", "b"}));
  EXPECT_EQ(splitLines(""), QStringList{});
}

TEST(WriteFileAtomically, ReplacesOrLeavesTheOldFile) {
  test::TempProgramFolder dir;
  const QString path = dir.file("a.txt");
  ASSERT_TRUE(writeFileAtomically(path, "one"));
  ASSERT_TRUE(writeFileAtomically(path, "two"));
  EXPECT_EQ(*readTextFile(path), "two");
  QString error;
  EXPECT_FALSE(writeFileAtomically(dir.file("missing/folder/a.txt"), "x", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(dir.file("missing/folder/a.txt")));
}

TEST(ProgramFolder, FollowsTheTestFolder) {
  QString inside;
  {
    test::TempProgramFolder dir;
    inside = dir.path();
    EXPECT_EQ(programFolder(), inside);
  }
  EXPECT_NE(programFolder(), inside);
}

TEST(ScriptedUi, AnswersFromTheQueueAndRecords) {
  ScriptedUi scripted;
  scripted.answers.push_back(MsgResult::No);
  EXPECT_EQ(msgBox("Remove?", "Kestrava", MsgButtons::YesNo), MsgResult::No);
  EXPECT_EQ(msgBox("Done", "Kestrava"), MsgResult::Ok);
  ASSERT_EQ(scripted.messages.size(), 2u);
  EXPECT_EQ(scripted.messages[0].text, "Remove?");
  EXPECT_EQ(scripted.messages[1].buttons, MsgButtons::Ok);
}

TEST(AviFixture, FfmpegMakesASmallAvi) {
  test::TempProgramFolder dir;
  QString error;
  test::AviFixture oneSecond;
  oneSecond.seconds = 1.0;
  auto path = test::makeAvi(dir.file("clip.avi"), oneSecond, &error);
  ASSERT_TRUE(path) << error.toStdString();
  QFile f(*path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray head = f.read(12);
  EXPECT_EQ(head.left(4), "RIFF");
  EXPECT_EQ(head.mid(8, 4), "AVI ");
}
