/*
 * Takes a descriptor from openInput, maps the file and closes the descriptor at once, since a
 * mapping outlives it; the shared pointer keeps the bytes valid until its last holder lets go.
 */
#include "toolcore/MappedFile.h"

#include <cerrno>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

#include "toolcore/InputFile.h"
#include "toolcore/ToolError.h"

namespace kestrava::tools {

std::shared_ptr<const MappedFile> MappedFile::open(const QString& path, const QString& what, const QString& where,
                                                   std::int64_t maxBytes) {
  const QString about = where.isEmpty() ? path : where;
  std::int64_t size = 0;
  const int fd = openInput(path, what, where, maxBytes, &size);
  std::shared_ptr<MappedFile> file(new MappedFile);
  file->size_ = size;
  // mmap refuses a length of zero, so an empty file keeps a null data pointer with size 0.
  if (file->size_ > 0) {
    void* p = ::mmap(nullptr, std::size_t(file->size_), PROT_READ, MAP_PRIVATE, fd, 0);
    // Saved first, because close() may overwrite errno.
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
