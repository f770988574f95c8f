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
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestSupport.h"
#include "ToolFixtures.h"

namespace kestrava::test {
namespace {

struct RunnerScene {
  TempProgramFolder dir;
  // The blank in the path makes every `cd` line in these tests depend on its quotes.
  QString tmp = dir.file("with blanks/tmp");
  QString record = dir.file("calls.txt");

  RunnerScene() {
    QDir().mkpath(tmp);
    const QString to = QDir(tmp).filePath("ArgDump.exe");
    // EXPECT rather than ASSERT: a fatal GoogleTest assertion returns from its function with a
    // value expression, which a constructor does not allow.
    EXPECT_TRUE(QFile::copy(argDumpPath(), to));
    qputenv("ARGDUMP_OUT", record.toLocal8Bit());
  }
  ~RunnerScene() { qunsetenv("ARGDUMP_OUT"); }

  QString writeBatch(const QStringList& lines) const {
    // The log and the pause mark are looked for as divxmux.log and divxmux.pause in the same
    // folder, so these names change together.
    const QString path = QDir(tmp).filePath("divxmux.bat");
    writeFile(path, (lines.join("\r\n") + "\r\n").toUtf8());
    return path;
  }
  QString log() const { return QDir(tmp).filePath("divxmux.log"); }
  ProcessResult run(const QStringList& lines) const {
    // The last argument is the folder the runner starts in, outside `tmp`. That is why the batches
    // begin with a `cd`.
    return runProgram(toolPath("kestrava-batch"), {writeBatch(lines)}, dir.path());
  }
  // One entry per call of the stand-in: its folder, then its arguments.
  QList<QStringList> calls() const {
    // The record has one text line per call with 0x1F between the fields, so arguments keep their
    // blanks, and empty arguments survive the split. The first field is a folder, but for a call
    // with --sleep it is read as a process id.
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
  // The blank line and the drive line must pass without an error or a call. The program's name is
  // written in two other cases than the copied ArgDump.exe, and both must find it.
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
  // Fatal, because the checks below index both calls.
  ASSERT_EQ(calls.size(), 2);
  // Both sides are made canonical, so a temporary folder reached through a link still compares
  // equal.
  const QString here = QFileInfo(s.tmp).canonicalFilePath();
  EXPECT_EQ(QFileInfo(calls[0][0]).canonicalFilePath(), here);
  // Text in parentheses stays one argument with its parentheses, blanks and semicolon, while
  // quotes are taken off. `#1` starts no comment.
  EXPECT_EQ(calls[0].mid(1), (QStringList{"-v", "(Video)", "/my films/a b.avi", "-a", "#1", "(Audio 1)",
                                          "/my films/a b.avi", "-s", "(Subtitle - en;02)", "aXsub0.xsub", "-o",
                                          "/my films/a b.divx"}));
  // Quotes may open and close inside an argument: a"b c"d becomes `ab cd`, and a bare "" becomes
  // an empty argument.
  EXPECT_EQ(calls[1].mid(1),
            (QStringList{"x&y|z", "<in", ">out", "^caret", "%PATH%", "!var!", "ab cd", "", ";rm"}));
  EXPECT_FALSE(QFileInfo::exists(QDir(s.tmp).filePath("out"))) << "> must not redirect";
  // Each command is echoed after the folder it runs in; pause without a terminal goes on.
  const QString out = QString::fromUtf8(r.out);
  // The `cd` is echoed before it takes effect, so its prompt still shows the start folder; the
  // pause after it shows `tmp`.
  EXPECT_TRUE(out.contains(QString("%1>cd \"%2\"").arg(s.dir.path(), s.tmp))) << out.toStdString();
  EXPECT_TRUE(out.contains(s.tmp + ">pause")) << out.toStdString();
}

TEST(BatchRunner, LinesThatCannotRunAreReportedAndNothingElseIsRun) {
  struct Row {
    const char* name;
    QStringList lines;
    int exitCode;
    // An empty text is found in any output, so "" here leaves stderr and the log unchecked for a
    // complaint.
    const char* message;
    QStringList ranWith;  // arguments of the stand-in's calls, joined by blanks
    std::function<void(const RunnerScene&)> setup = {};
    QString echoed = {};  // printed on the console
  };
  const QString missing = "/no/such/folder";
  auto link = [](const QString& target, const QString& name) {
    // Captured by value, since the inner function outlives the parameters. A relative target such
    // as ArgDump.exe is resolved from the link's own folder, which keeps that link inside `tmp`.
    return [=](const RunnerScene& s) { ASSERT_TRUE(QFile::link(target, QDir(s.tmp).filePath(name))); };
  };
  // A program of the batch's folder that kills itself with the signal.
  auto killedBy = [](const QString& name, int sig) {
    return [=](const RunnerScene& s) {
      const QString path = QDir(s.tmp).filePath(name);
      // `$$` is the shell's own process id. `exit 0` is reached only if the signal did not end the
      // script, and the row then fails because 0 is not 128 plus the signal.
      writeFile(path, QString("#!/bin/sh\nkill -%1 $$\nexit 0\n").arg(sig).toUtf8());
      QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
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
      // Killed, it did not finish its work: the batch fails as a shell says so, 128 and the
      // signal's number, and nothing after it runs.
      {"a program killed outright fails the batch", {"die.exe", "argdump.exe after"}, 128 + SIGKILL,
       "die.exe was ended by signal 9", {}, killedBy("die.exe", SIGKILL)},
      {"a program ended by SIGTERM fails the batch", {"argdump.exe before", "end.exe", "argdump.exe after"},
       128 + SIGTERM, "end.exe was ended by signal 15", {"before"}, killedBy("end.exe", SIGTERM)},
      {"a CR inside quotes does not end the line and is echoed visibly", {"argdump.exe \"o\rp\" q"}, 0, "", {"o\rp q"}, {},
       "argdump.exe \"o\\rp\" q"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new scene per row, so no calls, links or log carry over from the row before.
    RunnerScene s;
    // Runs after the scene has made `tmp` and before the batch starts, as the links and scripts
    // must lie there by then.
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
    // The whole list is compared, so an extra call fails as well as a missing one. For a refused
    // file it is empty even though a good line stands before the bad one.
    EXPECT_EQ(ran, row.ranWith);
    // `touch` would have made this file in the current folder, so its absence shows that no
    // outside program ran.
    EXPECT_FALSE(QFileInfo::exists(QDir(s.tmp).filePath("made-by-path")));
    // Its complaint is in the log too, for the program to show; the echoes are not.
    const QString log = QString::fromUtf8(readBytes(s.log()));
    EXPECT_TRUE(log.contains(row.message)) << log.toStdString();
    // Every batch here starts with a `cd`, whose echo holds this text, so it would show up if
    // echoes were logged.
    EXPECT_FALSE(log.contains(">cd ")) << log.toStdString();
  }
}

// What the programs print still reaches the console as it comes, and their last lines stay
// in the log beside the batch file for the program, which may not see that console.
TEST(BatchRunner, WhatTheProgramsPrintGoesOnAndIntoTheLog) {
  RunnerScene s;
  const QString tool = QDir(s.tmp).filePath("talk.exe");
  // Prints 253 lines: one on stdout, warnings 0 to 249, the reason, and a last one without a line
  // end.
  writeFile(tool,
            "#!/bin/sh\n"
            "echo 'on stdout'\n"
            "i=0; while [ $i -lt 250 ]; do echo \"talk.exe: warning: entry $i: left out\" >&2; i=$((i+1)); done\n"
            "printf 'talk.exe: in.txt: the reason \\033[2J\\r\\n' >&2\n"
            "printf 'no line end' >&2\n"
            "exit 3\n");
  QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // Nothing of this may remain: the line count below has no room for it.
  writeFile(s.log(), "an earlier run's log\n");
  const ProcessResult r = s.run({QString("cd \"%1\"").arg(s.tmp), "talk.exe"});
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_TRUE(r.out.contains("on stdout\n")) << r.out.toStdString();
  EXPECT_TRUE(r.err.contains("talk.exe: warning: entry 249: left out\n")) << r.err.toStdString();
  EXPECT_TRUE(r.err.endsWith("no line end")) << r.err.toStdString();
  const QStringList log = QString::fromUtf8(readBytes(s.log())).split('\n', Qt::SkipEmptyParts);
  // The log keeps the last 200 of the 253 lines under one line that counts the rest. The 53 left
  // out are the stdout line and warnings 0 to 51, so the first one kept is entry 52.
  ASSERT_EQ(log.size(), 201) << log.join('\n').toStdString();
  EXPECT_EQ(log[0], "kestrava-batch: 53 earlier lines are left out of this log, 52 of them warnings");
  EXPECT_EQ(log[1], "talk.exe: warning: entry 52: left out");
  // Entry 249 stands at index 198, with the two closing lines after it. The escape byte, written
  // \033 in the script, is logged as visible text, and the CR before the line end is dropped.
  EXPECT_EQ(log.mid(198), (QStringList{"talk.exe: warning: entry 249: left out",
                                       "talk.exe: in.txt: the reason \\x1b[2J", "no line end"}));
}

// An earlier run's log is gone as the runner starts, before any line runs: a batch whose lines
// say nothing leaves an empty log, not the earlier reasons.
TEST(BatchRunner, AnEarlierLogIsEmptiedAtTheStart) {
  RunnerScene s;
  writeFile(s.log(), "DivXMux.exe: an earlier run's reason\n");
  const ProcessResult r = s.run({QString("cd \"%1\"").arg(s.tmp), "pause"});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  // Tells a log that was emptied from one that was removed.
  EXPECT_TRUE(QFileInfo::exists(s.log()));
  EXPECT_EQ(readBytes(s.log()), "");
}

// While the runner waits at a pause, its mark says so and names the console's window; a key
// ends the wait and takes the mark away.
TEST(BatchRunner, APauseOnATerminalLeavesItsMarkWhileItWaits) {
  RunnerScene s;
  const QString batch = s.writeBatch({QString("cd \"%1\"").arg(s.tmp), "pause"});
  const QString mark = QDir(s.tmp).filePath("divxmux.pause");
  // Converted before the fork, so the child has nothing left to do but exec.
  const QByteArray program = toolPath("kestrava-batch").toLocal8Bit(), file = batch.toLocal8Bit();
  // xterm tells the program it runs its window's id so.
  qputenv("WINDOWID", "4194317");
  int terminal = -1;
  // The child gets the new terminal as its stdin, stdout and stderr, so its pause really waits for
  // a key. It inherits WINDOWID as set above; unsetting it afterwards changes only this process.
  const pid_t runner = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (runner == 0) {
    ::execl(program.constData(), program.constData(), file.constData(), nullptr);
    ::_exit(127);
  }
  qunsetenv("WINDOWID");
  ASSERT_GT(runner, 0);
  // The console's output is read as it comes, so the runner never blocks on a full terminal.
  QByteArray shown;
  // Takes what is there now and returns after about a millisecond of silence, or when the read
  // fails because the other end has closed.
  auto readTerminal = [&] {
    char buffer[256];
    while (true) {
      pollfd p{terminal, POLLIN, 0};
      if (::poll(&p, 1, 0) <= 0) return;
      const ssize_t n = ::read(terminal, buffer, sizeof buffer);
      if (n <= 0) return;
      shown.append(buffer, n);
    }
  };
  QElapsedTimer wait;
  wait.start();
  while (!QFileInfo::exists(mark) && wait.elapsed() < 30000) {
    readTerminal();
    QThread::msleep(20);
  }
  // The runner is killed, reaped and its terminal closed before FAIL leaves the test; otherwise it
  // could stay behind waiting for a key.
  if (!QFileInfo::exists(mark)) {
    ::kill(runner, SIGKILL);
    ::waitpid(runner, nullptr, 0);
    ::close(terminal);
    FAIL() << "no pause mark; the console shows: " << shown.toStdString();
  }
  EXPECT_EQ(readBytes(mark).trimmed(), "4194317");
  readTerminal();
  EXPECT_TRUE(shown.contains("Press any key to continue")) << shown.toStdString();
  // One byte with no line end: the runner must read single keys, since a terminal in line mode
  // would hold this back until Enter.
  ASSERT_EQ(::write(terminal, "x", 1), 1);
  int status = 0;
  while (::waitpid(runner, &status, WNOHANG) == 0 && wait.elapsed() < 60000) {
    readTerminal();
    QThread::msleep(20);
  }
  ::close(terminal);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_FALSE(QFileInfo::exists(mark));
}

// The file is never written. The exit code is 2, as for a batch refused as a whole.
TEST(BatchRunner, AMissingBatchFileIsReported) {
  TempProgramFolder dir;
  const ProcessResult r = runProgram(toolPath("kestrava-batch"), {dir.file("divxmux.bat")});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(QString::fromUtf8(r.err).contains("cannot read " + dir.file("divxmux.bat"))) << r.err.toStdString();
}

// The stat text reads like "812 (ArgDump.exe) Z 1": the state letter stands two places after the
// bracket that closes the name. The last bracket is searched for because the name may hold
// brackets and blanks itself. No such file means the process is gone.
bool processEnded(qint64 pid) {
  QFile stat(QString("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return true;
  const QByteArray text = stat.readAll();
  const qsizetype close = text.lastIndexOf(')');
  return close > 0 && text.mid(close + 2, 1) == "Z";  // a zombie has ended, only not yet reaped
}

TEST(BatchRunner, EndingTheRunnerEndsTheProgramItRunsAndSaysBySignal) {
  for (int sig : {SIGTERM, SIGHUP, SIGKILL}) {
    // SIGKILL cannot be handled, so the runner gets no chance to stop its program or choose an
    // exit code. The program must end all the same.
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
    // Must hold before the clean-up below, because kill with process id 0 would signal the test's
    // own process group.
    ASSERT_GT(child, 0) << "the program never started";
    ::kill(pid_t(runner.processId()), sig);
    ASSERT_TRUE(runner.waitForFinished(30000));
    if (!hardKill) {
      // Ended by a signal it handles, it says which: 128 + the signal's number.
      EXPECT_EQ(runner.exitStatus(), QProcess::NormalExit);
      // For example 143 for SIGTERM (15) and 129 for SIGHUP (1).
      EXPECT_EQ(runner.exitCode(), 128 + sig);
    }
    wait.restart();
    while (!processEnded(child) && wait.elapsed() < 30000) QThread::msleep(50);
    EXPECT_TRUE(processEnded(child));
    // Keeps a program that survived from sleeping on after the test.
    if (!processEnded(child)) ::kill(pid_t(child), SIGKILL);
    // The one call is the sleeping one; `argdump.exe after` would have made a second.
    EXPECT_EQ(s.calls().size(), 1) << "no line runs after the runner was ended";
  }
}

}  // namespace
}  // namespace kestrava::test
