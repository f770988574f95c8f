/*
 * Resolves the program folder afresh on each call: the folder last set, else the executable's,
 * else the current directory.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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

QString runningProgramName() {
  if (!QCoreApplication::instance()) return QString::fromUtf8(kExeName);
  // Only the last suffix goes: "a.b.exe" gives "a.b".
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void setProgramFolder(const QString& folder) {
  // An empty folder clears the override, so programFolder() falls back again.
  overrideFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

}  // namespace kestrava
