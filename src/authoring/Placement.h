#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/gdi/GdiTypes.h"

namespace kestrava {

// What a row's line override tag asks of its bitmap: alignment (0 left, 1 centre, 2 right),
// own vertical position, and on tabs with font fitting a size of its own.
struct TagPlacement {
  std::int32_t align = 1;
  std::int32_t position = 0;
  std::optional<double> fontSize;  // none: the tab's own size
};
TagPlacement readOverrideTag(const QString& tag, std::int32_t tabAlign, std::int32_t tabPosition, bool fitFont);

// The render surface's width for a text `textWidth` wide: room for the shadow, the outline on
// both sides and 4 pixels, and at least to the end of a positive shadow; at most the canvas
// width.
std::int32_t surfaceWidthFor(std::int32_t shadowBevel, std::int32_t textWidth, std::int32_t outlineWidth,
                             std::int32_t bitmapWidth);
// Where the renderer draws inside a bitmap `bitmapHeight` high.
gdi::Rect drawRectFor(std::int32_t shadowBevel, std::int32_t outlineWidth, std::int32_t textWidth,
                      std::int32_t bitmapHeight);

// The bitmap's top-left corner on the canvas. x: centred plus the tab's offset, kept on the
// canvas. y: `lines` lines of `lineHeight` and 15 pixels above `base`, lifted by the position,
// never above the top (a bitmap may reach past the bottom), and at most kFarBelowAnyFrame.
// Far below any frame, which is a few thousand lines high at most; with a bitmap's height it
// is still a number of the five digits the tools read in a linker file.
inline constexpr std::int32_t kFarBelowAnyFrame = 32767;
std::int32_t placeX(std::int32_t offset, std::int32_t bitmapWidth, std::int32_t width);
std::int32_t placeY(std::int32_t base, std::int32_t lines, std::int32_t lineHeight, std::int32_t position);
// The line the places count up from: a forced video height for fitted tabs of the
// DivXMux-only method, else the standard's lines.
std::int32_t verticalBase(bool fitFont, bool divxMuxOnly, std::int32_t forceVideoHeight, std::int32_t videoLines);
// The height the linker file gives a bitmap: 98 for one exactly 100 high.
std::int32_t writtenHeight(std::int32_t height);

// Lines of a row's text: one more than its CR LF pairs.
std::int32_t textLineCount(const QString& text);

}  // namespace kestrava
