/*
 * Draws text, shapes and bitmap copies in software, straight into the pixels of the surface
 * selected into a context. A drawing call first turns its colour into a raw pixel value for that
 * surface, then either writes pixels directly or builds a one-bit mask and stamps it in that
 * value. Text masks come from a TextBlock, thick lines and outlines from Qt painting into a
 * coverage image. The two blits at the end share one template that reads one context's surface and
 * writes another's. A bitmap must be selected before anything is drawn, though text can be
 * measured without one.
 */
#include "platform/gdi/DeviceContext.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <type_traits>

#include "platform/gdi/BitMask.h"
#include "platform/gdi/TextBlock.h"

namespace kestrava::gdi {

// Starting with the stock font, together with SelectFont's refusal of null, keeps font_ non-null,
// so the text code reads font_->height without a test.
DeviceContext::DeviceContext() : font_(StockFont()) {}

PixelSurface DeviceContext::SelectBitmap(const PixelSurface& surface) {
  PixelSurface previous = surface_;
  surface_ = surface;
  return previous;
}

Font DeviceContext::SelectFont(Font font) {
  if (!font) return nullptr;
  // After the swap the by-value parameter holds the old font, which is what gets returned.
  std::swap(font_, font);
  return font;
}

ColorRef DeviceContext::SetTextColor(ColorRef color) {
  // Only the low 24 bits are kept, so the getter may return less than was passed in.
  return std::exchange(textColor_, color & 0x00FFFFFFu);
}

ColorRef DeviceContext::SetBkColor(ColorRef color) {
  return std::exchange(bkColor_, color & 0x00FFFFFFu);
}

int DeviceContext::SetBkMode(int mode) {
  // Zero means refusal and leaves the mode as it was.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(bkMode_, mode);
}

int DeviceContext::SetStretchBltMode(int mode) {
  if (mode < BLACKONWHITE || mode > HALFTONE) return 0;
  return std::exchange(stretchMode_, mode);
}

// Fills one box per line, as wide as that line and not as wide as the rectangle, so short lines
// leave the rest of `rect` untouched. With a line height of 13 and rect.top 10, the third line (i
// = 2) fills y 36 up to but not including 49.
void DeviceContext::paintBackground(TextBlock& block, const Rect& rect, unsigned format) {
  const Rect clip = (format & DT_NOCLIP) ? surface_.bounds() : rect.intersected(surface_.bounds());
  const std::uint32_t value = surface_.pixelValueFor(bkColor_);
  const std::int32_t h = font_->height;
  for (std::size_t i = 0; i < block.lines().size(); ++i) {
    const std::int32_t x = rect.left + block.lineOffset(i, format, rect.width());
    const std::int32_t y = rect.top + static_cast<std::int32_t>(i) * h;
    surface_.fillRect(Rect{x, y, x + block.lines()[i].width, y + h}.intersected(clip), value);
  }
}

std::int32_t DeviceContext::DrawText(QStringView text, Rect& rect, unsigned format) {
  TextBlock& block = textBlockFor(font_, text, format, rect.width());
  // Measuring comes before the surface test, so it works with no bitmap selected. The layout above
  // has already used the incoming width, which is the wrapping limit, before `rect` is overwritten
  // here.
  if (format & DT_CALCRECT) {
    if (block.lines().empty()) {
      rect.right = rect.left;
      rect.bottom = rect.top;
      return 0;
    }
    rect.right = rect.left + block.width();
    rect.bottom = rect.top + block.height();
    return block.height();
  }
  if (!surface_.isValid() || block.lines().empty()) return 0;
  // The background has to go down first, or it would cover the glyphs.
  if (bkMode_ == OPAQUE) paintBackground(block, rect, format);
  const BitMask& mask = block.mask(format, rect.width(), rect.height());
  const Rect clip = (format & DT_NOCLIP) ? surface_.bounds() : rect;
  mask.stamp(surface_, rect.left, rect.top, surface_.pixelValueFor(textColor_), clip);
  return block.height();
}

void DeviceContext::DrawTextSpread(QStringView text, const Rect& rect, unsigned format,
                                   std::int32_t radius) {
  if (radius < 0 || !surface_.isValid()) return;
  // With this flag left in, the opaque path's DrawText calls would only measure and draw nothing.
  format &= ~static_cast<unsigned>(DT_CALCRECT);
  if (bkMode_ == OPAQUE) {
    // Each opaque copy paints its own background over the copies before it: draw them one by one.
    for (std::int32_t dx = -radius; dx <= radius; ++dx) {
      for (std::int32_t dy = -radius; dy <= radius; ++dy) {
        // DrawText takes its rectangle by non-const reference, so each copy gets a fresh one.
        Rect r = rect.offset(dx, dy);
        DrawText(text, r, format);
      }
    }
    return;
  }
  // Without backgrounds all copies only add pixels of one colour, so their order does not matter
  // and a single stamp of their union gives the same result.
  TextBlock& block = textBlockFor(font_, text, format, rect.width());
  if (block.lines().empty()) return;
  // Every copy is cut to its own moved rectangle; the mask is already cut to the rectangle,
  // so moving it is all a copy needs. Offsets that put a copy wholly off the bitmap add nothing.
  const BitMask& mask = block.mask(format, rect.width(), rect.height());
  if (mask.isEmpty()) return;
  // The mask's top-left corner on the surface for offset (0, 0), in 64 bits so that the sums below
  // cannot overflow.
  const std::int64_t ax = static_cast<std::int64_t>(rect.left) + mask.originX;
  const std::int64_t ay = static_cast<std::int64_t>(rect.top) + mask.originY;
  const auto lo = [](std::int64_t r, std::int64_t need) { return static_cast<std::int32_t>(std::max(-r, need)); };
  const auto hi = [](std::int64_t r, std::int64_t need) { return static_cast<std::int32_t>(std::min(r, need)); };
  // A copy at dx covers columns ax + dx up to ax + dx + width - 1, and one of them must be on the
  // surface. With ax = -10, a mask 4 wide and radius 8, dxMin is max(-8, 7) = 7, which puts the
  // copy on columns -3 to 0. This also keeps a huge radius from producing a huge mask. If no
  // offset qualifies, the range is empty and so is the spread mask.
  const std::int32_t dxMin = lo(radius, -(ax + mask.width()) + 1);
  const std::int32_t dxMax = hi(radius, surface_.width - ax - 1);
  const std::int32_t dyMin = lo(radius, -(ay + mask.height()) + 1);
  const std::int32_t dyMax = hi(radius, surface_.height - ay - 1);
  const BitMask spread = mask.spread(dxMin, dxMax, dyMin, dyMax);
  // The clip is the whole surface, because moved copies may reach outside `rect`.
  spread.stamp(surface_, rect.left, rect.top, surface_.pixelValueFor(textColor_), surface_.bounds());
}

bool DeviceContext::FillRect(const Rect& rect, ColorRef color) {
  if (!surface_.isValid()) return false;
  surface_.fillRect(rect, surface_.pixelValueFor(color));
  return true;
}

bool DeviceContext::FrameRect(const Rect& rect, ColorRef color) {
  if (!surface_.isValid()) return false;
  if (rect.isEmpty()) return true;
  const std::uint32_t v = surface_.pixelValueFor(color);
  // Four one-pixel strips, all inside the rectangle: for {0, 0, 10, 5} they are rows 0 and 4 and
  // columns 0 and 9. Corners are written twice with the same value.
  surface_.fillRect({rect.left, rect.top, rect.right, rect.top + 1}, v);
  surface_.fillRect({rect.left, rect.bottom - 1, rect.right, rect.bottom}, v);
  surface_.fillRect({rect.left, rect.top, rect.left + 1, rect.bottom}, v);
  surface_.fillRect({rect.right - 1, rect.top, rect.right, rect.bottom}, v);
  return true;
}

namespace {

// Paints with Qt, without antialiasing, into a mask over the whole surface.
BitMask paintMask(const PixelSurface& surface, const std::function<void(QPainter&)>& paint) {
  // The image is as large as the surface, so painter coordinates are surface coordinates and
  // callers stamp the result at (0, 0). QImage leaves new pixels uninitialised, hence the fill.
  QImage image(surface.width, surface.height, QImage::Format_Alpha8);
  image.fill(0);
  {
    // The inner scope ends the painter before the image's bytes are read.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    paint(painter);
  }
  // QImage pads its rows to four bytes, so the stride is passed separately from the width: a row 5
  // pixels wide takes 8 bytes.
  return BitMask::fromAlpha8(image.constBits(), image.bytesPerLine(), surface.width, surface.height);
}

QPen solidPen(std::int32_t width) {
  // Only the pen's opacity reaches an Alpha8 image; the real colour is applied when the mask is
  // stamped.
  QPen pen(Qt::black);
  pen.setWidth(std::max(width, 1));
  pen.setCapStyle(Qt::RoundCap);  // GDI's geometric pens end round
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

}  // namespace

bool DeviceContext::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                             std::int32_t width, ColorRef color) {
  if (!surface_.isValid()) return false;
  const std::uint32_t v = surface_.pixelValueFor(color);
  if (width <= 1) {
    // Bresenham, the last point left out as LineTo leaves it out.
    std::int64_t x = x1, y = y1;
    // dx is kept positive and dy negative, so one error term serves every direction. 64 bits hold
    // the difference of any two 32-bit coordinates, and its double.
    const std::int64_t dx = std::llabs(static_cast<std::int64_t>(x2) - x1);
    const std::int64_t dy = -std::llabs(static_cast<std::int64_t>(y2) - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    std::int64_t err = dx + dy;
    // The end is tested before plotting, so equal end points draw nothing. From (0, 0) to (3, 1),
    // err starts at 2 and the pixels set are (0, 0), (1, 0) and (2, 1).
    while (x != x2 || y != y2) {
      // Points off the surface are still walked, so the visible part keeps the same steps as the
      // unclipped line.
      if (x >= 0 && y >= 0 && x < surface_.width && y < surface_.height) {
        surface_.setPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), v);
      }
      const std::int64_t e2 = 2 * err;
      // Both tests use the e2 taken before err changes; when both hold, the step is diagonal.
      if (e2 >= dy) { err += dy; x += sx; }
      if (e2 <= dx) { err += dx; y += sy; }
    }
    return true;
  }
  const BitMask mask = paintMask(surface_, [&](QPainter& p) {
    p.setPen(solidPen(width));
    // Qt's whole coordinates lie on pixel corners; the half moves the line to pixel centres.
    p.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
  });
  mask.stamp(surface_, 0, 0, v, surface_.bounds());
  return true;
}

