#include "toolcore/PendingOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "toolcore/InputFile.h"
#include "toolcore/ToolError.h"

namespace kestrava::tools {
namespace {

// What the signal handler removes. Plain buffers: a handler may call unlink() and nothing
// that allocates.
char gTemp[4096];
char gTarget[4096];
volatile std::sig_atomic_t gArmed = 0;

void onSignal(int sig) {
  if (gArmed) {
    ::unlink(gTemp);
    if (!outputTargetIsInput()) ::unlink(gTarget);
  }
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void arm(const QString& temp, const QString& target) {
  const QByteArray t = QFile::encodeName(temp);
  const QByteArray g = QFile::encodeName(target);
  if (t.size() >= qsizetype(sizeof gTemp) || g.size() >= qsizetype(sizeof gTarget)) return;
  std::memcpy(gTemp, t.constData(), t.size() + 1);
  std::memcpy(gTarget, g.constData(), g.size() + 1);
  gArmed = 1;
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, onSignal);
}

class SignalBlock {
 public:
  SignalBlock() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, sig);
    sigprocmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalBlock() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

void removeStaleTarget(const QString& target) {
  if (outputTargetIsInput() || isInput(target)) return;
  const QFileInfo info(target);
  if (info.isFile() || info.isSymLink()) QFile::remove(target);
}

}  // namespace

PendingOutput::PendingOutput(const QString& target) : target_(target) {
  if (target.isEmpty()) throw ToolError({}, "the output name is empty", kExitCommandLine);
  const QFileInfo info(target);
  if (info.isDir()) throw ToolError(target, "the output name is a folder");
  // Only a regular file is replaced: a FIFO or a device at the name is someone else's.
  if (info.exists() && !info.isFile()) throw ToolError(target, "the output name is not a regular file");
  if (isInput(target)) throw ToolError(target, "the output would replace an input of this run", kExitCommandLine);
  watchOutputTarget(target);
  QTemporaryFile file(QDir(info.absolutePath()).filePath("." + info.fileName() + ".XXXXXX.part"));
  file.setAutoRemove(false);
  if (!file.open()) {
    throw ToolError(target, QString("cannot write the output here (%1)").arg(file.errorString()));
  }
  temp_ = file.fileName();
  file.close();
  // A temporary file is private to its owner; the finished output gets a file's usual mode.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(QFile::encodeName(temp_).constData(), 0666 & ~mask);
  SignalBlock block;
  arm(temp_, QFileInfo(target).absoluteFilePath());
}

PendingOutput::~PendingOutput() {
  if (committed_) return;
  SignalBlock block;
  gArmed = 0;
  QFile::remove(temp_);
  removeStaleTarget(target_);
}

void PendingOutput::write(const QByteArray& bytes) {
  QFile file(temp_);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
      !file.flush()) {
    throw ToolError(target_, QString("cannot write the output (%1)").arg(file.errorString()));
  }
  file.close();
  if (file.error() != QFileDevice::NoError) {
    throw ToolError(target_, QString("cannot write the output (%1)").arg(file.errorString()));
  }
}

void PendingOutput::commit() {
  SignalBlock block;
  if (isInput(target_)) throw ToolError(target_, "the output would replace an input of this run", kExitCommandLine);
  // rename() replaces an existing target in one step; QFile::rename would refuse it.
  if (std::rename(QFile::encodeName(temp_).constData(), QFile::encodeName(target_).constData()) != 0) {
    throw ToolError(target_, QString("cannot put the output in place (%1)").arg(std::strerror(errno)));
  }
  gArmed = 0;
  committed_ = true;
}

}  // namespace kestrava::tools
