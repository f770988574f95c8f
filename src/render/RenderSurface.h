#pragma once

#include <QImage>
#include <QStringView>
#include <cstdint>

#include "common/ColorRoutines.h"
#include "common/cDIB.h"
#include "platform/gdi/FontDescription.h"

namespace kestrava {

// The render surface `Picture1` as the renderer sees it: the strip at the bottom of the main
// window that shows the current line's bitmap at its real size. Its font is the subtitle font
// (the renderer switches its bold and italic with the tags and makes the bitmap's font from
// it), its width and height are the subtitle bitmap's (in pixels), and its background colour
// is palette entry 0 and the preview's transparent colour. What is copied onto it (through
// `hdc`) stays until it is cleared or resized; the main window paints `image()`.
class RenderSurface {
 public:
  RenderSurface() = default;
  RenderSurface(const RenderSurface&) = delete;
  RenderSurface& operator=(const RenderSurface&) = delete;

  const FontDescription& Font() const { return font_; }
  void setFont(const FontDescription& font) { font_ = font; }
  bool FontBold() const { return font_.Bold; }
  void setFontBold(bool bold) { font_.Bold = bold; }
  bool FontItalic() const { return font_.Italic; }
  void setFontItalic(bool italic) { font_.Italic = italic; }

  std::int32_t Width() const { return width_; }
  void setWidth(std::int32_t width) { width_ = width; }
  std::int32_t Height() const { return height_; }
  void setHeight(std::int32_t height) { height_ = height; }

  // "BackColor": red in the lowest byte; blue until the settings give another. A new colour
  // clears what is drawn to it, as a picture box's does: what stays would show the old one.
  OleColor BackColor() const { return backColor_; }
  void setBackColor(OleColor color) {
    if (color != backColor_) clearPending_ = true;
    backColor_ = color;
  }

  // Height in pixels of a text in the surface's font: its lines (at CR LF, at least one)
  // times the font's line height.
  std::int32_t TextHeight(QStringView text) const;

  // Clears what is drawn on the surface to its background colour.
  void Cls();
  // The device context of what the surface shows, at its current size; null while the size
  // is empty.
  gdi::DeviceContext* hdc();
  // What the surface shows, for the window to paint; a null image while the size is empty.
  QImage image();

 private:
  void fitCanvas();

  FontDescription font_;
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  OleColor backColor_ = 16711680;
  cDIB canvas_;
  bool clearPending_ = false;
};

}  // namespace kestrava
