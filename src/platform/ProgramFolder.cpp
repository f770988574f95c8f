/*
 * Picks the folder anew on each call: the override if one is set, else the executable's folder,
 * else, without a QCoreApplication, the current directory.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace kestrava {
namespace {
QString& overrideFolder() {
  static QString folder;
  return folder;
}
}  // namespace

QString programFolder() {
  if (!overrideFolder().isEmpty()) return overrideFolder();
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

void setProgramFolder(const QString& folder) {
  // An empty folder clears the override.
  overrideFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

}  // namespace kestrava
