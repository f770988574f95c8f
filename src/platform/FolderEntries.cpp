/*
 * Lists the folder once and searches that list twice, first for the exact spelling, then for the
 * first entry that differs only in case.
 */
#include "platform/FolderEntries.h"

#include <QStringList>

namespace kestrava {

QString findEntryIgnoringCase(const QString& folder, const QString& name, QDir::Filters filters) {
  const QDir dir(folder);
  const QStringList entries = dir.entryList(filters, QDir::Name);
  if (entries.contains(name)) return dir.filePath(name);
  for (const QString& entry : entries) {
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
  }
  return QString();
}

}  // namespace kestrava
