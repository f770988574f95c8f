#pragma once

#include <cstdint>

#include "common/cDIB.h"
#include "documents/SubtitleDocuments.h"
#include "render/RenderSurface.h"

namespace kestrava {

struct SafeAreaCheck {
  std::int32_t outside = 0;  // lines outside the safe viewing area, counted before fitting
  bool fontTag = false;      // some line holds a closed "<font " tag
};

// Tests every row of `tab` against the safe viewing area: `bitmapWidth` by the height of
// SubDib, which the caller has sized for two lines of the tab's font (SetDibProp). Rebuilds the
// tab's outside rows, drops every fitted size from the rows' tags and, for each outside row,
// finds the largest whole size below the tab's (rounded) size, down to 5, at which it fits and
// writes it in front of the tag of the row and of its outside copy. A tab whose rows hold a
// font tag gets shadow offset 0: the tag's colour takes over the shadow's palette entry.
//
// While fitting, the tab's font, SubDib's font and the render surface's font take each trial
// size (tags rebuild the bitmap's font from the surface's), and all three get the tab's own
// size back at the end. Nothing is drawn; no message is shown. A row is measured only until it
// is known not to fit, so a row of millions of characters (a file that is no subtitle file)
// costs about a canvas width of text at each size.
SafeAreaCheck checkSafeArea(SubtitleTab& tab, cDIB& SubDib, RenderSurface& Picture1, std::int32_t bitmapWidth);

}  // namespace kestrava
