#pragma once

#include <QString>
#include <QStringView>
#include <QTextLayout>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/BitMask.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/GdiTypes.h"

namespace kestrava::gdi {

// One piece of text laid out the way DrawText lays it out: paragraphs at CR LF, CR or LF,
// lines wrapped between words when asked, each line as wide as its advance, lines one font
// height apart. The layout is made once; its mask is rasterised once for a placement and
// stamped for every copy drawn.
class TextBlock {
 public:
  struct Line {
    int paragraph = 0;
    int lineInParagraph = 0;
    std::int32_t width = 0;
  };

  TextBlock(const Font& font, QStringView text, bool rightToLeft, bool wordBreak,
            std::int32_t wrapWidth);

  const std::vector<Line>& lines() const { return lines_; }
  std::int32_t width() const { return width_; }    // of the widest line
  std::int32_t height() const { return static_cast<std::int32_t>(lines_.size()) * font_->height; }
  // Left edge of line i inside a box `boxWidth` wide for DT_CENTER / DT_RIGHT / left.
  std::int32_t lineOffset(std::size_t i, unsigned format, std::int32_t boxWidth) const;

  // The pixels the text covers when placed with the box's top-left corner at (0, 0), cut to
  // the box (boxWidth × boxHeight) unless DT_NOCLIP is in `format`. Made on first use and
  // kept for the same placement.
  const BitMask& mask(unsigned format, std::int32_t boxWidth, std::int32_t boxHeight);

  bool matches(const FontObject* font, QStringView text, bool rightToLeft, bool wordBreak,
               std::int32_t wrapWidth) const;

 private:
  Font font_;
  QString text_;
  bool rightToLeft_;
  bool wordBreak_;
  std::int32_t wrapWidth_;
  std::vector<std::unique_ptr<QTextLayout>> paragraphs_;
  std::vector<Line> lines_;
  std::int32_t width_ = 0;

  BitMask mask_;
  bool haveMask_ = false;
  unsigned maskFormat_ = 0;
  std::int32_t maskWidth_ = 0;
  std::int32_t maskHeight_ = 0;
};

// The text blocks made lately, so that measuring a piece of text and then drawing it, its
// shadow and its outline copies lays it out and rasterises it once.
TextBlock& textBlockFor(const Font& font, QStringView text, unsigned format, std::int32_t rectWidth);

}  // namespace kestrava::gdi
