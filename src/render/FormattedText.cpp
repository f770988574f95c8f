#include "render/FormattedText.h"

#include <algorithm>
#include <vector>

#include "common/NumberText.h"
#include "render/TagScanner.h"

namespace kestrava {
namespace {

// A short word: its height is the font's line height.
constexpr QStringView kSampleWord = u"Ag";

// The bold and italic a tag leaves on the render surface for the text after it, one rule for
// drawing and measuring: a line sized in other fonts than it is drawn in is cut by its bitmap.
// Opening tags switch a style on; closing tags, and a font tag for italic, go back to the style
// the surface had on entry, so a bold face stays bold after "</b>".
class TagStyle {
 public:
  explicit TagStyle(RenderSurface& surface)
      : surface_(surface), entryBold_(surface.FontBold()), entryItalic_(surface.FontItalic()) {}

  void apply(SubtitleTag tag) {
    switch (tag) {
      case SubtitleTag::Bold: surface_.setFontBold(true); break;
      case SubtitleTag::Italic: surface_.setFontItalic(true); break;
      case SubtitleTag::EndBold: surface_.setFontBold(entryBold_); break;
      case SubtitleTag::EndItalic:
      case SubtitleTag::Font:
      case SubtitleTag::UnclosedFont:
      case SubtitleTag::EndFont: surface_.setFontItalic(entryItalic_); break;
      case SubtitleTag::Markup:
      case SubtitleTag::None: break;
    }
  }
  void restoreEntry() {
    surface_.setFontBold(entryBold_);
    surface_.setFontItalic(entryItalic_);
  }

 private:
  RenderSurface& surface_;
  const bool entryBold_;
  const bool entryItalic_;
};

// Tag effects while drawing: the style, and the colours of the segments.
class DrawingEffects : public TagEffects {
 public:
  DrawingEffects(cDIB& dib, RenderSurface& surface, OleColor defaultColor)
      : dib_(dib), surface_(surface), style_(surface), defaultColor_(defaultColor),
        segmentColor_(defaultColor), nextColor_(defaultColor) {}

  // The measuring pass only needs the style; the palette and the pixels are the drawing pass's.
  void startDrawing(gdi::Rect lineRect) {
    drawing_ = true;
    rect_ = lineRect;
  }
  void startMeasuring() { drawing_ = false; width_ = 0; }
  void resetColours() { segmentColor_ = nextColor_ = defaultColor_; }
  std::int32_t measuredWidth() const { return width_; }
  OleColor defaultColor() const { return defaultColor_; }
  void restoreEntryStyle() { style_.restoreEntry(); }

  std::int32_t outlineWidth = 0;
  std::int32_t shadow = 0;
  OleColor outlineColor = 0;
  OleColor shadowColor = 0;
  unsigned flags = 0;

  void tag(const TagFound& found) override {
    style_.apply(found.tag);
    if (found.tag == SubtitleTag::Font || found.tag == SubtitleTag::UnclosedFont) {
      segmentColor_ = defaultColor_;
      OleColor colour = 0;
      if (found.tag == SubtitleTag::Font && FontTagColor(found.attributes, colour)) {
        nextColor_ = colour;
        if (drawing_) dib_.SetColorInPalette16(colour, 3);
      }
    } else if (found.tag == SubtitleTag::EndFont) {
      nextColor_ = defaultColor_;
    }
  }

  void segment(QStringView text) override {
    gdi::DeviceContext* dc = dib_.hdc();
    if (!drawing_) {
      gdi::Rect r = measureRect;
      dc->DrawText(text, r, flags | gdi::DT_CALCRECT | gdi::DT_CENTER);
      width_ += r.width();
      return;
    }
    if (shadow != 0) {
      dib_.setTextColor(shadowColor);
      gdi::Rect moved = rect_.offset(shadow, shadow);
      dc->DrawText(text, moved, flags);
    }
    dib_.setTextColor(outlineColor);
    dc->DrawTextSpread(text, rect_, flags, outlineWidth);
    dib_.setTextColor(segmentColor_);
    gdi::Rect measured = rect_;
    dc->DrawText(text, measured, flags | gdi::DT_CALCRECT);
    dc->DrawText(text, rect_, flags);
    rect_.left += measured.width();
  }

  void segmentDone() override {
    dib_.SetFont(surface_.Font());
    if (drawing_) segmentColor_ = nextColor_;
  }

  gdi::Rect measureRect;

