#pragma once

#include <QStringView>
#include <cstdint>
#include <optional>

#include "common/ColorRoutines.h"
#include "common/cDIB.h"
#include "render/RenderSurface.h"
#include "render/SubtitleRenderHost.h"

namespace kestrava {

// The preview of the selected line: the line drawn into the subtitle bitmap at its real size,
// laid over the grabbed video frame on the composite surface `Picture2` (a picture the size
// of the frame), and the composite scaled into the visible preview. Everything here works on
// bitmaps and numbers; the main window hands in its controls' values.

// Text lines of a row: one more than its CR LF pairs.
std::int32_t previewLineCount(QStringView text);

// Where a line stands between the frame's bottom (0) and its top (1): its own position, else
// the vertical slider's value, as a share of the slider's maximum. A slider whose maximum is
// 0 has no range: every line then stands at the bottom.
float verticalFraction(double position, double sliderMaximum);

// How the selected line is drawn: the outline width (the outline-width box's number), the
// tab's shadow offset, the alignment (the line's own or the tab's), right-to-left, and the
// fitted font size when the tab fits fonts and the line's tag carries one.
struct PreviewLineStyle {
  std::int32_t outlineWidth = 0;
  std::int32_t shadowOffset = 0;
  std::int32_t alignment = 1;  // 0 left, 1 centre, 2 right
  bool rightToLeft = false;
  std::optional<double> fittedSize;
};

// Draws the line into SubDib for the preview: measures it (in the fitted size when given),
// gives the render surface the line's width (outline on both sides, the shadow, clamped to
// the canvas width `bitmapWidth`), prepares surface and bitmap for `lines` lines of the active
// tab (SetDibProp, no relayout; the fitted size only for this line, the tab's font is left as
// it was), draws the text and copies the bitmap onto the render surface at its real size.
//
// A positive shadow lies right of the text by the offset plus the outline width, while the
// text is centred in a box that is only one offset wider than it: the surface is widened by
// what of the shadow would lie past its right edge, so the shadow is never cut.
void RenderPreviewLine(SubtitleRenderHost& host, RenderSurface& Picture1, cDIB& SubDib,
                       std::int32_t bitmapWidth, QStringView text, std::int32_t lines,
                       const PreviewLineStyle& style);

// The place of the subtitle bitmap on the composite: its width scaled from the canvas
// (`bitmapWidth`) to the composite's, its height as it is; centred, moved by the horizontal
// offset and kept inside the composite's width; its bottom `fraction` of the frame's free
// height (`frameHeight` less the bitmap's height) above the composite's bottom.
struct OverlayRect {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const OverlayRect&, const OverlayRect&) = default;
};
OverlayRect overlayRect(std::int32_t compositeWidth, std::int32_t compositeHeight, std::int32_t frameHeight,
                        std::int32_t bitmapWidth, std::int32_t subWidth, std::int32_t subHeight,
                        float fraction, std::int32_t horizontalOffset);

// Paints the frame onto the composite at (0, 0) at its own size (nothing without a frame).
void PaintFrame(RenderSurface& Picture2, const cDIB& FrameDib);
// The frame, then the subtitle bitmap stretched into `place`, leaving out every pixel of the
// colour `transparent` (the subtitle background).
void ComposePreview(RenderSurface& Picture2, const cDIB& FrameDib, const cDIB& SubDib, const OverlayRect& place,
                    OleColor transparent);

// Where the visible preview goes and how large the composite is drawn into it, all in one unit
// (pixels, or twips for the frame's size too). Inputs: the frame's size, the window's client width, the preview's current height, the
// splitter bar's top and height and the separator line's height on the window. The preview
// keeps the frame's proportions, is never wider than the window and never larger than the
// frame, and is centred in the band between the splitter and the separator line. Without a
// frame size it only goes just under the splitter (`hasFrame` false, only `top` is set).
struct PreviewBox {
  bool hasFrame = false;
  float top = 0;
  float left = 0;
  float width = 0;   // the drawn picture; the control keeps the width the layout gave it
  float height = 0;  // the control's height and the drawn picture's
};
PreviewBox previewBox(std::int32_t frameWidth, std::int32_t frameHeight, float clientWidth, float previewHeight,
                      float splitterTop, float splitterHeight, float separatorY);

}  // namespace kestrava
