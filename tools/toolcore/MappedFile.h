#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace kestrava::tools {

// A whole input file mapped into memory, read-only. Reading a file of megabytes into fresh
// memory costs a page fault for every 4 KiB, which on some machines takes longer than
// muxing the whole stream; a mapping of the page cache costs almost nothing.
class MappedFile {
 public:
  // An input of the run (InputFile.h): a ToolError about `where` (the path when empty) when
  // the file cannot be read, is no regular file or is larger than `maxBytes`.
  static std::shared_ptr<const MappedFile> open(const QString& path, const QString& what, const QString& where,
                                                std::int64_t maxBytes);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const char* data() const { return data_; }
  qint64 size() const { return size_; }

 private:
  MappedFile() = default;
  const char* data_ = nullptr;
  qint64 size_ = 0;
};

}  // namespace kestrava::tools
