/*
 * Opens, checks and reads input files, and keeps a process-wide record of their identities so that
 * an output cannot overwrite one. The path check and the opening call share one set of tests,
 * which ends by recording the file. The guard works both ways: an input that turns out to be the
 * known output target is refused at once, while an output can ask whether its path is already
 * recorded. The target has to be announced before the inputs it is to be compared with are opened.
 */
#include "toolcore/InputFile.h"

#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "toolcore/ToolError.h"

namespace kestrava::tools {
namespace {

using Identity = std::pair<dev_t, ino_t>;

// Inputs are noted from the threads that read bitmaps, so the set is reached under a lock.
std::mutex gInputsLock;
// Callers hold gInputsLock for as long as they use the returned reference.
std::set<Identity>& inputs() {
  static std::set<Identity> set;
  return set;
}
void addInput(const Identity& id) {
  const std::lock_guard lock(gInputsLock);
  inputs().insert(id);
}

// These two are not covered by gInputsLock, so setting the target must not overlap with threads
// that open inputs.
std::optional<Identity> gTarget;
QString gTargetName;

// stat() follows symbolic links, so a link yields the identity of the file it leads to.
std::optional<struct stat> statOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
  return st;
}

QString kindOf(const struct stat& st) {
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISFIFO(st.st_mode)) return "a FIFO, not a regular file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device, not a regular file";
  if (S_ISSOCK(st.st_mode)) return "a socket, not a regular file";
  return "not a regular file";
}

QString megabytes(std::int64_t bytes) { return QString::number(bytes >> 20); }

// The checks every input passes, on the file as opened (or as stat() sees it).
void admit(const struct stat& st, const QString& what, const QString& about, std::int64_t maxBytes) {
  if (!S_ISREG(st.st_mode)) throw ToolError(about, QString("cannot read %1: it is %2").arg(what, kindOf(st)));
  // A negative bound, kNoSizeBound, turns the size test off; a file of exactly `maxBytes` passes.
  if (maxBytes >= 0 && st.st_size > maxBytes) {
    throw ToolError(about, QString("cannot read %1: it is larger than %2 MB, which no such file comes near")
                               .arg(what, megabytes(maxBytes)));
  }
  const Identity id{st.st_dev, st.st_ino};
  if (gTarget && *gTarget == id) {
    throw ToolError(about, QString("the output %1 would replace this input").arg(gTargetName), kExitCommandLine);
  }
  // Recorded only after the tests above, so a refused file does not count as an input.
  addInput(id);
}

}  // namespace

std::int64_t checkInput(const QString& path, const QString& what, const QString& where, std::int64_t maxBytes) {
  const QString about = where.isEmpty() ? path : where;
  const auto st = statOf(path);
  if (!st) throw ToolError(about, QString("cannot read %1 (%2)").arg(what, std::strerror(errno)));
  admit(*st, what, about, maxBytes);
  return st->st_size;
}

int openInput(const QString& path, const QString& what, const QString& where, std::int64_t maxBytes,
              std::int64_t* size) {
  const QString about = where.isEmpty() ? path : where;
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == EISDIR) throw ToolError(about, QString("cannot read %1: it is a folder").arg(what));
    throw ToolError(about, QString("cannot read %1 (%2)").arg(what, std::strerror(errno)));
  }
  struct stat st {};
  // The tests look at the open descriptor, so they hold for the file that will be read even if the
  // path is replaced meanwhile.
  if (::fstat(fd, &st) != 0) {
    // close() may change errno, so it is saved for the message.
    const int err = errno;
    ::close(fd);
    throw ToolError(about, QString("cannot read %1 (%2)").arg(what, std::strerror(err)));
  }
  // No object owns the descriptor yet, so a refusal has to close it before passing on.
  try {
    admit(st, what, about, maxBytes);
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (size) *size = st.st_size;
  return fd;
}

QByteArray readInputFile(const QString& path, const QString& what, const QString& where, std::int64_t maxBytes) {
  const QString about = where.isEmpty() ? path : where;
  std::int64_t size = 0;
  const int fd = openInput(path, what, where, maxBytes, &size);
  QByteArray bytes;
  bytes.resize(qsizetype(size));
  std::int64_t got = 0;
  while (got < size) {
    // read() may return less than asked, hence the loop; bytes added to the file after the size
    // was taken are not read.
    const ssize_t n = ::read(fd, bytes.data() + got, std::size_t(size - got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      throw ToolError(about, QString("cannot read %1 (%2)").arg(what, std::strerror(err)));
    }
    if (n == 0) break;  // the file shrank while it was read
    got += n;
  }
  ::close(fd);
  bytes.truncate(qsizetype(got));
  return bytes;
}

void noteInput(const QString& path) {
  if (path.isEmpty()) return;
  if (const auto st = statOf(path); st && S_ISREG(st->st_mode)) addInput({st->st_dev, st->st_ino});
}

bool sameFile(const QString& a, const QString& b) {
  const auto sa = statOf(a), sb = statOf(b);
  // Both must exist: two equal names of a missing file give false.
  return sa && sb && sa->st_dev == sb->st_dev && sa->st_ino == sb->st_ino;
}

bool isInput(const QString& path) {
  const auto st = statOf(path);
  if (!st) return false;
  const std::lock_guard lock(gInputsLock);
  return inputs().count({st->st_dev, st->st_ino}) > 0;
}

void watchOutputTarget(const QString& target) {
  gTargetName = target;
  // The old target is forgotten first; one that does not exist yet has no identity, and then no
  // input is refused on its account.
  gTarget.reset();
  if (const auto st = statOf(target)) gTarget = Identity{st->st_dev, st->st_ino};
}

}  // namespace kestrava::tools
