// The batch runner with hand-written batch files; a stand-in program records what it is given.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "ToolFixtures.h"

namespace kestrava::test {
namespace {

struct RunnerScene {
  TempProgramFolder dir;
  QString tmp = dir.file("with blanks/tmp");
  QString record = dir.file("calls.txt");

  RunnerScene() {
    QDir().mkpath(tmp);
    const QString to = QDir(tmp).filePath("ArgDump.exe");
    EXPECT_TRUE(QFile::copy(argDumpPath(), to));
    qputenv("ARGDUMP_OUT", record.toLocal8Bit());
  }
  ~RunnerScene() { qunsetenv("ARGDUMP_OUT"); }

  QString writeBatch(const QStringList& lines) const {
    const QString path = QDir(tmp).filePath("divxmux.bat");
    writeFile(path, (lines.join("\r\n") + "\r\n").toUtf8());
    return path;
  }
  ProcessResult run(const QStringList& lines) const {
    return runProgram(toolPath("kestrava-batch"), {writeBatch(lines)}, dir.path());
  }
  // One entry per call of the stand-in: its folder, then its arguments.
  QList<QStringList> calls() const {
    QList<QStringList> out;
    QFile f(record);
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n')) {
      if (!line.isEmpty()) out << QString::fromUtf8(line).split(QChar(0x1F));
    }
    return out;
  }
};

TEST(BatchRunner, RunsEachLineAsWrittenAndNoCharacterHasAShellMeaning) {
  RunnerScene s;
  const ProcessResult r = s.run({
      "",
      "C:",
      QString("cd \"%1\"").arg(s.tmp),
      "argdump.EXE -v (Video) \"/my films/a b.avi\" -a #1 (Audio 1) \"/my films/a b.avi\" "
      "-s (Subtitle - en;02) aXsub0.xsub -o \"/my films/a b.divx\"",
      "ARGDUMP.exe x&y|z <in >out ^caret %PATH% !var! a\"b c\"d \"\" ;rm",
      "pause",
  });
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QList<QStringList> calls = s.calls();
  ASSERT_EQ(calls.size(), 2);
  const QString here = QFileInfo(s.tmp).canonicalFilePath();
  EXPECT_EQ(QFileInfo(calls[0][0]).canonicalFilePath(), here);
  EXPECT_EQ(calls[0].mid(1), (QStringList{"-v", "(Video)", "/my films/a b.avi", "-a", "#1", "(Audio 1)",
                                          "/my films/a b.avi", "-s", "(Subtitle - en;02)", "aXsub0.xsub", "-o",
                                          "/my films/a b.divx"}));
  EXPECT_EQ(calls[1].mid(1),
            (QStringList{"x&y|z", "<in", ">out", "^caret", "%PATH%", "!var!", "ab cd", "", ";rm"}));
  EXPECT_FALSE(QFileInfo::exists(QDir(s.tmp).filePath("out"))) << "> must not redirect";
  // Each command is echoed after the folder it runs in; pause without a terminal goes on.
  const QString out = QString::fromUtf8(r.out);
  EXPECT_TRUE(out.contains(QString("%1>cd \"%2\"").arg(s.dir.path(), s.tmp))) << out.toStdString();
  EXPECT_TRUE(out.contains(s.tmp + ">pause")) << out.toStdString();
}

TEST(BatchRunner, LinesThatCannotRunAreReportedAndNothingElseIsRun) {
  struct Row {
    const char* name;
    QStringList lines;
    int exitCode;
    const char* message;
    QStringList ranWith;  // arguments of the stand-in's calls, joined by blanks
    std::function<void(const RunnerScene&)> setup = {};
    QString echoed = {};  // printed on the console
  };
  const QString missing = "/no/such/folder";
  auto link = [](const QString& target, const QString& name) {
    return [=](const RunnerScene& s) { ASSERT_TRUE(QFile::link(target, QDir(s.tmp).filePath(name))); };
  };
  const Row rows[] = {
      {"a folder that does not exist stops the batch", {QString("cd \"%1\"").arg(missing), "argdump.exe a"}, 1,
       "cannot change to the folder /no/such/folder", {}},
      {"an unknown program is reported and nothing after it runs", {"nosuch.exe a", "argdump.exe b"}, 1,
       "\"nosuch.exe\" is not a program in", {}},
      {"no search of PATH", {"touch made-by-path", "argdump.exe c"}, 1, "\"touch\" is not a program in", {}},
      {"no program from another folder", {"/usr/bin/touch made-by-path", "argdump.exe d"}, 1,
       "programs are run only from the batch file's folder", {}},
      {"the last program's exit code is the runner's", {"argdump.exe e", "argdump.exe --fail"}, 7, "", {"e", "--fail"}},
      {"a program that fails ends the batch with its exit code; a pause still waits",
       {"argdump.exe --fail", "argdump.exe e2", "pause"}, 7, "", {"--fail"}, {}, ">pause"},
      {"a failed cd still lets a pause wait", {"cd \"a\" \"b\"", "argdump.exe f2", "pause"}, 1, "cd takes one folder",
       {}, {}, ">pause"},
      {"cd takes one folder", {"cd \"a\" \"b\"", "argdump.exe f"}, 1, "cd takes one folder", {}},
      {"cd elsewhere is refused and nothing after it runs", {"cd \"/bin\"", "sh -c \"touch made-by-path\"", "argdump.exe g"}, 1,
       "cd may change only into the batch file's own folder", {}},
      {"a tool that is a link to a program elsewhere is refused", {"linked.exe h", "argdump.exe i"}, 1,
       "\"linked.exe\" is a link to", {}, link("/usr/bin/touch", "linked.exe")},
      {"a link inside the folder runs", {"alias.exe j"}, 0, "", {"j"}, link("ArgDump.exe", "alias.exe")},
      {"a NUL refuses the whole file", {"argdump.exe k", QString("argdump.exe l") + QChar(0) + "m"}, 2,
       "divxmux.bat:3: the line holds a NUL or another control character", {}},
      {"another control character refuses the whole file", {"argdump.exe \x1b[2Jn"}, 2,
       "divxmux.bat:2: the line holds a NUL or another control character", {}},
      {"a CR inside quotes does not end the line and is echoed visibly", {"argdump.exe \"o\rp\" q"}, 0, "", {"o\rp q"}, {},
       "argdump.exe \"o\\rp\" q"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RunnerScene s;
    if (row.setup) row.setup(s);
    QStringList lines{QString("cd \"%1\"").arg(s.tmp)};
    lines << row.lines;
    const ProcessResult r = s.run(lines);
    EXPECT_EQ(r.exitCode, row.exitCode);
    EXPECT_TRUE(QString::fromUtf8(r.err).contains(row.message)) << r.err.toStdString();
    EXPECT_TRUE(QString::fromUtf8(r.out).contains(row.echoed)) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains('\x1b') || r.err.contains('\x1b')) << "control characters are shown as escapes";
    QStringList ran;
    for (const QStringList& call : s.calls()) ran << call.mid(1).join(' ');
    EXPECT_EQ(ran, row.ranWith);
    EXPECT_FALSE(QFileInfo::exists(QDir(s.tmp).filePath("made-by-path")));
  }
}

TEST(BatchRunner, AMissingBatchFileIsReported) {
  TempProgramFolder dir;
  const ProcessResult r = runProgram(toolPath("kestrava-batch"), {dir.file("divxmux.bat")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(QString::fromUtf8(r.err).contains("cannot read " + dir.file("divxmux.bat"))) << r.err.toStdString();
}

bool processEnded(qint64 pid) {
  QFile stat(QString("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray text = stat.readAll();
  const qsizetype close = text.lastIndexOf(')');
  return close > 0 && text.mid(close + 2, 1) == "Z";  // a zombie has ended, only not yet reaped
}

TEST(BatchRunner, EndingTheRunnerEndsTheProgramItRunsAndSaysBySignal) {
  for (int sig : {SIGTERM, SIGHUP, SIGKILL}) {
    const bool hardKill = sig == SIGKILL;
    SCOPED_TRACE(strsignal(sig));
    RunnerScene s;
    QProcess runner;
    runner.start(toolPath("kestrava-batch"), {s.writeBatch({QString("cd \"%1\"").arg(s.tmp), "argdump.exe --sleep",
                                                            "argdump.exe after"})});
    ASSERT_TRUE(runner.waitForStarted());
    qint64 child = 0;
    QElapsedTimer wait;
    wait.start();
    while (!child && wait.elapsed() < 30000) {
      QThread::msleep(50);
      const auto calls = s.calls();
      if (!calls.isEmpty()) child = calls[0][0].toLongLong();
    }
    ASSERT_GT(child, 0) << "the program never started";
    ::kill(pid_t(runner.processId()), sig);
    ASSERT_TRUE(runner.waitForFinished(30000));
    if (!hardKill) {
      // Ended by a signal it handles, it says which: 128 + the signal's number.
      EXPECT_EQ(runner.exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(runner.exitCode(), 128 + sig);
    }
    wait.restart();
    while (!processEnded(child) && wait.elapsed() < 30000) QThread::msleep(50);
    EXPECT_TRUE(processEnded(child));
    if (!processEnded(child)) ::kill(pid_t(child), SIGKILL);
    EXPECT_EQ(s.calls().size(), 1) << "no line runs after the runner was ended";
  }
}

}  // namespace
}  // namespace kestrava::test
