/*
 * Follows a batch script between editor and disk. batchScriptBytes lays out a comment and its
 * commands as bytes, writeBatchScript puts them into a file, readBatchScript gives back the file's
 * lines or an error, and batchScriptText sorts those lines into comment and commands again. A
 * failure shows in the result, false or lines without a value, together with a message naming the
 * path. The remaining tests settle which file names count as scripts. Real FIFOs, folders and
 * links in a temporary folder stand in the way of reading and writing.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "../support/TestSupport.h"
#include "documents/BatchScript.h"

namespace kestrava {
namespace {

using test::TempProgramFolder;
using namespace Qt::Literals::StringLiterals;

TEST(BatchScript, FileBytes) {
  const BatchScriptText script{"Hello", {R"(Select 2, "-"A, "")", "PosAlignment 35, c"}};
  EXPECT_EQ(batchScriptBytes(script), QByteArray("# Hello\r\nSelect 2, \"-\"A, \"\"\r\nPosAlignment 35, c\r\n"));
  // The comment line is written even when there is nothing to say, and its blank after "#"
  // matters: the reading rule takes "# " as the start of a comment, while "#Hello" is kept among
  // the commands.
  EXPECT_EQ(batchScriptBytes({"", {}}), QByteArray("# \r\n"));
  // UTF-8 without a byte-order mark.
  EXPECT_EQ(batchScriptBytes({"Grüße", {R"(Select , "é", "")"}}),
            QByteArray("# Gr\xC3\xBC\xC3\x9F" "e\r\nSelect , \"\xC3\xA9\", \"\"\r\n"));
  // A line break typed into the comment box stays on the comment line: its second line,
  // starting "select ", would otherwise run as a command.
  EXPECT_EQ(batchScriptBytes({"one\r\nselect 2, \"\", \"\"\nthree\rfour", {"PosAlignment , r"}}),
            QByteArray("# one select 2, \"\", \"\" three four\r\nPosAlignment , r\r\n"));
  // One entry of the command list stays one line of the file. CR LF counts as a single break and
  // becomes one blank, so the second PosAlignment ends up on the first one's line.
  EXPECT_EQ(batchScriptBytes({"", {"PosAlignment , r\r\nPosAlignment 5, "}}),
            QByteArray("# \r\nPosAlignment , r PosAlignment 5, \r\n"));
}

TEST(BatchScript, WrittenWholeOverAnOldScript) {
  TempProgramFolder folder;
  const QString path = folder.write("Mine.kvx", "# old\r\nPosAlignment , l\r\n");
  QString error;
  ASSERT_TRUE(writeBatchScript(path, {"Hello", {"PosAlignment 35, c"}}, &error)) << error.toStdString();
  // Comparing the whole content shows that nothing of the old script is left before or after the
  // new one.
  EXPECT_EQ(test::readBytes(path), QByteArray("# Hello\r\nPosAlignment 35, c\r\n"));
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Mine.kvx"});  // no temporary file left
  const QString fresh = folder.file("New.kvx");
  ASSERT_TRUE(writeBatchScript(fresh, {"", {"Select , \"\", \"\""}}, &error));
  EXPECT_EQ(test::readBytes(fresh), QByteArray("# \r\nSelect , \"\", \"\"\r\n"));
}

TEST(BatchScript, AFailedWriteIsReportedAndLeavesWhatWasThere) {
  TempProgramFolder folder;
  QDir().mkpath(folder.file("Folder.kvx"));
  // Opening a FIFO for writing waits until some reader opens it, so a writer that did not look at
  // the kind of file first could hang here.
  const QString fifo = folder.file("Pipe.kvx");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  struct Case {
    QString path;
    const char* reason;
  };
  // The empty reason of the last case limits its check to the fixed words and the path, whatever
  // explanation follows the colon.
  const Case cases[] = {
      {folder.file("Folder.kvx"), "it is a folder"},
      {fifo, "it is not a regular file"},
      {folder.file("no such folder/A.kvx"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    QString error;
    EXPECT_FALSE(writeBatchScript(c.path, {"Hello", {"PosAlignment , r"}}, &error));
    EXPECT_TRUE(error.startsWith("Can not write the batch commands file " + c.path + ": " + c.reason))
        << error.toStdString();
  }
  // After the refusals both targets must still be what they were: a write that replaced its target
  // would have left a regular file in place of the folder or the FIFO.
  EXPECT_TRUE(QFileInfo(folder.file("Folder.kvx")).isDir());
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(BatchScript, ReadLinesAtEveryLineEnd) {
  TempProgramFolder folder;
  struct Case {
    const char* what;
    QByteArray bytes;
    QStringList lines;
  };
  // A line end closes a line and does not open another, so "# Hello\r\n" is one line with no empty
  // one after it. In the mixed case CR LF closes "c" as a single end, and the LF after it closes
  // an empty fourth line.
  const Case cases[] = {
      {"CR LF", "# Hello\r\n\r\nSelect 2, \"\", \"\"\r\n", {"# Hello", "", "Select 2, \"\", \"\""}},
      {"LF", "# Hello\n\nSelect 2, \"\", \"\"\n", {"# Hello", "", "Select 2, \"\", \"\""}},
      {"CR", "# Hello\r\rSelect 2, \"\", \"\"", {"# Hello", "", "Select 2, \"\", \"\""}},
      {"mixed", "# a\rb\nc\r\n\n", {"# a", "b", "c", ""}},
      {"empty", "", {}},
      {"a byte-order mark is dropped", "\xEF\xBB\xBF# Gr\xC3\xBC\xC3\x9F" "e\r\n", {"# Grüße"}},
      {"not UTF-8: Windows-1252", "# Gr\xFC\xDF" "e \x80\r\n", {"# Grüße €"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BatchScriptRead read = readBatchScript(folder.write("a.kvx", c.bytes));
    // An empty file is a successful read: lines then holds an empty list, which is not the same as
    // lines without a value, the sign of a failure. The check must also come before the
    // dereference below.
    ASSERT_TRUE(read.lines) << read.error.toStdString();
    EXPECT_EQ(*read.lines, c.lines);
    EXPECT_TRUE(read.error.isEmpty());
  }
}

// A NUL is in no script: a file holding one, in whatever encoding, is refused by name, so it is
// never shown or saved back as another text.
TEST(BatchScript, AFileHoldingANulIsNoScript) {
  TempProgramFolder folder;
  // The _ba suffix keeps the literal's full length; a QByteArray made from a plain char pointer
  // would stop at the first NUL and the test would lose its point.
  for (const QByteArray& bytes : {"# a\0b\r\nSelect 2, \"\", \"\"\r\n"_ba, "\xFF\xFE#\0 \0\0\0\xE9\0"_ba,
                                  "\0\0\xFE\xFF\0\0\0\0"_ba}) {
    const QString path = folder.write("Nul.kvx", bytes);
    const BatchScriptRead read = readBatchScript(path);
    EXPECT_FALSE(read.lines);
    EXPECT_EQ(read.error, "Can not read the batch commands file " + path + ": it holds NUL bytes, so it is no text.");
  }
}

// Only a regular file is read: a FIFO would wait for a writer for ever, so it is never opened
// for a blocking read. Every refusal names the file.
TEST(BatchScript, OnlyARegularFileIsRead) {
  TempProgramFolder folder;
  const QString fifo = folder.file("Pipe.kvx");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString dir = folder.file("Folder.kvx");
  QDir().mkpath(dir);
  const QString large = folder.file("Large.kvx");
  {
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte above the limit is the smallest size that has to be refused. resize extends the
    // file without the test having to write its content.
    ASSERT_TRUE(file.resize(kMaxBatchScriptBytes + 1));
  }
  const QString dangling = folder.file("Gone.kvx");
  // The link itself exists but its target does not. The reader goes by the target, so the message
  // is the one for a file that does not exist.
  ASSERT_TRUE(QFile::link(folder.file("nothing"), dangling));
  struct Case {
    QString path;
    QString problem;
  };
  // A vector, because the two cases added below depend on the system and on the user running the
  // test.
  std::vector<Case> cases = {
      {fifo, "it is a FIFO, not a regular file"},
      {dir, "it is a folder"},
      {folder.file("Missing.kvx"), "it does not exist"},
      {dangling, "it does not exist"},
      {"", "it does not exist"},
      {large, "it is larger than 4 MB"},
  };
  // A file whose reading fails after it opened: root reads any file whatever its
  // permissions, but no one reads the start of this one.
  if (QFileInfo("/proc/self/mem").isFile()) {
    const QString failing = folder.file("Failing.kvx");
    ASSERT_TRUE(QFile::link("/proc/self/mem", failing));
    // The message carries the system's own text for the error number, so the expected text is
    // asked from strerror too and not spelled out.
    cases.push_back({failing, QString::fromLocal8Bit(std::strerror(EIO))});
  }
  const QString locked = folder.write("Locked.kvx", "# Hello\r\n");
  QFile::setPermissions(locked, QFileDevice::WriteOwner);
  // Taking away the read permission does not stop root, so the case is added only if a plain open
  // really fails.
  if (QFile probe(locked); !probe.open(QIODevice::ReadOnly)) {
    cases.push_back({locked, QString::fromLocal8Bit(std::strerror(EACCES))});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    const BatchScriptRead read = readBatchScript(c.path);
    EXPECT_FALSE(read.lines);
    EXPECT_EQ(read.error, "Can not read the batch commands file " + c.path + ": " + c.problem + ".");
  }
  // The file is read once more below, through a link, and needs its read permission back for that.
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // A link to a regular file is that file.
  const QString link = folder.file("Link.kvx");
  ASSERT_TRUE(QFile::link(locked, link));
  const BatchScriptRead read = readBatchScript(link);
  ASSERT_TRUE(read.lines);
  EXPECT_EQ(*read.lines, QStringList{"# Hello"});
}

TEST(BatchScript, EditorReadingRule) {
  struct Case {
    const char* what;
    QStringList lines;
    BatchScriptText text;
  };
  // The comment is what follows "# ", with further blanks kept: "#  spaced " gives " spaced ". A
  // line is passed over only if it is empty or made of blanks, and a tab is no blank, so "\t"
  // stays among the commands. Indentation and trailing blanks of a command survive as well.
  const Case cases[] = {
      {"a comment, a blank line and an indented command",
       {"# Hello", "", "  Select 2, \"-\"A, \"\""},
       {"Hello", {"  Select 2, \"-\"A, \"\""}}},
      {"the last comment wins, wherever it stands",
       {"# one", "PosAlignment , r", "# two", "Select , \"\", \"\""},
       {"two", {"PosAlignment , r", "Select , \"\", \"\""}}},
      {"lines of blanks are passed over; other lines kept exactly, blanks and all",
       {"   ", "#Hello", "whatever ", "\t"},
       {"", {"#Hello", "whatever ", "\t"}}},
      {"an empty comment", {"# ", "#  spaced "}, {" spaced ", {}}},
      {"nothing", {}, {"", {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(batchScriptText(c.lines), c.text);
  }
}

// A script read with other line ends is written back with CR LF.
TEST(BatchScript, ReadAndSavedAgainEndsEveryLineWithCrLf) {
  TempProgramFolder folder;
  const QString path = folder.write("a.kvx", "# Hello\n\n  Select 2, \"-\"A, \"\"\nPosAlignment 35, c");
  const BatchScriptRead read = readBatchScript(path);
  ASSERT_TRUE(read.lines);
  QString error;
  ASSERT_TRUE(writeBatchScript(path, batchScriptText(*read.lines), &error));
  // The way through batchScriptText drops the blank line, and the last command, which had no line
  // end in the old file, now has one.
  EXPECT_EQ(test::readBytes(path), QByteArray("# Hello\r\n  Select 2, \"-\"A, \"\"\r\nPosAlignment 35, c\r\n"));
}

TEST(BatchScript, TheSuffixInAnyCase) {
  struct Case {
    const char* chosen;
    const char* saved;
  };
  // Only the end of the path counts, and the dot belongs to the suffix: "Mykvx" gets one, and so
  // does a script inside a folder named scripts.kvx. Another ending is not replaced but added to,
  // so "My.kvx.txt" becomes "My.kvx.txt.kvx".
  const Case cases[] = {
      {"MyScript", "MyScript.kvx"},
      {"MyScript.KVX", "MyScript.KVX"},
      {"MyScript.Kvx", "MyScript.Kvx"},
      {"/home/me/MyScript.kvx", "/home/me/MyScript.kvx"},
      {"Mykvx", "Mykvx.kvx"},
      {"My.kvx.txt", "My.kvx.txt.kvx"},
      {"/home/me/scripts.kvx/MyScript", "/home/me/scripts.kvx/MyScript.kvx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    EXPECT_EQ(withBatchScriptSuffix(c.chosen), c.saved);
    // Both functions must agree on letter case, or a name kept as "MyScript.KVX" would not be
    // recognised as a script afterwards.
    EXPECT_TRUE(hasBatchScriptSuffix(withBatchScriptSuffix(c.chosen)));
  }
}

TEST(BatchScript, ScriptsOfAFolderInNameOrder) {
  TempProgramFolder folder;
  for (const char* name : {"b.kvx", "A.KVX", "c.Kvx", "notes.txt", "kvx", "d.kvx.bak", ".hidden.kvx"}) {
    folder.write(name, "# \r\n");
  }
  QDir().mkpath(folder.file("Folder.kvx"));
  ASSERT_EQ(::mkfifo(QFile::encodeName(folder.file("Pipe.kvx")).constData(), 0600), 0);
  ASSERT_TRUE(QFile::link(folder.file("b.kvx"), folder.file("Link.kvx")));
  ASSERT_TRUE(QFile::link(folder.file("nothing"), folder.file("Gone.kvx")));
  // Capitals sort before small letters, so "Link.kvx" stands before "b.kvx". The folder, the FIFO
  // and the link to nothing have a fitting name but are no regular files, while a link to a
  // regular file is listed under its own name.
  EXPECT_EQ(batchScriptNames(folder.path()), QStringList({"A.KVX", "Link.kvx", "b.kvx", "c.Kvx"}));
  // A folder that does not exist gives an empty list, the same as one without scripts.
  EXPECT_EQ(batchScriptNames(folder.file("Missing")), QStringList());
}

}  // namespace
}  // namespace kestrava
