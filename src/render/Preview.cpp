#include "render/Preview.h"

#include <cmath>
#include <cstdlib>

#include "common/NumberText.h"
#include "render/FormattedText.h"
#include "render/SubtitlePalette.h"

namespace kestrava {

namespace {

// The host as the preview sees it while it draws a line in its fitted size: the active tab's
// font carries that size, everything else is the window's.
class FittedSizeHost : public SubtitleRenderHost {
 public:
  FittedSizeHost(SubtitleRenderHost& host, std::optional<double> size) : host_(host), size_(size) {}
  int activeTab() const override { return host_.activeTab(); }
  // The size is changed in a copy, so the host's own font stays as it is. Without a fitted size
  // the font passes through unchanged.
  FontDescription tabFont(int tab) const override {
    FontDescription font = host_.tabFont(tab);
    if (size_ && tab == host_.activeTab()) font.Size = *size_;
    return font;
  }
  OleColor tabForeColor(int tab) const override { return host_.tabForeColor(tab); }
  OleColor tabOutlineColor(int tab) const override { return host_.tabOutlineColor(tab); }
  OleColor tabShadowColor(int tab) const override { return host_.tabShadowColor(tab); }
  void placeRenderSurface(std::int32_t height) override { host_.placeRenderSurface(height); }
  void Form_Resize() override { host_.Form_Resize(); }

