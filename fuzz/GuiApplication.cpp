// For harnesses whose reader makes bitmaps: the program's bitmap carries a device context with
// a font, and Qt's fonts need a QGuiApplication (on the offscreen platform, no display).

#include <QGuiApplication>
#include <QImageReader>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(*argc, *argv);
  // A file that is no BMP goes through Qt's own image readers, where a few bytes can name a
  // picture of a hundred megabytes (Qt's limit): each such input would take seconds and say
  // nothing about our code, so pictures are kept small here.
  QImageReader::setAllocationLimit(4);
  return 0;
}
