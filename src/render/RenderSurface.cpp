#include "render/RenderSurface.h"

#include <algorithm>

#include "render/TagScanner.h"

namespace kestrava {

std::int32_t RenderSurface::TextHeight(QStringView text) const {
  gdi::LogFont lf;
  cDIB::FontToLogFont(font_, nullptr, lf);
  const std::int32_t lines = std::max<std::int32_t>(1, static_cast<std::int32_t>(SplitSubtitleLines(text).size()));
  return lines * gdi::CreateFontIndirect(lf)->height;
}

// The canvas is made and cleared only when someone looks at it or copies onto it: the bitmap
// pass resizes and clears the hidden surface for every line and never shows it.
void RenderSurface::fitCanvas() {
  if (canvas_.Width() != width_ || canvas_.Height() != height_) {
    // A resized picture box starts empty in its background colour.
    if (!canvas_.Create(width_, height_, 32)) canvas_.Destroy();
    clearPending_ = true;
  }
  if (clearPending_) {
    canvas_.Cls(TranslateColor(backColor_));
    clearPending_ = false;
  }
}

void RenderSurface::Cls() { clearPending_ = true; }

gdi::DeviceContext* RenderSurface::hdc() {
  fitCanvas();
  return canvas_.hdc();
}

QImage RenderSurface::image() {
  fitCanvas();
  return canvas_.image();
}

}  // namespace kestrava
