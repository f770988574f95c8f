#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace kestrava {
namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// "4 MB", "512 bytes": the bound as a person reads it.
QString sizeText(qint64 bytes) {
  if (bytes >= (1 << 20) && bytes % (1 << 20) == 0) return QStringLiteral("%1 MB").arg(bytes >> 20);
  return QStringLiteral("%1 bytes").arg(bytes);
}

// Why a file of this kind and size is not read; empty when it is read.
QString refusal(const struct stat& st, qint64 maxBytes) {
  if (S_ISDIR(st.st_mode)) return QStringLiteral("it is a folder");
  if (S_ISFIFO(st.st_mode)) return QStringLiteral("it is a FIFO, not a regular file");
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return QStringLiteral("it is a device, not a regular file");
  if (S_ISSOCK(st.st_mode)) return QStringLiteral("it is a socket, not a regular file");
  if (!S_ISREG(st.st_mode)) return QStringLiteral("it is not a regular file");
  if (st.st_size > maxBytes) return QStringLiteral("it is larger than %1").arg(sizeText(maxBytes));
  return QString();
}

RegularFileRead refused(const QString& problem) { return {std::nullopt, problem}; }

}  // namespace

RegularFileRead readRegularFile(const QString& path, qint64 maxBytes) {
  const QByteArray name = QFile::encodeName(path);
  struct stat st {};
  if (path.isEmpty() || ::stat(name.constData(), &st) != 0) {
    const int error = path.isEmpty() ? ENOENT : errno;
    return refused(error == ENOENT ? QStringLiteral("it does not exist") : systemReason(error));
  }
  if (QString problem = refusal(st, maxBytes); !problem.isEmpty()) return refused(problem);
  // Not blocking, so that a FIFO put at the name since the check cannot hold the open.
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return refused(systemReason(errno));
  QString problem;
  if (::fstat(fd, &st) != 0) problem = systemReason(errno);
  if (problem.isEmpty()) problem = refusal(st, maxBytes);
  QByteArray bytes;
  while (problem.isEmpty()) {
    char buffer[1 << 16];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) problem = systemReason(errno);
    if (got <= 0) break;
    bytes.append(buffer, got);
    // The file may have grown since it was measured.
    if (bytes.size() > maxBytes) problem = QStringLiteral("it is larger than %1").arg(sizeText(maxBytes));
  }
  ::close(fd);
  if (!problem.isEmpty()) return refused(problem);
  return {std::move(bytes), QString()};
}

}  // namespace kestrava
