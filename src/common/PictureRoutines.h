#pragma once

#include <QImage>
#include <QPixmap>

namespace kestrava {

// A picture of the rectangle (left, top, width x height) of `source`: what the style
// toolbar puts on its colour buttons (wrap it in a QIcon). The picture is always true colour,
// without a palette, whatever the source's format; parts of the rectangle outside the source
// are black. A width or height below 1 gives a null pixmap.
QPixmap hDCToPicture(const QImage& source, int left, int top, int width, int height);

// A picture that owns a copy of `bitmap`'s pixels, true colour; a null image gives a null
// pixmap.
QPixmap CreateBitmapPicture(const QImage& bitmap);

}  // namespace kestrava
