#include "mainwindow/CommandLine.h"

#include <QDir>

namespace kestrava {

StartRequest parseCommandLine(const QStringList& arguments, const QString& currentDir) {
  StartRequest request;
  QStringList rest;
  for (const QString& argument : arguments) {
    if (argument.compare(QLatin1String("/auto"), Qt::CaseInsensitive) == 0) {
      request.autoConvert = true;
    } else {
      rest << argument;
    }
  }
  if (!request.autoConvert) return request;

  QString path = rest.join(u' ').trimmed();
  // A launcher that hands the whole path over as one quoted word leaves the quotes in place.
  if (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"')) {
    path = path.mid(1, path.size() - 2).trimmed();
  }
  if (!path.isEmpty()) path = QDir::cleanPath(QDir(currentDir).absoluteFilePath(path));
  request.aviPath = path;
  return request;
}

}  // namespace kestrava
