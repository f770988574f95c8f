/*
 * Checks the log and the pause mark that lie beside a batch file. Lines go into a BatchLogWriter
 * with add, save writes them, and readBatchLog gives back the last ones together with the number
 * of warnings that were dropped. The pause mark is a file of its own that holds a window's number.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "TestSupport.h"
#include "platform/BatchLog.h"

using namespace kestrava;

TEST(BatchLog, ItsFilesLieBesideTheBatchFile) {
  EXPECT_EQ(batchLogPath("/opt/k/tmp/divxmux.bat"), "/opt/k/tmp/divxmux.log");
  EXPECT_EQ(batchPausePath("/opt/k/tmp/divxmux.bat"), "/opt/k/tmp/divxmux.pause");
}

// The tools' own wording, "<program>: warning: <where>: <what>", and nothing else.
TEST(BatchLog, AWarningIsAProgramsWarningLine) {
  const struct {
    const char* line;
    bool warning;
  } cases[] = {
      {"bmptoxsub.exe: warning: linkerfile0.txt:2: the hide time 00:00:01.000 is before the show time", true},
      {"DivXMux.exe: warning: a.avi (subtitle #1, packet 3): no time header; it is left out", true},
      {"DivXMux.exe: a.avi (argument 4): cannot read the XSUB stream", false},
      {"bmptoxsub.exe: linkerfile0.txt:2: warning: not the tools' order", false},
      {"warning: no program named", false},
      {"a b: warning: a name with a blank is no program's", false},
      {"  bmptoxsub.exe: warning: indented", false},
      {"bmptoxsub.exe: Warning: another case", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isToolWarning(c.line), c.warning) << c.line;
}

TEST(BatchLog, KeepsTheLastLinesCutShortAndCountsTheRest) {
  test::TempProgramFolder dir;
  const QString path = dir.file("divxmux.log");
  struct Case {
    int warnings, others;   // printed in this order
    qint64 keptWarnings;    // among the kept lines
    qint64 leftOutWarnings; // counted only
  };
  // In the last row 1050 lines are printed and the final 200 stay: all 50 others and 150 warnings,
  // which leaves 850 warnings only counted. In the third row the single other line pushes out one
  // warning.
  const Case cases[] = {{0, 0, 0, 0}, {3, 2, 3, 0}, {kBatchLogLines, 1, kBatchLogLines - 1, 1}, {1000, 50, 150, 850}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warnings);
    // Each case saves to the same path, so its counts also show that nothing of the case before is
    // left in the log.
    BatchLogWriter writer(path);
    for (int i = 0; i < c.warnings; ++i) {
      writer.add(QString("bmptoxsub.exe: warning: linkerfile0.txt:%1: left out").arg(i + 1));
    }
    for (int i = 0; i < c.others; ++i) writer.add(QString("other %1").arg(i + 1));
    ASSERT_TRUE(writer.save());
    const BatchLog log = readBatchLog(path);
    EXPECT_EQ(log.lines.size(), std::min(c.warnings + c.others, kBatchLogLines));
    EXPECT_EQ(log.warnings().size(), c.keptWarnings);
    EXPECT_EQ(log.leftOutWarnings, c.leftOutWarnings);
    EXPECT_EQ(log.warningCount(), c.warnings);
    if (c.others > 0) {
      // The newest line must survive. The first case has no lines at all, and back() needs one.
      EXPECT_EQ(log.lines.back(), QString("other %1").arg(c.others));
    }
  }
  BatchLogWriter writer(path);
  writer.add(QString(5000, 'x'));
  ASSERT_TRUE(writer.save());
  // The dots come on top of the limit, so a shortened line is three characters longer than
  // kBatchLogLineChars.
  EXPECT_EQ(readBatchLog(path).lines, QStringList{QString(kBatchLogLineChars, 'x') + "..."});
  EXPECT_TRUE(readBatchLog(dir.file("none.log")).lines.isEmpty());
}

TEST(BatchLog, ThePauseMarkHoldsTheConsolesWindow) {
  test::TempProgramFolder dir;
  const QString mark = dir.file("divxmux.pause");
  EXPECT_EQ(readPauseMark(mark), 0u);
  ASSERT_TRUE(writePauseMark(mark, 41943046));
  EXPECT_EQ(readPauseMark(mark), 41943046u);
  ASSERT_TRUE(writePauseMark(mark, 0));
  // Reading gives 0 both for a missing mark and for one that holds 0; only the file's existence
  // tells them apart.
  EXPECT_TRUE(QFileInfo::exists(mark));
  EXPECT_EQ(readPauseMark(mark), 0u);
}
