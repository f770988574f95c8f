#include "common/PictureRoutines.h"

namespace kestrava {

QPixmap hDCToPicture(const QImage& source, int left, int top, int width, int height) {
  if (width < 1 || height < 1) return QPixmap();
  QImage copy;
  if (source.isNull()) {
    copy = QImage(width, height, QImage::Format_RGB32);
    copy.fill(Qt::black);
  } else {
    // Converted first: copy() fills what lies outside the source with 0, which is black
    // only in a true-colour image (in an indexed one it is palette entry 0).
    copy = source.convertToFormat(QImage::Format_RGB32).copy(left, top, width, height);
  }
  return CreateBitmapPicture(copy);
}

QPixmap CreateBitmapPicture(const QImage& bitmap) {
  if (bitmap.isNull()) return QPixmap();
  return QPixmap::fromImage(bitmap.convertToFormat(QImage::Format_RGB32));
}

}  // namespace kestrava
