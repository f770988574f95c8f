#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "platform/FileStamp.h"

namespace kestrava {

// One film of a batch conversion: its path as listed and the file as it stood then.
struct BatchEntry {
  QString path;
  FileStamp stamp;
};

// The films of a batch conversion in the order they were added. The same film is never
// listed twice: entries are told apart by file identity, so a second path to a listed film
// (a link, another spelling of its folder) adds nothing, while two films whose names differ
// only in case are two films. A path that names no regular file is told apart by its text.
class BatchList {
 public:
  // Appends `path` unless the same film is listed; true when it was added.
  bool add(const QString& path);
  // Appends every ".avi" film of `folder` that is not listed yet (see aviFilesIn); the number
  // added.
  int addFolder(const QString& folder);
  // Removes the entries at `rows` (any order, repeats ignored); the others keep their order.
  void removeRows(std::vector<int> rows);
  void clear() { entries_.clear(); }

  const std::vector<BatchEntry>& entries() const { return entries_; }
  int count() const { return int(entries_.size()); }
  QStringList paths() const;

 private:
  bool listed(const QString& path, const FileStamp& stamp) const;

  std::vector<BatchEntry> entries_;
};

// The films of `folder`: its regular files (links followed, hidden ones left out) whose names
// end in ".avi" in any case, as full paths joined with "/", sorted by name as the subtitle files
// of a film are.
QStringList aviFilesIn(const QString& folder);

}  // namespace kestrava
