// The main of every test executable: widget tests need a QApplication, and tests run without
// a display, so the offscreen platform is the default.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt wants a private runtime folder; CI runs as root without one.
  QTemporaryDir runtimeDir(QDir::tempPath() + "/kestrava-xdg-XXXXXX");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid()) {
    QFile::setPermissions(runtimeDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
  }
  // The offscreen screen is the desktop the windows were looked at on, 1280 by 1024 at 96 dpi,
  // not the plugin's 800 by 600: a window's first size is held within its screen.
  QFile screens(runtimeDir.filePath("offscreen-screens.json"));
  if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && runtimeDir.isValid() && screens.open(QIODevice::WriteOnly)) {
    screens.write(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true,
                      "screens": [{"name": "OffscreenScreen", "x": 0, "y": 0, "width": 1280, "height": 1024,
                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screens.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
  }
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
