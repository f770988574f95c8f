#pragma once

#include <QStringView>
#include <cstdint>

#include "platform/gdi/Font.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/PixelSurface.h"

namespace kestrava::gdi {

// A memory device context: the bitmap selected into it (a pixel surface its owner keeps
// alive), the selected font, text and background colours, background mode and stretch mode.
// Colours are matched to the nearest colour-table entry on palette bitmaps, as GDI does.
// Every drawing call does nothing (and reports failure) while no bitmap is selected.
class DeviceContext {
 public:
  DeviceContext();

  // SelectObject for bitmaps and fonts: each returns what the context held before.
  PixelSurface SelectBitmap(const PixelSurface& surface);
  Font SelectFont(Font font);  // a null font is refused: nothing changes, null is returned
  const PixelSurface& surface() const { return surface_; }
  const Font& font() const { return font_; }

  ColorRef SetTextColor(ColorRef color);
  ColorRef GetTextColor() const { return textColor_; }
  ColorRef SetBkColor(ColorRef color);
  ColorRef GetBkColor() const { return bkColor_; }
  int SetBkMode(int mode);
  int GetBkMode() const { return bkMode_; }
  int SetStretchBltMode(int mode);
  int GetStretchBltMode() const { return stretchMode_; }
  // GetDeviceCaps(LOGPIXELSY).
  int logPixelsY() const { return kLogPixels; }

  // DrawText with the flags DT_CENTER, DT_RIGHT, DT_WORDBREAK, DT_NOCLIP, DT_CALCRECT and
  // DT_RTLREADING (others are ignored; text is always top-aligned). Returns the text's height.
  // With DT_CALCRECT nothing is drawn: `rect` keeps its left and top, its right becomes
  // left + the widest line's advance and its bottom top + lines × line height (an empty text
  // gives an empty rectangle).
  std::int32_t DrawText(QStringView text, Rect& rect, unsigned format);

  // What DrawText(text, rect moved by (dx, dy), format) would leave for every dx and dy from
  // -radius to radius, in the current text colour, made from a single rasterisation of the
  // text: the (2r + 1)² copies of an outline. A negative radius draws nothing.
  void DrawTextSpread(QStringView text, const Rect& rect, unsigned format, std::int32_t radius);

  // Line height of the selected font (tmHeight).
  std::int32_t textHeight() const { return font_->height; }

  // FillRect and FrameRect with a solid brush of `color`.
  bool FillRect(const Rect& rect, ColorRef color);
  bool FrameRect(const Rect& rect, ColorRef color);

  // A solid pen of `width` (0 and 1 give one pixel) and `color`: a line from (x1, y1) to
  // (x2, y2) without its end point; the outline of a rectangle (Rectangle with a hollow brush,
  // right and bottom excluded); the outline of the ellipse inside a box.
  bool DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                std::int32_t width, ColorRef color);
  bool DrawRectangle(const Rect& box, std::int32_t width, ColorRef color);
  bool DrawEllipse(const Rect& box, std::int32_t width, ColorRef color);

 private:
  void paintBackground(class TextBlock& block, const Rect& rect, unsigned format);

  PixelSurface surface_;
  Font font_;
  ColorRef textColor_ = 0;
  ColorRef bkColor_ = RGB(255, 255, 255);
  int bkMode_ = OPAQUE;
  int stretchMode_ = BLACKONWHITE;
};

// StretchBlt: copies the source rectangle onto the destination rectangle, each destination
// pixel taking the nearest source pixel (COLORONCOLOR; every stretch mode copies so here).
// Only SRCCOPY is carried out; other raster operations and empty rectangles give 0.
// Colours go through the colour tables; between palette bitmaps with equal tables the
// indexes are copied as they are. Returns non-zero on success.
std::int32_t StretchBlt(DeviceContext& dest, std::int32_t x, std::int32_t y, std::int32_t width,
                        std::int32_t height, const DeviceContext& source, std::int32_t srcX,
                        std::int32_t srcY, std::int32_t srcWidth, std::int32_t srcHeight,
                        std::uint32_t rop);

// TransparentBlt: as StretchBlt, leaving out every source pixel whose colour is
// `transparent`. Returns non-zero on success.
std::int32_t TransparentBlt(DeviceContext& dest, std::int32_t x, std::int32_t y, std::int32_t width,
                            std::int32_t height, const DeviceContext& source, std::int32_t srcX,
                            std::int32_t srcY, std::int32_t srcWidth, std::int32_t srcHeight,
                            ColorRef transparent);

}  // namespace kestrava::gdi
