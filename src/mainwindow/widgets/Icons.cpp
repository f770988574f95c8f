#include "mainwindow/widgets/Icons.h"

#include <QFile>

// The icon resource lives in this static library; it is registered on first use.
static void registerIconResource() {
  static const bool done = [] {
    Q_INIT_RESOURCE(kestrava_icons);
    return true;
  }();
  (void)done;
}

namespace kestrava {

QIcon iconResource(const QString& name) {
  registerIconResource();
  QIcon icon;
  const QString base = QStringLiteral(":/icons/") + name.toUpper();
  for (int size : {16, 32, 48, 64, 128}) {
    const QString file = QStringLiteral("%1-%2.png").arg(base).arg(size);
    if (QFile::exists(file)) icon.addFile(file, QSize(size, size));
  }
  return icon;
}

QIcon programIcon() { return iconResource(QStringLiteral("KESTRAVA")); }

}  // namespace kestrava
