/*
 * Checks how the output of a batch run is cut down for a message. reportLine shortens one line,
 * failureDetails picks the end of a failed run's log, and warningDetails picks the first warnings
 * of a good run. The logs are built in memory by logOf.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "authoring/BatchReport.h"

using namespace kestrava;

namespace {

// leftOutWarnings stands for warnings counted but no longer present in the lines; they still
// belong in the "and N more" total.
BatchLog logOf(const QStringList& lines, qint64 leftOutWarnings = 0) {
  BatchLog log;
  log.lines = lines;
  log.leftOutWarnings = leftOutWarnings;
  return log;
}

QString warning(int n) { return QString("bmptoxsub.exe: warning: linkerfile0.txt:%1: the entry is left out").arg(n); }

}  // namespace

// A long line keeps the tool's name and its reason, which end it; the path between them goes.
TEST(BatchReport, ALongLineLosesItsMiddle) {
  const QString reason = "cannot read the XSUB stream";
  const QString line = "DivXMux.exe: /films/" + QString(300, 'a') + "/film.avi (argument 4): " + reason;
  const QString shown = reportLine(line);
  // The 300 letters push the line over the limit, and the shortened result, " ... " included, is
  // exactly the limit long.
  EXPECT_EQ(shown.size(), kReportLineChars);
  EXPECT_TRUE(shown.startsWith("DivXMux.exe: /films/aaa")) << shown.toStdString();
  EXPECT_TRUE(shown.contains(" ... "));
  EXPECT_TRUE(shown.endsWith("/film.avi (argument 4): " + reason)) << shown.toStdString();
  EXPECT_EQ(reportLine("  short  "), "short");
  // A line of exactly the limit is returned whole; only a longer one is cut.
  EXPECT_EQ(reportLine(QString(kReportLineChars, 'b')), QString(kReportLineChars, 'b'));
}

// Empty lines are dropped before the last three are taken: the third case has four lines with
// text, so warning(1) falls out.
TEST(BatchReport, AFailureShowsTheLastLinesPrinted) {
  const struct {
    const char* name;
    QStringList lines;
    QString details;
  } cases[] = {
      {"nothing printed", {}, ""},
      {"the tool's one line", {"bmptoxsub.exe: bmp00001.bmp: the bitmap size 720 x 25466 is not usable"},
       "bmptoxsub.exe: bmp00001.bmp: the bitmap size 720 x 25466 is not usable"},
      {"the last few, empty lines skipped",
       {warning(1), warning(2), "", "bmptoxsub.exe: the reason", "", "kestrava-batch: the rest is not run", ""},
       warning(2) + "\nbmptoxsub.exe: the reason\nkestrava-batch: the rest is not run"},
  };
  for (const auto& c : cases) EXPECT_EQ(failureDetails(logOf(c.lines)), c.details) << c.name;
}

// Five warnings are shown and other lines are ignored. Seven give five and "and 2 more"; one in
// the log with 1000 left out gives that one and "and 1000 more".
TEST(BatchReport, AGoodRunShowsTheFirstWarningsAndCountsTheRest) {
  const struct {
    const char* name;
    BatchLog log;
    QString details;
  } cases[] = {
      {"no warnings", logOf({"DivXMux.exe: something else"}), ""},
      {"one among other lines", logOf({"other", warning(1), "other"}), warning(1)},
      {"as many as are shown", logOf({warning(1), warning(2), warning(3), warning(4), warning(5)}),
       QStringList{warning(1), warning(2), warning(3), warning(4), warning(5)}.join('\n')},
      {"more than are shown",
       logOf({warning(1), warning(2), warning(3), warning(4), warning(5), warning(6), warning(7)}),
       QStringList{warning(1), warning(2), warning(3), warning(4), warning(5), "and 2 more"}.join('\n')},
      {"more left out of the log", logOf({warning(1001)}, 1000), warning(1001) + "\nand 1000 more"},
  };
  for (const auto& c : cases) EXPECT_EQ(warningDetails(c.log), c.details) << c.name;
}
