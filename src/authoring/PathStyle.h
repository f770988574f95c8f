#pragma once

#include <QChar>
#include <QString>

namespace kestrava {

// How the linker and batch writers spell paths: the separator, and whether a path may start
// with a drive ("C:"). The program writes the native style; tests use the Windows style to
// check the writers against the Windows examples byte for byte.
struct PathStyle {
  QChar separator = QLatin1Char('/');

  static PathStyle native() { return PathStyle{QLatin1Char('/')}; }
  static PathStyle windows() { return PathStyle{QLatin1Char('\\')}; }

  // Folder and name joined by one separator (a folder ending in one does not get a second).
  QString join(const QString& folder, const QString& name) const;
};

// The drive of a path ("C:") when it starts with a letter and a colon, else "".
QString driveOf(const QString& path);

}  // namespace kestrava