 private:
  cDIB& dib_;
  RenderSurface& surface_;
  TagStyle style_;
  const OleColor defaultColor_;
  OleColor segmentColor_;
  OleColor nextColor_;
  bool drawing_ = false;
  gdi::Rect rect_;
  std::int32_t width_ = 0;
};

thread_local std::int64_t measuredSoFar = 0;

// A segment longer than this is measured by growing beginnings when the verdict is all that is
// wanted; subtitle lines are far shorter, so their segments are measured whole as before.
constexpr qsizetype kMeasuredPiece = 256;

// Tag effects while measuring: the drawing's style, and whether a font tag is there.
class MeasuringEffects : public TagEffects {
 public:
  MeasuringEffects(cDIB& dib, RenderSurface& surface, const gdi::Rect& rect, bool wordBreak)
      : dib_(dib), surface_(surface), rect_(rect), style_(surface),
        flags_(gdi::DT_CALCRECT | gdi::DT_CENTER | (wordBreak ? gdi::DT_WORDBREAK : 0u)) {}
  ~MeasuringEffects() override { style_.restoreEntry(); }

  void measure(const std::vector<QStringView>& lines) {
    for (QStringView line : lines) {
      lineWidth_ = 0;
      ScanTaggedLine(line, *this);
      widest = std::max(widest, lineWidth_);
    }
    // Past the verdict the font was not made after every segment: the last one it would be.
    if (fontPending_) dib_.SetFont(surface_.Font());
  }

  void tag(const TagFound& found) override {
    style_.apply(found.tag);
    if (found.tag == SubtitleTag::Font) fontTag = true;
  }

  void segment(QStringView text) override {
    if (!text.isEmpty()) sawText = true;
    if (passingOver()) return;
    if (stopWhenTooWide && text.size() > kMeasuredPiece && beginningTooWide(text)) {
      tooWide = true;
      return;
    }
    const gdi::Rect r = measured(text);
    lineWidth_ += r.width();
    if (!text.isEmpty()) lineHeight = r.height();
    if (stopWhenTooWide && lineWidth_ > boxWidth()) tooWide = true;
  }

  void segmentDone() override {
    if (passingOver()) {
      fontPending_ = true;
    } else {
      dib_.SetFont(surface_.Font());
    }
  }

  // Measuring stops once a line is wider than the rectangle: the text cannot fit any more.
  bool stopWhenTooWide = false;
  // No segment is measured at all; only the tags are read.
  bool readTagsOnly = false;

  std::int32_t widest = 0;
  std::int32_t lineHeight = 0;
  bool fontTag = false;
  bool sawText = false;  // some segment is not empty
  bool tooWide = false;  // measuring stopped at a line wider than the rectangle

 private:
  bool passingOver() const { return readTagsOnly || tooWide; }
  std::int64_t boxWidth() const { return std::int64_t{rect_.right} - rect_.left; }

  gdi::Rect measured(QStringView text) {
    gdi::Rect r = rect_;
    dib_.hdc()->DrawText(text, r, flags_);
    measuredSoFar += text.size();
    return r;
  }

  // Whether a beginning of the text, twice as long each time, is already wider than the room
  // left on the line: a text is never narrower than its beginning, so the segment is then too
  // wide, and no more than about twice the room's worth of it has been measured.
  bool beginningTooWide(QStringView text) {
    const std::int64_t room = boxWidth() - lineWidth_;
    for (qsizetype take = kMeasuredPiece; take < text.size(); take *= 2) {
      if (text[take - 1].isHighSurrogate()) ++take;  // a character is never cut in two
      if (measured(text.left(take)).width() > room) return true;
    }
    return false;
  }