bool DeviceContext::DrawRectangle(const Rect& box, std::int32_t width, ColorRef color) {
  if (!surface_.isValid()) return false;
  if (box.isEmpty()) return true;
  const BitMask mask = paintMask(surface_, [&](QPainter& p) {
    QPen pen = solidPen(width);
    // Replaces the round join so that the corners stay square.
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Qt's one-pixel outline of a QRect covers one column and row more than its size. A box from
    // 10 to 20 is passed as 9 wide and drawn on columns 10 to 19, leaving the right edge out.
    p.drawRect(QRect(box.left, box.top, box.width() - 1, box.height() - 1));
  });
  mask.stamp(surface_, 0, 0, surface_.pixelValueFor(color), surface_.bounds());
  return true;
}

bool DeviceContext::DrawEllipse(const Rect& box, std::int32_t width, ColorRef color) {
  if (!surface_.isValid()) return false;
  if (box.isEmpty()) return true;
  const BitMask mask = paintMask(surface_, [&](QPainter& p) {
    p.setPen(solidPen(width));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(box.left, box.top, box.width() - 1, box.height() - 1));
  });
  // A thick pen straddles the outline and reaches outside the box, so the clip is the surface and
  // not `box`.
  mask.stamp(surface_, 0, 0, surface_.pixelValueFor(color), surface_.bounds());
  return true;
}

