/*
 * Cuts rectangles out of small images whose pixels are known and checks the size and colours of
 * the resulting pixmap. Each result is turned back into a QImage, because pixels and the palette
 * size can be read there.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "common/PictureRoutines.h"

using namespace kestrava;

namespace {
QImage quarters() {
  // 4 x 4: red top left, green top right, blue bottom left, white bottom right.
  QImage image(4, 4, QImage::Format_RGB888);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      QRgb c = y < 2 ? (x < 2 ? qRgb(255, 0, 0) : qRgb(0, 255, 0))
                     : (x < 2 ? qRgb(0, 0, 255) : qRgb(255, 255, 255));
      image.setPixel(x, y, c);
    }
  }
  return image;
}
}  // namespace

TEST(hDCToPicture, CopiesTheRectangleAsTrueColour) {
  // The rectangle starts at (1, 1), so picture pixel (x, y) is source pixel (x + 1, y + 1). It
  // crosses both colour borders: picture (1, 2) is source (2, 3), which is white.
  const QPixmap picture = hDCToPicture(quarters(), 1, 1, 2, 3);
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(2, 3));
  const QImage image = picture.toImage();
  EXPECT_EQ(image.colorCount(), 0);  // no palette
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(1, 2), qRgb(255, 255, 255));
}

TEST(hDCToPicture, IndexedSourceGivesAPictureWithoutPalette) {
  QImage indexed(3, 3, QImage::Format_Indexed8);
  indexed.setColorCount(2);
  indexed.setColor(0, qRgb(0, 0, 255));
  indexed.setColor(1, qRgb(255, 255, 0));
  indexed.fill(1);
  // Only picture pixel (0, 0) lies in the 3 x 3 source, at (2, 2); (1, 1) would be source (3, 3).
  const QImage image = hDCToPicture(indexed, 2, 2, 2, 2).toImage();
  EXPECT_EQ(image.colorCount(), 0);
  EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 0));
  // Outside the source is black, not the colour of palette entry 0.
  EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 0));
}

TEST(hDCToPicture, EmptyRectangleGivesNoPicture) {
  EXPECT_TRUE(hDCToPicture(quarters(), 0, 0, 0, 4).isNull());
  EXPECT_TRUE(hDCToPicture(quarters(), 0, 0, 4, -1).isNull());
  EXPECT_TRUE(CreateBitmapPicture(QImage()).isNull());
}
