/*
 * Joins folder and file names with a chosen separator and extracts a leading drive, which must be
 * an ASCII letter.
 */
#include "authoring/PathStyle.h"

namespace kestrava {

QString PathStyle::join(const QString& folder, const QString& name) const {
  if (folder.endsWith(separator)) return folder + name;
  return folder + separator + name;
}

QString driveOf(const QString& path) {
  if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter() && path[0].unicode() < 128) {
    return path.left(2);
  }
  return QString();
}

}  // namespace kestrava
