#include "authoring/BatchList.h"

#include <QDir>
#include <algorithm>

#include "common/PathHelpers.h"
#include "common/SortArray.h"

namespace kestrava {

bool BatchList::listed(const QString& path, const FileStamp& stamp) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const BatchEntry& e) {
    return stamp.exists ? stamp.sameFile(e.stamp) : (!e.stamp.exists && e.path == path);
  });
}

bool BatchList::add(const QString& path) {
  const FileStamp stamp = stampOf(path);
  if (listed(path, stamp)) return false;
  entries_.push_back({path, stamp});
  return true;
}

int BatchList::addFolder(const QString& folder) {
  int added = 0;
  for (const QString& path : aviFilesIn(folder)) {
    if (add(path)) ++added;
  }
  return added;
}

void BatchList::removeRows(std::vector<int> rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  // From the last to the first, so the rows still to go keep their numbers.
  for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
    if (*r >= 0 && *r < count()) entries_.erase(entries_.begin() + *r);
  }
}

QStringList BatchList::paths() const {
  QStringList list;
  for (const BatchEntry& e : entries_) list << e.path;
  return list;
}

QStringList aviFilesIn(const QString& folder) {
  QStringList names{QString()};  // SortArray leaves the first slot alone
  for (const QString& name : QDir(folder).entryList(QDir::Files)) {
    // A FIFO or a device may carry the name too; only a film that can be read is taken.
    if (isAviPath(name) && stampOf(joinPath(folder, name)).exists) names << name;
  }
  SortArray(names);
  names.removeFirst();
  QStringList paths;
  for (const QString& name : names) paths << joinPath(folder, name);
  return paths;
}

}  // namespace kestrava
