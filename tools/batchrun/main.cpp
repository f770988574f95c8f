// kestrava-batch divxmux.bat
//
// Runs the batch file the program writes, on Linux, without a shell: each line is echoed
// ("<folder>><line>"), carried out and awaited before the next. tools/README.md has the rules.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include "batchrun/BatchLine.h"
#include "platform/BatchLog.h"
#include "platform/TextFile.h"
#include "toolcore/VisibleText.h"

using kestrava::tools::BatchLine;
using kestrava::tools::visibleText;

namespace {

volatile std::sig_atomic_t gStopSignal = 0;
volatile pid_t gChild = 0;

void onStop(int sig) {
  gStopSignal = sig;
  if (gChild > 0) ::kill(gChild, SIGTERM);
}

void installStopHandlers() {
  struct sigaction sa {};
  sa.sa_handler = onStop;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a pause waiting for a key must wake up
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
}

// Everything printed shows control characters as escapes: a folder or a line must not be
// able to move the cursor or rewrite what the console shows.
void say(const QString& text) {
  std::fputs((visibleText(text) + '\n').toLocal8Bit().constData(), stdout);
  std::fflush(stdout);
}

// The log beside the batch file: the program reads what went to a console it cannot see.
std::optional<kestrava::BatchLogWriter> gLog;

void complain(const QString& text) {
  std::fflush(stdout);
  const QString line = "kestrava-batch: " + visibleText(text);
  std::fputs((line + '\n').toLocal8Bit().constData(), stderr);
  std::fflush(stderr);
  if (gLog) {
    gLog->add(line);
    gLog->save();
  }
}

// Passes what a program prints on to the runner's own output as it comes, and its lines,
// decoded and with control characters shown as escapes, into the log.
class OutputCopy {
 public:
  explicit OutputCopy(std::FILE* to) : to_(to) {}
  void take(const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to_);
    std::fflush(to_);
    for (const char c : bytes) {
      if (c == '\n') {
        endLine();
      } else if (pending_.size() < kLineBytes) {
        // A line without end is kept no longer than the log keeps a line.
        pending_ += c;
      }
    }
  }
  // The last line, when the program ended without its line end.
  void finish() {
    if (!pending_.isEmpty()) endLine();
  }

 private:
  static constexpr qsizetype kLineBytes = 4 * kestrava::kBatchLogLineChars;
  void endLine() {
    if (pending_.endsWith('\r')) pending_.chop(1);
    if (gLog) gLog->add(visibleText(kestrava::decodeText(pending_)));
    pending_.clear();
  }
  std::FILE* to_;
  QByteArray pending_;
};

// The program's batch file is a few lines; a megabyte is far more than it ever holds.
constexpr qint64 kMaxBatchFile = 1 << 20;

// Reads the batch file: a regular file (a FIFO would block, a device might never end) within
// the bound. nullopt, with the message said, otherwise.
std::optional<QByteArray> readBatchFile(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    complain(QString("cannot read %1 (%2)").arg(path, std::strerror(errno)));
    return std::nullopt;
  }
  QFile file;
  struct stat st {};
  QString problem;
  if (::fstat(fd, &st) != 0) problem = std::strerror(errno);
  else if (!S_ISREG(st.st_mode)) problem = "it is not a regular file";
  else if (st.st_size > kMaxBatchFile) problem = "it is larger than 1 MB, far more than a batch file holds";
  else if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) problem = file.errorString();
  if (!problem.isEmpty()) {
    if (!file.isOpen()) ::close(fd);
    complain(QString("cannot read %1 (%2)").arg(path, problem));
    return std::nullopt;
  }
  QByteArray bytes = file.read(kMaxBatchFile + 1);
  if (file.error() != QFileDevice::NoError) {
    complain(QString("cannot read %1 (%2)").arg(path, file.errorString()));
    return std::nullopt;
  }
  return bytes;
}

// The batch file being run.
QString gBatchPath;

// "pause" waits for one key, as cmd.exe does, but only when someone can press one. Meanwhile
// the pause mark tells the program that a key is awaited, and in which console (xterm gives
// the program it runs its window's id).
void pause() {
  if (!::isatty(STDIN_FILENO)) return;
  std::fputs("Press any key to continue . . . ", stdout);
  std::fflush(stdout);
  const QString mark = kestrava::batchPausePath(gBatchPath);
  kestrava::writePauseMark(mark, qEnvironmentVariable("WINDOWID").toULongLong());
  termios old {};
  const bool raw = ::tcgetattr(STDIN_FILENO, &old) == 0;
  if (raw) {
    termios t = old;
    t.c_lflag &= ~tcflag_t(ICANON | ECHO);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &t);
  }
  char key = 0;
  while (!gStopSignal && ::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
  }
  if (raw) ::tcsetattr(STDIN_FILENO, TCSANOW, &old);
  QFile::remove(mark);
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

// The batch file's own folder, resolved: the program's batch file stages its tools there and
// changes into it, and nothing it runs lives anywhere else.
QString gBatchFolder;

// The file of that name in the batch file's folder, compared without regard to case, as the
// program's batch file names its tools ("divxmux.exe" for the staged "DivXMux.exe").
QString findProgram(const QString& name) {
  const QDir here(gBatchFolder);
  if (QFileInfo(here.filePath(name)).isFile()) return here.absoluteFilePath(name);
  const QStringList entries = here.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& entry : entries) {
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return here.absoluteFilePath(entry);
  }
  return {};
}

