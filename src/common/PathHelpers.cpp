/*
 * Splits, tests and joins paths by searching their text for separators and dots.
 */
#include "common/PathHelpers.h"

namespace kestrava {
namespace {
// A missing separator counts as -1, so the later one wins: "a/b\c" gives 3, and -1 means neither
// occurs.
qsizetype lastSeparator(const QString& path) {
  return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}
}  // namespace

QString GetFileNameOnly(const QString& path) {
  qsizetype p = lastSeparator(path);
  return p < 0 ? path : path.mid(p + 1);
}

QString GetPathOnly(const QString& path) {
  qsizetype p = lastSeparator(path);
  return p < 0 ? path : path.left(p);
}

QString RemoveExt(const QString& path) {
  qsizetype p = path.lastIndexOf(u'.');
  return p < 0 ? path : path.left(p);
}

bool isIdxPath(const QString& path) { return path.endsWith(QLatin1String(".idx"), Qt::CaseInsensitive); }

bool isAviPath(const QString& path) { return path.endsWith(QLatin1String(".avi"), Qt::CaseInsensitive); }

QString joinPath(const QString& folder, const QString& name) {
  // Without this an empty folder would turn a relative name into "/name", a path from the root.
  if (folder.isEmpty()) return name;
  if (folder.endsWith(u'/') || folder.endsWith(u'\\')) return folder + name;
  return folder + u'/' + name;
}

}  // namespace kestrava
