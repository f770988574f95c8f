/*
 * Runs batch command lines against rows held in memory and compares what is left: which rows are
 * selected, what tag each one carries and which messages were reported. A BatchScriptRowsHost is
 * built from a list of rows, runBatchLines or runBatchScript acts on it, and its rows() and
 * messages() are read back. The commands share the host's selection, so their order matters: a
 * PosAlignment changes the rows selected at that moment, whether they started out selected or an
 * earlier Select chose them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>

#include "../support/TestSupport.h"
#include "documents/BatchScriptRunner.h"
#include "documents/LineTag.h"
#include "documents/SubRipReader.h"

namespace kestrava {
namespace {

using test::TempProgramFolder;

// Rows 1 and 3 start selected, so a PosAlignment that runs before any Select has rows to act on.
// The tags hold a size alone, a place alone, nothing, and both, which shows that placing replaces
// what follows the bar and keeps the size before it: "20|5l" becomes "20|r".
std::vector<BatchScriptRow> sampleRows() {
  return {
      {"- Yes?\r\n- No?", "18", false},  // 0
      {"Hello", "|120c", true},          // 1
      {"- Why\r\nNo", "", false},        // 2
      {"Good bye?", "20|5l", true},      // 3
  };
}

std::vector<bool> selectedOf(const std::vector<BatchScriptRow>& rows) {
  std::vector<bool> selected;
  for (const BatchScriptRow& row : rows) selected.push_back(row.selected);
  return selected;
}

QStringList tagsOf(const std::vector<BatchScriptRow>& rows) {
  QStringList tags;
  for (const BatchScriptRow& row : rows) tags.append(row.tag);
  return tags;
}

TEST(BatchScriptRunner, RunsEveryLineInOrderOnWhatTheLinesBeforeLeft) {
  struct Case {
    const char* what;
    QStringList lines;
    std::vector<bool> selected;
    QStringList tags;
    QStringList messages;
  };
  // In the second case "-"A wants every line of a row to start with a dash. Row 2 fails on its
  // second line, "No", so row 0 alone ends up selected and its "18" becomes "18|35l".
  const Case cases[] = {
      {"only the comment line changes nothing", {"# Hello"}, {0, 1, 0, 1}, {"18", "|120c", "", "20|5l"}, {}},
      {"select, then place",
       {"# Place the dialogues", R"(Select , "-"A, "")", "PosAlignment 35, l"},
       {1, 0, 0, 0},
       {"18|35l", "|120c", "", "20|5l"},
       {}},
      {"a PosAlignment acts on what is selected before it",
       {"# ", "PosAlignment , r", R"(Select 2, "", "")", "PosAlignment 10, "},
       {1, 0, 1, 0},
       {"18|10", "|r", "|10", "20|r"},
       {}},
      {"nothing before the comma and r: the letter and no own position",
       {"# ", "PosAlignment , r"},
       {0, 1, 0, 1},
       {"18", "|r", "", "20|r"},
       {}},
      // The dialog's empty choice written as a command is how a script clears the selection.
      {"an empty Select deselects every row", {"# ", R"(Select , "", "")", "PosAlignment 1, c"}, {0, 0, 0, 0},
       {"18", "|120c", "", "20|5l"}, {}},
      {"keywords in any case; lines that are no command are passed over",
       {"# ", R"(sELECT , "", "?")", "  PosAlignment 9, l", "PosAlignment9, l", "posaLIGNMENT 7, c"},
       {1, 0, 0, 1},
       {"18|07c", "|120c", "", "20|07c"},
       {}},
      {"a malformed line is reported with its number, counting the comment line, and the next runs",
       {"# Hello", R"(Select , "he", "")", "PosAlignment 35", "", R"(Select 99999999999, "", "")",
        "PosAlignment , right", "PosAlignment 40, C"},
       {0, 1, 0, 0},
       {"18", "|40c", "", "20|5l"},
       {"Error in batch at line 3", "Error in batch at line 5", "Error in batch at line 6"}},
      // A position below 10 keeps its two digits, so it is read back as the row's own.
      {"a small position", {"# ", "PosAlignment 5, "}, {0, 1, 0, 1}, {"18", "|05", "", "20|05"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A run changes selection and tags in place, so each case needs its own host.
    BatchScriptRowsHost host(sampleRows());
    runBatchLines(c.lines, host);
    EXPECT_EQ(selectedOf(host.rows()), c.selected);
    EXPECT_EQ(tagsOf(host.rows()), c.tags);
    EXPECT_EQ(host.messages(), c.messages);
  }
}

TEST(BatchScriptRunner, ASmallPositionIsTheRowsOwn) {
  BatchScriptRowsHost host({{"Hello", "18|120r", true}});
  // With no letter after the comma the old "r" goes together with the old position: "18|120r"
  // becomes "18|05".
  runBatchLines({"# ", "PosAlignment 5, "}, host);
  const LineTag tag = readLineTag(host.rows()[0].tag);
  EXPECT_EQ(tag.ownPosition, 5);
  EXPECT_FALSE(tag.ownAlignment);
  EXPECT_EQ(tag.fittedSize, 18);
}

TEST(BatchScriptRunner, RunsAScriptFile) {
  TempProgramFolder folder;
  const QString path =
      folder.write("Place.kvx", "# Place\nSelect 2, \"\", \"\"\rPosAlignment 35 c\r\nPosAlignment 35, c\r\n");
  BatchScriptRowsHost host(sampleRows());
  // True says that the file could be read; a malformed command shows up only in messages().
  EXPECT_TRUE(runBatchScript(path, host));
  EXPECT_EQ(selectedOf(host.rows()), std::vector<bool>({1, 0, 1, 0}));
  EXPECT_EQ(tagsOf(host.rows()), QStringList({"18|35c", "|120c", "|35c", "20|5l"}));
  EXPECT_EQ(host.messages(), QStringList{"Error in batch at line 3"});
}

// A script that is no regular file runs no line: a FIFO is never waited on.
TEST(BatchScriptRunner, AScriptThatCannotBeReadRunsNothing) {
  TempProgramFolder folder;
  const QString fifo = folder.file("Pipe.kvx");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString& path : {fifo, folder.path(), folder.file("Missing.kvx")}) {
    SCOPED_TRACE(path.toStdString());
    BatchScriptRowsHost host(sampleRows());
    EXPECT_FALSE(runBatchScript(path, host));
    EXPECT_EQ(host.rows(), sampleRows());
    // An ASSERT, because the next line indexes the first message.
    ASSERT_EQ(host.messages().size(), 1);
    EXPECT_TRUE(host.messages()[0].startsWith("Can not read the batch commands file " + path + ": "));
  }
}

// A subtitle's lines are joined by CR LF whatever line ends its file had, so the line-count and
// all-lines rules see the same lines either way.
TEST(BatchScriptRunner, RowsOfAFileWithAnyLineEnds) {
  for (const char* end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(QByteArray(end).toHex().toStdString());
    QByteArray bytes = "1\n00:00:01,000 --> 00:00:02,000\n- Yes\n- No\n\n2\n00:00:03,000 --> 00:00:04,000\nHello\n";
    // The text above uses LF alone, so this replacement changes every line end of the file.
    bytes.replace("\n", end);
    const SubRipRead read = readSubRip(bytes);
    std::vector<BatchScriptRow> rows;
    for (const SubtitleRow& row : read.rows) rows.push_back({row.text, row.tag, false});
    BatchScriptRowsHost host(rows);
    runBatchLines({"# ", R"(Select 2, "-"A, "")", "PosAlignment 50, r"}, host);
    EXPECT_EQ(selectedOf(host.rows()), std::vector<bool>({1, 0}));
    EXPECT_EQ(tagsOf(host.rows()), QStringList({"|50r", ""}));
  }
}

}  // namespace
}  // namespace kestrava