// Runs one program and waits for it; its exit code, or -1 when it could not run.
int runProgram(const QStringList& words) {
  const QString& name = words.first();
  if (name.contains('/')) {
    complain(QString("\"%1\": programs are run only from the batch file's folder %2").arg(name, gBatchFolder));
    return -1;
  }
  const QString program = findProgram(name);
  if (program.isEmpty()) {
    complain(QString("\"%1\" is not a program in %2").arg(name, gBatchFolder));
    return -1;
  }
  // A link in that folder must not lead to a program elsewhere.
  const QFileInfo target(QFileInfo(program).canonicalFilePath());
  if (target.absolutePath() != gBatchFolder) {
    complain(QString("\"%1\" is a link to %2, outside the batch file's folder; it is not run")
                 .arg(name, target.absoluteFilePath()));
    return -1;
  }
  QProcess process;
  process.setProgram(program);
  process.setArguments(words.mid(1));
  process.setInputChannelMode(QProcess::ForwardedInputChannel);
  OutputCopy out(stdout);
  OutputCopy err(stderr);
  QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] { out.take(process.readAllStandardOutput()); });
  QObject::connect(&process, &QProcess::readyReadStandardError, [&] { err.take(process.readAllStandardError()); });
#ifdef __linux__
  // Should the runner itself be killed outright, its child goes with it.
  process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
  process.start();
  if (!process.waitForStarted(-1)) {
    complain(QString("cannot start %1 (%2)").arg(program, process.errorString()));
    return -1;
  }
  gChild = pid_t(process.processId());
  if (gStopSignal) ::kill(gChild, SIGTERM);
  process.waitForFinished(-1);
  gChild = 0;
  out.take(process.readAllStandardOutput());
  err.take(process.readAllStandardError());
  out.finish();
  err.finish();
  if (gLog) gLog->save();
  if (process.exitStatus() != QProcess::NormalExit) {
    // Killed by a signal, the program did not finish its work, and what it said may not say
    // so. The batch fails as a shell would say it: 128 and the signal's number, which
    // QProcess gives as the exit code of a program that crashed.
    const int sig = process.exitCode();
    if (!gStopSignal) complain(QString("%1 was ended by signal %2 (%3)").arg(name).arg(sig).arg(strsignal(sig)));
    return 128 + sig;
  }
  return process.exitCode();
}

int run(const QString& batchPath) {
  gBatchPath = QFileInfo(batchPath).absoluteFilePath();
  gLog.emplace(kestrava::batchLogPath(batchPath));
  // A log of an earlier run must not pass for this one's.
  gLog->save();
  const std::optional<QByteArray> bytes = readBatchFile(batchPath);
  if (!bytes) return 2;
  const QString text = kestrava::decodeText(*bytes);
  // Refused whole, before any line runs: a NUL or another control character means this is
  // not the program's batch file.
  if (const int bad = kestrava::tools::firstNonTextLine(text)) {
    complain(QString("%1:%2: the line holds a NUL or another control character; this is not a batch file, and nothing "
                     "of it is run")
                 .arg(batchPath)
                 .arg(bad));
    return 2;
  }
  gBatchFolder = QFileInfo(QFileInfo(batchPath).absolutePath()).canonicalFilePath();
  const QStringList lines = kestrava::tools::splitBatchLines(text);
  // The first line that fails ends the batch: each step feeds the next (bmptoxsub.exe makes the
  // stream DivXMux.exe reads), so what would run after it could only fail again and bury the
  // first reason under its own. A pause still waits for its key, so that a console shown to the
  // user keeps the reason on screen.
  std::optional<int> failed;
  for (const QString& text : lines) {
    if (gStopSignal) break;
    const BatchLine line = kestrava::tools::parseBatchLine(text);
    if (line.kind == BatchLine::Kind::Nothing) continue;
    if (failed && line.kind != BatchLine::Kind::Pause) continue;
    say(QDir::toNativeSeparators(QDir::currentPath()) + '>' + text.trimmed());
    switch (line.kind) {
      case BatchLine::Kind::Nothing:
        break;
      case BatchLine::Kind::ChangeFolder:
        if (line.words.size() != 1) {
          complain("cd takes one folder; the rest of the batch file is not run");
          failed = 1;
        } else if (const QFileInfo folder(line.words.first());
                   folder.isDir() && folder.canonicalFilePath() != gBatchFolder) {
          // The program's batch file only ever changes into its own folder.
          complain(QString("cd may change only into the batch file's own folder %1, not %2; the rest of the batch "
                           "file is not run")
                       .arg(gBatchFolder, line.words.first()));
          failed = 1;
        } else if (!QDir::setCurrent(line.words.first())) {
          // Every later line names its programs and files relative to that folder.
          complain(QString("cannot change to the folder %1; the rest of the batch file is not run")
                       .arg(line.words.first()));
          failed = 1;
        }
        break;
      case BatchLine::Kind::Pause:
        pause();
        break;
      case BatchLine::Kind::Run: {
        // The program has said why it failed, and its line is the last the console shows.
        if (const int code = runProgram(line.words); code != 0) failed = code < 0 ? 1 : code;
        break;
      }
    }
  }
  if (gStopSignal) return 128 + gStopSignal;
  return failed.value_or(0);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  installStopHandlers();
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 2) {
    complain("usage: kestrava-batch divxmux.bat");
    return 2;
  }
  return run(args[1]);
}
