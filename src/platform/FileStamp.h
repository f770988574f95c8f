#pragma once

#include <QString>
#include <ctime>
#include <sys/types.h>

namespace kestrava {

// What a regular file is and how it stood when it was looked at. Its identity (device and
// inode) names the file whatever path reaches it: a second name, a link or "../x" is the same
// file. The time and size tell a file rewritten since from the one seen: our tools write a new
// file and rename it over the old one, so an output made since has a new identity or time.
struct FileStamp {
  bool exists = false;  // a regular file (links followed); false for anything else
  dev_t device = 0;
  ino_t inode = 0;
  timespec modified{};
  off_t size = 0;

  // Both name one existing regular file.
  bool sameFile(const FileStamp& other) const {
    return exists && other.exists && device == other.device && inode == other.inode;
  }
  friend bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec;
  }
};

// The stamp of the regular file at `path` (links followed); one that does not exist, or is a
// folder, FIFO or device, has `exists` false.
FileStamp stampOf(const QString& path);

}  // namespace kestrava