  cDIB& dib_;
  RenderSurface& surface_;
  const gdi::Rect rect_;
  TagStyle style_;
  const unsigned flags_;
  std::int32_t lineWidth_ = 0;
  bool fontPending_ = false;
};

}  // namespace

void DrawFormattedText(cDIB& dib, QStringView text, gdi::Rect rect, RenderSurface& surface,
                       std::int32_t outlineWidth, OleColor outlineColor, std::int32_t inAlign,
                       bool rightToLeft, std::int32_t shadowOffset, OleColor shadowColor) {
  gdi::DeviceContext* dc = dib.hdc();
  if (!dc) return;
  DrawingEffects effects(dib, surface, dib.TextColor());
  effects.flags = rightToLeft ? gdi::DT_RTLREADING : 0u;
  effects.outlineWidth = outlineWidth;
  effects.outlineColor = outlineColor;
  effects.shadowColor = shadowColor;
  // The shadow lies beyond the outline, on the side its sign gives.
  effects.shadow = shadowOffset > 0   ? clampToInt32(std::int64_t{shadowOffset} + outlineWidth)
                   : shadowOffset < 0 ? clampToInt32(std::int64_t{shadowOffset} - outlineWidth)
                                      : 0;

  const std::vector<QStringView> lines = SplitSubtitleLines(text);
  const std::int32_t n = static_cast<std::int32_t>(lines.size());
  dib.SetFont(surface.Font());
  gdi::Rect sample = rect;
  dc->DrawText(kSampleWord, sample, gdi::DT_CALCRECT | gdi::DT_CENTER);
  const std::int32_t lineHeight = sample.height();
  const std::int32_t blockTop = clampToInt32(std::int64_t{rect.bottom} - std::int64_t{n} * lineHeight - 3);
  if (lines.empty()) return;

  std::vector<std::int32_t> widths;
  widths.reserve(lines.size());
  effects.measureRect = rect;
  for (QStringView line : lines) {
    effects.startMeasuring();
    ScanTaggedLine(line, effects);
    widths.push_back(effects.measuredWidth());
  }
  const std::int32_t widest = *std::max_element(widths.begin(), widths.end());

  effects.resetColours();
  effects.restoreEntryStyle();
  const double boxWidth = static_cast<double>(rect.right) - rect.left;
  for (std::int32_t i = 0; i < n; ++i) {
    // The first line starts in the entry style, each later one in the style the previous left.
    dib.SetFont(surface.Font());
    double x = rect.left + (boxWidth - widest) / 2;
    if (inAlign == 1) x = rect.left + (boxWidth - widths[i]) / 2;
    else if (inAlign != 0) x += widest - widths[i];
    const gdi::Rect lineRect{clampToInt32(roundHalfEven(x)),
                             clampToInt32(std::int64_t{blockTop} + std::int64_t{i} * lineHeight), rect.right,
                             rect.bottom};
    effects.startDrawing(lineRect);
    ScanTaggedLine(lines[i], effects);
  }
  effects.restoreEntryStyle();
  dc->SetTextColor(effects.defaultColor());
}

void MeasureFormattedText(cDIB& dib, QStringView text, const gdi::Rect& rect,
                          RenderSurface& surface, std::int32_t& width, std::int32_t& height,
                          bool wordBreak) {
  width = 0;
  height = 0;
  if (!dib.hdc()) return;
  const std::vector<QStringView> lines = SplitSubtitleLines(text);
  MeasuringEffects effects(dib, surface, rect, wordBreak);
  effects.measure(lines);
  width = effects.widest;
  height = clampToInt32(std::int64_t{effects.lineHeight} * static_cast<std::int64_t>(lines.size()));
}

bool MeasureFormattedTextEx(cDIB& dib, QStringView text, const gdi::Rect& rect,
                            RenderSurface& surface, bool wordBreak, std::int32_t& overflow,
                            bool& fontTag) {
  if (!dib.hdc()) return true;
  const std::vector<QStringView> lines = SplitSubtitleLines(text);
  MeasuringEffects effects(dib, surface, rect, wordBreak);
  effects.measure(lines);
  if (effects.fontTag) fontTag = true;
  // One line fewer than the text has: the safe area is tested against the two-line bitmap.
  const std::int64_t total = std::int64_t{effects.lineHeight} * (static_cast<std::int64_t>(lines.size()) - 1);
  if (total > std::int64_t{rect.bottom} - rect.top) return false;
  const std::int64_t boxWidth = std::int64_t{rect.right} - rect.left;
  if (effects.widest > boxWidth) {
    overflow = clampToInt32(effects.widest - boxWidth);
    return false;
  }
  return true;
}

bool MeasureFormattedTextEx(cDIB& dib, QStringView text, const gdi::Rect& rect,
                            RenderSurface& surface, bool wordBreak, bool& fontTag) {
  if (!dib.hdc()) return true;
  const std::vector<QStringView> lines = SplitSubtitleLines(text);
  const std::int64_t boxHeight = std::int64_t{rect.bottom} - rect.top;
  const std::int64_t boxWidth = std::int64_t{rect.right} - rect.left;
  MeasuringEffects effects(dib, surface, rect, wordBreak);
  effects.stopWhenTooWide = true;
  // Any text is at least a pixel high: more lines than the rectangle has pixels are too high
  // for it, whatever they measure.
  const bool tooManyLines = static_cast<std::int64_t>(lines.size()) - 1 > boxHeight;
  effects.readTagsOnly = tooManyLines;
  effects.measure(lines);
  if (effects.fontTag) fontTag = true;
  if (tooManyLines) return !effects.sawText && boxHeight >= 0 && boxWidth >= 0;
  if (effects.tooWide) return false;
  const std::int64_t total = std::int64_t{effects.lineHeight} * (static_cast<std::int64_t>(lines.size()) - 1);
  return total <= boxHeight && effects.widest <= boxWidth;
}

std::int64_t measuredCharacters() { return measuredSoFar; }

}  // namespace kestrava
