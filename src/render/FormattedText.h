#pragma once

#include <QStringView>
#include <cstdint>

#include "common/ColorRoutines.h"
#include "common/cDIB.h"
#include "render/RenderSurface.h"

namespace kestrava {

// The line renderer: draws a subtitle (lines joined by CR LF, with the tags "<b>", "<i>",
// "</b>", "</i>", "<font color=...>", "</font>" in any case; "<u>", "<s>", their closing tags
// and "{...}" blocks are left out) into the bitmap, each segment between tags
// as its shadow (offset by the shadow offset plus the outline width, away from 0), then
// (2w + 1)² outline copies, then the text. The lines form a block centred in the rectangle
// whose last line ends 3 pixels above the rectangle's bottom (`rect.top` is not used);
// `inAlign` places the lines in the block (0 left, 1 centre, other right). The bitmap's text
// colour on entry is the fore colour. A font-tag colour is written into palette entry 3 as the
// drawing reaches its tag (before the text up to the tag is drawn), so it also colours every
// pixel drawn with entry 3 before it, shadows included; colours are matched to the nearest
// palette entry as they are drawn. The render
// surface's bold and italic and the bitmap's text colour are as on entry afterwards; the
// bitmap keeps the last segment's font.
void DrawFormattedText(cDIB& dib, QStringView text, gdi::Rect rect, RenderSurface& surface,
                       std::int32_t outlineWidth, OleColor outlineColor, std::int32_t inAlign,
                       bool rightToLeft, std::int32_t shadowOffset, OleColor shadowColor);

// Width of the widest line and height of the whole text (line height × lines), measured in
// the font the bitmap holds on entry and, from each tag on, in the bold and italic the drawing
// gives the text after it, so that a line measures as wide as it is drawn. The rectangle is
// the start of every measurement; it matters only with word break.
void MeasureFormattedText(cDIB& dib, QStringView text, const gdi::Rect& rect,
                          RenderSurface& surface, std::int32_t& width, std::int32_t& height,
                          bool wordBreak);

// Whether the text fits the rectangle: its height counts one line fewer than the text has.
// When it fits by height but not by width, `overflow` gets the excess width. `fontTag` is set
// (never cleared) when the text holds a closed "<font " tag.
bool MeasureFormattedTextEx(cDIB& dib, QStringView text, const gdi::Rect& rect,
                            RenderSurface& surface, bool wordBreak, std::int32_t& overflow,
                            bool& fontTag);

// The same verdict without the overflow, measuring no more than it needs, so that a row of
// millions of characters costs about a rectangle's width of text: measuring stops at the first
// line wider than the rectangle (a long segment is measured by growing beginnings, each twice
// as long as the last, since a text is never narrower than its beginning), and a text of more
// lines than the rectangle has pixels of height is too high without being measured. The tags
// are all read still, so `fontTag` and the bitmap's font afterwards are what the full
// measuring gives.
bool MeasureFormattedTextEx(cDIB& dib, QStringView text, const gdi::Rect& rect,
                            RenderSurface& surface, bool wordBreak, bool& fontTag);

// The characters the measuring members have given to DrawText on this thread so far: what
// measuring costs, for the tests that bound it.
std::int64_t measuredCharacters();

}  // namespace kestrava
