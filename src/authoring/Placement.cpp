#include "authoring/Placement.h"

#include <algorithm>
#include <cstdlib>

#include "common/NumberText.h"
#include "documents/LineTag.h"

namespace kestrava {

TagPlacement readOverrideTag(const QString& tag, std::int32_t tabAlign, std::int32_t tabPosition, bool fitFont) {
  const LineTag t = readLineTag(tag);
  TagPlacement p;
  p.align = t.ownAlignment.value_or(tabAlign);
  // A tag's own position may be fractional or huge, so it is rounded half to even and then limited
  // to 32 bits.
  p.position = t.ownPosition ? clampToInt32(roundHalfEven(*t.ownPosition)) : tabPosition;
  if (fitFont) p.fontSize = t.fittedSize;
  return p;
}

std::int32_t surfaceWidthFor(std::int32_t shadowBevel, std::int32_t textWidth, std::int32_t outlineWidth,
                             std::int32_t bitmapWidth) {
  const std::int64_t o = outlineWidth;
  std::int64_t want = std::llabs(shadowBevel) + std::int64_t(textWidth) + 2 * o + 4;
  if (shadowBevel > 0) {
    // A positive shadow starts its text shadow + 2 outlines in (drawRectFor), and its copy ends
    // one outline and the shadow past the text's outline: room up to there, or the bitmap would
    // cut it once shadow and outline pass the 4 spare pixels.
    want = std::max(want, 2 * std::int64_t(shadowBevel) + textWidth + 3 * o);
  }
  return want > bitmapWidth ? bitmapWidth : std::int32_t(want);
}

gdi::Rect drawRectFor(std::int32_t shadowBevel, std::int32_t outlineWidth, std::int32_t textWidth,
                      std::int32_t bitmapHeight) {
  gdi::Rect r;
  r.left = shadowBevel < 0 ? -shadowBevel : shadowBevel + 2 * outlineWidth;
  r.top = 0;
  r.right = std::abs(shadowBevel) + textWidth + 2 * outlineWidth;
  r.bottom = bitmapHeight - 5;
  return r;
}

std::int32_t placeX(std::int32_t offset, std::int32_t bitmapWidth, std::int32_t width) {
  std::int32_t x = offset + (bitmapWidth - width) / 2;
  if (x < 0) x = 0;
  // Needs a width no greater than the canvas, otherwise x turns negative here. On a 720 canvas,
  // width 300 and offset 500 give 710, pulled back to 420.
  if (x + width > bitmapWidth) x = bitmapWidth - width;
  return x;
}

std::int32_t placeY(std::int32_t base, std::int32_t lines, std::int32_t lineHeight, std::int32_t position) {
  // A line's own position may be anything a script gives (-2147483648 included): reckoned in
  // 64 bits, so a line placed far below the frame does not wrap round to its top.
  const std::int64_t y = std::int64_t{base} - (std::int64_t{lines} * lineHeight + 15) - position;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(y, 0, kFarBelowAnyFrame));
}

std::int32_t verticalBase(bool fitFont, bool divxMuxOnly, std::int32_t forceVideoHeight, std::int32_t videoLines) {
  return fitFont && divxMuxOnly && forceVideoHeight != 0 ? forceVideoHeight : videoLines;
}

std::int32_t writtenHeight(std::int32_t height) { return height == 100 ? 98 : height; }

// A lone LF does not count, and empty text is still one line.
std::int32_t textLineCount(const QString& text) { return 1 + std::int32_t(text.count(QStringLiteral("\r\n"))); }

}  // namespace kestrava
