#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "common/ColorRoutines.h"
#include "common/cDIB.h"
#include "render/RenderSurface.h"
#include "render/SubtitleRenderHost.h"

namespace kestrava {

// The colour table of every subtitle bitmap: 0 background (the render surface's background,
// also the preview's transparent colour), 1 fore, 2 outline, 3 shadow (a font-tag colour
// replaces it while a subtitle is drawn), 4 to 15 dark greys whose red, green and blue equal
// the entry number. Colours are split as they are (no system colour is translated).
std::array<RgbQuad, 16> SubtitlePalette(OleColor background, OleColor fore, OleColor outline,
                                        OleColor shadow);

// Prepares the render surface and the subtitle bitmap for `lines` text lines in the style of
// tab `index` (the active tab when none): the surface takes the tab's font and the height of
// that many lines + 25 (made even), its width is made even; the bitmap is re-made at 4 bits
// per pixel only when its size differs, then always gets the tab's palette, is cleared to
// entry 0, and takes the fore colour and the tab's font. With `resize` the window's layout runs.
void SetDibProp(SubtitleRenderHost& host, RenderSurface& Picture1, cDIB& SubDib, bool resize,
                std::optional<int> index, std::int32_t lines);

// Sets one entry (0 to 15) of the subtitle bitmap's palette; nothing without a bitmap.
void SetColorInPalette(cDIB& SubDib, OleColor color, std::int16_t index);

}  // namespace kestrava