namespace {

bool sameTables(const PixelSurface& a, const PixelSurface& b) {
  // The counts must match before memcmp, which reads that many entries from both tables. Entries
  // are compared byte for byte, and empty tables are never read.
  return a.isPalette() && b.isPalette() && a.colorCount == b.colorCount &&
         (a.colorCount == 0 ||
          std::memcmp(a.colorTable, b.colorTable, sizeof(RgbQuad) * a.colorCount) == 0);
}

// The nearest-pixel walk shared by both copies. `keep` decides per source value.
// What StretchBlt keeps: every pixel.
struct KeepEvery {
  // A named type, so that copyPixels can recognise it at compile time and choose the byte copy; a
  // lambda returning true would not be recognised.
  bool operator()(std::uint32_t) const { return true; }
};

// Clips the destination, works out a source column for each destination column, then goes row by
// row, testing and converting each source value. Parts that fall outside either surface are
// skipped and leave the destination as it was; the result is still 1.
template <typename Keep>
std::int32_t copyPixels(DeviceContext& destDc, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height, const DeviceContext& sourceDc, std::int32_t srcX,
                        std::int32_t srcY, std::int32_t srcWidth, std::int32_t srcHeight, Keep keep) {
  const PixelSurface& dst = destDc.surface();
  const PixelSurface& src = sourceDc.surface();
  if (!dst.isValid() || !src.isValid()) return 0;
  if (width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return 0;

  // Source values map to destination values once per palette entry.
  const bool indexCopy = src.bitsPerPixel == dst.bitsPerPixel && sameTables(src, dst);
  // Entries beyond the source's colour count stay 0, so such indexes become value 0.
  std::array<std::uint32_t, 256> paletteMap{};
  if (src.isPalette() && !indexCopy) {
    for (std::int32_t i = 0; i < std::min<std::int32_t>(src.colorCount, 256); ++i) {
      paletteMap[i] = dst.pixelValueFor(src.colorOf(static_cast<std::uint32_t>(i)));
    }
  }
  const auto convert = [&](std::uint32_t v) -> std::uint32_t {
    if (indexCopy) return v;
    if (src.isPalette()) return v < 256 ? paletteMap[v] : 0;
    // Values pass unchanged between equal depths and between 24 and 32 bits; other pairs go
    // through a colour.
    if (src.bitsPerPixel == dst.bitsPerPixel || (src.bitsPerPixel >= 24 && dst.bitsPerPixel >= 24)) return v;
    return dst.pixelValueFor(src.colorOf(v));
  };

  const Rect target = Rect{x, y, x + width, y + height}.intersected(dst.bounds());
  std::vector<std::int32_t> columns(static_cast<std::size_t>(std::max(target.width(), 0)));
  for (std::int32_t dx = target.left; dx < target.right; ++dx) {
    // Samples at pixel centres: shrinking 4 columns to 2 takes columns 1 and 3, doubling 2 to 4
    // takes 0, 0, 1, 1. The offset is measured from the unclipped x, so clipping does not shift
    // the picture.
    columns[dx - target.left] = srcX + static_cast<std::int32_t>(
        ((2 * static_cast<std::int64_t>(dx - x) + 1) * srcWidth) / (2 * static_cast<std::int64_t>(width)));
  }
  // The loops are made for each pair of depths: a frame of the preview is copied whole more
  // than once for every line clicked, and that copy, of colours kept as they are and at their
  // size, is a copy of the colours' bytes.
  const bool unstretched = width == srcWidth && height == srcHeight;
  // The depths arrive as objects whose call is a compile-time constant, which lets them serve as
  // template arguments and in `if constexpr`.
  const auto copyRows = [&](auto srcBits, auto dstBits) {
    constexpr int fromBytes = srcBits() / 8, toBytes = dstBits() / 8;
    for (std::int32_t dy = target.top; dy < target.bottom; ++dy) {
      const std::int32_t sy = srcY + static_cast<std::int32_t>(
          ((2 * static_cast<std::int64_t>(dy - y) + 1) * srcHeight) / (2 * static_cast<std::int64_t>(height)));
      if (sy < 0 || sy >= src.height) continue;
      const std::uint8_t* from = src.row(sy);
      std::uint8_t* to = dst.row(dy);
      if constexpr (std::is_same_v<Keep, KeepEvery> && srcBits() >= 24 && dstBits() >= 24) {
        if (unstretched) {
          const std::int64_t shift = std::int64_t{srcX} - x;  // sx = dx + shift
          // Limits the run to columns whose source lies inside the bitmap, as the slower loop does
          // with its test. With x = 10, srcX = -2 and a source 5 wide, shift is -12 and the run is
          // at most 12 up to but not including 17.
          const std::int64_t first = std::max<std::int64_t>(target.left, -shift);
          const std::int64_t last = std::min<std::int64_t>(target.right, src.width - shift);
          const std::uint8_t* s = from + fromBytes * (first + shift);
          std::uint8_t* d = to + toBytes * first;
          for (std::int64_t n = first; n < last; ++n, s += fromBytes, d += toBytes) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
            // Set to zero and not copied, since a 24-bit source has no fourth byte.
            if constexpr (toBytes == 4) d[3] = 0;
          }
          continue;
        }
      }
      for (std::int32_t dx = target.left; dx < target.right; ++dx) {
        const std::int32_t sx = columns[dx - target.left];
        if (sx < 0 || sx >= src.width) continue;
        const std::uint32_t v = pixelInRow<srcBits()>(from, sx);
        // `keep` sees the raw source value, before conversion, so the choice does not depend on
        // the destination's palette.
        if (keep(v)) setPixelInRow<dstBits()>(to, dx, convert(v));
      }
    }
  };
  withDepth(src.bitsPerPixel, [&](auto s) { withDepth(dst.bitsPerPixel, [&](auto d) { copyRows(s, d); }); });
  return 1;
}

}  // namespace

std::int32_t StretchBlt(DeviceContext& dest, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height, const DeviceContext& source, std::int32_t srcX,
                        std::int32_t srcY, std::int32_t srcWidth, std::int32_t srcHeight,
                        std::uint32_t rop) {
  // Refused before any pixel is touched.
  if (rop != SRCCOPY) return 0;
  return copyPixels(dest, x, y, width, height, source, srcX, srcY, srcWidth, srcHeight, KeepEvery{});
}

std::int32_t TransparentBlt(DeviceContext& dest, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height, const DeviceContext& source, std::int32_t srcX,
                            std::int32_t srcY, std::int32_t srcWidth, std::int32_t srcHeight,
                            ColorRef transparent) {
  const PixelSurface& src = source.surface();
  transparent &= 0x00FFFFFFu;
  // Compares colours and not indexes, so every palette entry holding the transparent colour is
  // left out.
  return copyPixels(dest, x, y, width, height, source, srcX, srcY, srcWidth, srcHeight,
                    [&](std::uint32_t v) { return src.colorOf(v) != transparent; });
}

}  // namespace kestrava::gdi
