#include "toolcore/MappedFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "toolcore/ToolError.h"

namespace kestrava::tools {

std::shared_ptr<const MappedFile> MappedFile::open(const QString& path, const QString& what, const QString& where) {
  const QString about = where.isEmpty() ? path : where;
  if (QFileInfo(path).isDir()) throw ToolError(about, QString("cannot read %1: it is a folder").arg(what));
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw ToolError(about, QString("cannot read %1 (%2)").arg(what, std::strerror(errno)));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    throw ToolError(about, QString("cannot read %1 (%2)").arg(what, std::strerror(err)));
  }
  std::shared_ptr<MappedFile> file(new MappedFile);
  file->size_ = st.st_size;
  if (file->size_ > 0) {
    void* p = ::mmap(nullptr, std::size_t(file->size_), PROT_READ, MAP_PRIVATE, fd, 0);
    const int err = errno;
    ::close(fd);
    if (p == MAP_FAILED) throw ToolError(about, QString("cannot read %1 (%2)").arg(what, std::strerror(err)));
    file->data_ = static_cast<const char*>(p);
  } else {
    ::close(fd);
  }
  return file;
}

MappedFile::~MappedFile() {
  if (data_) ::munmap(const_cast<char*>(data_), std::size_t(size_));
}

}  // namespace kestrava::tools
