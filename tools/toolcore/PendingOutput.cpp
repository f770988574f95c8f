#include "toolcore/PendingOutput.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/falloc.h>
#endif

#include "platform/PendingOutputName.h"
#include "toolcore/InputFile.h"
#include "toolcore/ToolError.h"

namespace kestrava::tools {
namespace {

// What the signal handler removes. Plain buffers: a handler may call unlink() and nothing
// that allocates.
char gTemp[4096];
volatile std::sig_atomic_t gArmed = 0;

void onSignal(int sig) {
  if (gArmed) ::unlink(gTemp);
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void arm(const QString& temp) {
  const QByteArray t = QFile::encodeName(temp);
  if (t.size() >= qsizetype(sizeof gTemp)) return;
  std::memcpy(gTemp, t.constData(), t.size() + 1);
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

}  // namespace

PendingOutput::PendingOutput(const QString& target) : target_(target) {
  if (target.isEmpty()) throw ToolError({}, "the output name is empty", kExitCommandLine);
  const QFileInfo info(target);
  if (info.isDir()) throw ToolError(target, "the output name is a folder");
  // Only a regular file is replaced: a FIFO or a device at the name is someone else's.
  if (info.exists() && !info.isFile()) throw ToolError(target, "the output name is not a regular file");
  if (isInput(target)) throw ToolError(target, "the output would replace an input of this run", kExitCommandLine);
  watchOutputTarget(target);
  QTemporaryFile file(pendingOutputTemplate(target));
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
  arm(temp_);
}

PendingOutput::~PendingOutput() {
  if (committed_) return;
  SignalBlock block;
  gArmed = 0;
  QFile::remove(temp_);
}

void PendingOutput::write(const std::vector<QByteArrayView>& pieces) {
  // The temporary file was made empty a moment ago. Opened to be cut to nothing again, ext4
  // takes a file for one rewritten in place: closing it would start writing it all to disk,
  // which nothing here waits for.
  const int fd = ::open(QFile::encodeName(temp_).constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  const auto fail = [this](int err) {
    throw ToolError(target_, QString("cannot write the output (%1)").arg(std::strerror(err)));
  };
  if (fd < 0) fail(errno);
  // Many pieces a call, as many as the system takes; a call that writes less goes on from
  // where it stopped.
  std::vector<iovec> all;
  all.reserve(pieces.size());
  for (const QByteArrayView& p : pieces) {
    if (!p.isEmpty()) all.push_back({const_cast<char*>(p.data()), std::size_t(p.size())});
  }
  const std::size_t most = std::size_t(std::max(1L, ::sysconf(_SC_IOV_MAX)));
  std::size_t next = 0;
  while (next < all.size()) {
    const std::size_t count = std::min(most, all.size() - next);
    const ssize_t n = ::writev(fd, all.data() + next, int(count));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : ENOSPC;
      ::close(fd);
      fail(err);
    }
    std::size_t left = std::size_t(n);
    while (left > 0 && left >= all[next].iov_len) left -= all[next++].iov_len;
    if (left > 0) {
      all[next].iov_base = static_cast<char*>(all[next].iov_base) + left;
      all[next].iov_len -= left;
    }
  }
  if (::close(fd) != 0) fail(errno);
}

void PendingOutput::reserve(std::int64_t bytes) {
  if (bytes <= 0) return;
  const int fd = ::open(QFile::encodeName(temp_).constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return;
#if defined(__linux__)
  // Past the end of the file, so its size stays what is written.
  reserved_ = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(bytes)) == 0;
#endif
  ::close(fd);
}

void PendingOutput::commit() {
  if (reserved_) {
    // The room set aside past the end goes back to the disk: cutting the file at its own
    // size keeps every byte and frees the blocks after them.
    const int fd = ::open(QFile::encodeName(temp_).constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || ::ftruncate(fd, st.st_size) != 0) {
      const int err = errno;
      if (fd >= 0) ::close(fd);
      throw ToolError(target_, QString("cannot finish the output (%1)").arg(std::strerror(err)));
    }
    ::close(fd);
    reserved_ = false;
  }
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