 private:
  SubtitleRenderHost& host_;
  std::optional<double> size_;
};

}  // namespace

// Counts the CR LF pairs plus one: an empty text is one line, and a pair at the end opens another.
// A lone CR or LF does not count.
std::int32_t previewLineCount(QStringView text) {
  std::int32_t n = 1;
  for (qsizetype at = text.indexOf(u"\r\n"); at >= 0; at = text.indexOf(u"\r\n", at + 2)) ++n;
  return n;
}

float verticalFraction(double position, double sliderMaximum) {
  // A slider without a range gives 0, which overlayRect takes as the bottom of the frame.
  if (sliderMaximum == 0) return 0.0f;
  return static_cast<float>(position / sliderMaximum);
}

void RenderPreviewLine(SubtitleRenderHost& host, RenderSurface& Picture1, cDIB& SubDib,
                       std::int32_t bitmapWidth, QStringView text, std::int32_t lines,
                       const PreviewLineStyle& style) {
  FittedSizeHost fitted(host, style.fittedSize);
  const int t = host.activeTab();
  if (style.fittedSize) {
    // The surface too: the renderer makes the fonts of tagged words from it, so measuring with
    // the tab's own size there would size the bitmap for words larger than they are drawn.
    Picture1.setFont(fitted.tabFont(t));
    SubDib.SetFont(fitted.tabFont(t));
  }

  std::int32_t W = 0, H = 0;
  MeasureFormattedText(SubDib, text, gdi::Rect{}, Picture1, W, H, false);

  const std::int64_t o = style.outlineWidth;
  const std::int64_t b = style.shadowOffset;
  const std::int64_t boxRight = 2 * o + std::llabs(b) + W;
  std::int64_t width = boxRight;
  if (b > 0) {
    // The text is centred in the box, o + b/2 from its left edge; its shadow reaches o + b
    // further right than its end. Room for that part of it.
    const std::int64_t textLeft = roundHalfEven(static_cast<double>(boxRight - W) / 2);
    width = std::max(width, textLeft + W + b + o);
  }
  if (width > bitmapWidth) width = bitmapWidth;
  Picture1.setWidth(clampToInt32(width));
  Picture1.setHeight(H);

  SetDibProp(fitted, Picture1, SubDib, false, std::nullopt, lines);

  const gdi::Rect rect{b < 0 ? clampToInt32(-b) : 0, 0, clampToInt32(boxRight), Picture1.Height() - 5};
  DrawFormattedText(SubDib, text, rect, Picture1, style.outlineWidth, host.tabOutlineColor(t), style.alignment,
                    style.rightToLeft, style.shadowOffset, host.tabShadowColor(t));

  if (style.fittedSize) {
    // The fitted size was for this line only.
    const FontDescription font = host.tabFont(t);
    Picture1.setFont(font);
    SubDib.SetFont(font);
  }

  // The render surface shows the bitmap at its real size.
  SubDib.Stretch(Picture1.hdc(), 0, 0, SubDib.Width(), SubDib.Height());
}

OverlayRect overlayRect(std::int32_t compositeWidth, std::int32_t compositeHeight, std::int32_t frameHeight,
                        std::int32_t bitmapWidth, std::int32_t subWidth, std::int32_t subHeight,
                        float fraction, std::int32_t horizontalOffset) {
  OverlayRect r;
  // Fraction 0 puts the line at the bottom, 1 at the frame's top. For a frame and composite 480
  // high, a line of 60 and 0.25, the offset is 105 and y is 315.
  const std::int64_t offset =
      roundHalfEven(static_cast<double>(fraction) * (static_cast<double>(frameHeight) - subHeight));
  // Only the width follows the composite's scale; the height stays subHeight. A line of 150 from a
  // bitmap 320 wide takes 300 on a composite of 640.
  const std::int64_t w = bitmapWidth > 0
                             ? roundHalfEven(static_cast<double>(compositeWidth) / bitmapWidth * subWidth)
                             : subWidth;
  std::int64_t x = horizontalOffset + (compositeWidth - w) / 2;
  if (x < 0) x = 0;
  // The right edge is tested last and so has the final say: 640 wide with w 300 and x 370 gives
  // 340.
  if (compositeWidth < x + w) x = compositeWidth - w;
  r.x = clampToInt32(x);
  r.y = clampToInt32(std::int64_t{compositeHeight} - subHeight - offset);
  r.width = clampToInt32(w);
  r.height = subHeight;
  return r;
}

void PaintFrame(RenderSurface& Picture2, const cDIB& FrameDib) {
  if (gdi::DeviceContext* dc = Picture2.hdc()) FrameDib.Paint(dc, 0, 0);
}

void ComposePreview(RenderSurface& Picture2, const cDIB& FrameDib, const cDIB& SubDib, const OverlayRect& place,
                    OleColor transparent) {
  // Painting the frame first wipes the line drawn before; pixels of the transparent colour then
  // let the frame show through.
  PaintFrame(Picture2, FrameDib);
  gdi::DeviceContext* dc = Picture2.hdc();
  if (!dc || !SubDib.hdc()) return;
  gdi::TransparentBlt(*dc, place.x, place.y, place.width, place.height, *SubDib.hdc(), 0, 0, SubDib.Width(),
                      SubDib.Height(), TranslateColor(transparent));
}

PreviewBox previewBox(std::int32_t frameWidth, std::int32_t frameHeight, float clientWidth, float previewHeight,
                      float splitterTop, float splitterHeight, float separatorY) {
  PreviewBox box;
  // This also keeps the divisions by fw and fh below away from 0.
  if (frameHeight < 1 || frameWidth < 1) {
    box.top = splitterTop + splitterHeight + 2;
    return box;
  }
  box.hasFrame = true;
  const float fw = static_cast<float>(frameWidth);
  const float fh = static_cast<float>(frameHeight);
  // Starts from the full height and shrinks, keeping the proportions: a 640 x 480 frame with
  // height 360 and client width 400 goes from 480 x 360 to 400 x 300. It is never enlarged beyond
  // its own size.
  float wd = previewHeight / fh * fw;
  float ht = previewHeight;
  if (wd > clientWidth) {
    wd = clientWidth;
    ht = wd / fw * fh;
  }
  if (wd > fw) {
    wd = fw;
    ht = wd / fw * fh;
  }
  if (ht > fh) {
    ht = fh;
    wd = ht / fh * fw;
  }
  // Centres the box between 2 pixels below the splitter and 2 above the separator: splitter 100 +
  // 6, separator 410 and ht 200 give 108 + 100 / 2 = 158.
  box.top = splitterTop + splitterHeight + 2 + (separatorY - splitterTop - splitterHeight - 4 - ht) / 2;
  box.left = (clientWidth - wd) / 2;
  box.width = wd;
  box.height = ht;
  return box;
}

}  // namespace kestrava
