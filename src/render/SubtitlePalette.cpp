/*
 * Readies the render surface and the 4-bit subtitle bitmap for drawing in one tab's style. The
 * tab's font goes onto the surface first, because the height is measured with it; the bitmap then
 * takes its size from the surface, and its colours and font last. The caller sets the surface's
 * width beforehand, as it is only rounded here.
 */
#include "render/SubtitlePalette.h"

#include "common/NumberText.h"

namespace kestrava {

namespace {

RgbQuad quadOf(OleColor color) {
  std::uint8_t r = 0, g = 0, b = 0;
  ColorToRGB(color, r, g, b);
  // RgbQuad takes blue first: colour 255, pure red, becomes {0, 0, 255, 0}.
  return RgbQuad{b, g, r, 0};
}

// A short word and a blank: only the font's line height matters.
constexpr QStringView kSampleWord = u"Ag ";

}  // namespace

std::array<RgbQuad, 16> SubtitlePalette(OleColor background, OleColor fore, OleColor outline,
                                        OleColor shadow) {
  std::array<RgbQuad, 16> palette{};
  palette[0] = quadOf(background);
  palette[1] = quadOf(fore);
  palette[2] = quadOf(outline);
  palette[3] = quadOf(shadow);
  for (std::uint8_t i = 4; i < 16; ++i) palette[i] = RgbQuad{i, i, i, 0};
  return palette;
}

void SetDibProp(SubtitleRenderHost& host, RenderSurface& Picture1, cDIB& SubDib, bool resize,
                std::optional<int> index, std::int32_t lines) {
  const int t = index.value_or(host.activeTab());
  const FontDescription font = host.tabFont(t);
  Picture1.setFont(font);
  const std::int64_t h = Picture1.TextHeight(kSampleWord);
  // Two lines of height 20 give 65, which the next step makes 66.
  std::int32_t height = clampToInt32(static_cast<std::int64_t>(lines) * h + 25);
  if (height % 2 != 0) height += 1;
  if (Picture1.Width() % 2 != 0) Picture1.setWidth(Picture1.Width() + 1);
  Picture1.setHeight(height);

  // The width is already even here, so 641 is compared as 642 and an unchanged size keeps the
  // bitmap.
  if (SubDib.Height() != height || SubDib.Width() != Picture1.Width()) {
    host.placeRenderSurface(height);
    Picture1.setHeight(height);
    SubDib.Destroy();
    Picture1.Cls();
    SubDib.Create(Picture1.Width(), height, 4);
  }

  const auto palette = SubtitlePalette(Picture1.BackColor(), host.tabForeColor(t),
                                       host.tabOutlineColor(t), host.tabShadowColor(t));
  SubDib.SetPalette(palette);
  SubDib.Cls(Picture1.BackColor());
  SubDib.setTextColor(host.tabForeColor(t));
  SubDib.SetFont(font);

  if (resize) host.Form_Resize();
}

void SetColorInPalette(cDIB& SubDib, OleColor color, std::int16_t index) {
  SubDib.SetColorInPalette16(color, index);
}

}  // namespace kestrava
