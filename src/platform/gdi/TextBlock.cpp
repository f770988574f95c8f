#include "platform/gdi/TextBlock.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QTextOption>
#include <algorithm>
#include <cmath>

#include "platform/TextFile.h"

namespace kestrava::gdi {
namespace {

constexpr qreal kUnlimitedWidth = 1.0e7;

// What a thread keeps between pieces of text: the picture glyphs are rasterised into and the
// blocks laid out lately. Text is drawn on several threads at once (the bitmap pass), and a
// Qt text layout belongs to one thread.
struct DrawingState {
  QImage scratch;  // reused: one allocation for all text drawn
  std::vector<std::unique_ptr<TextBlock>> blocks;
  std::size_t next = 0;
};

DrawingState& drawingState() {
  const QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() == app->thread()) {
    // Never destroyed, so no Qt text object outlives the application at exit.
    static auto* state = new DrawingState;
    return *state;
  }
  thread_local DrawingState own;  // a drawing thread's blocks end with it
  return own;
}

}  // namespace

TextBlock::TextBlock(const Font& font, QStringView text, bool rightToLeft, bool wordBreak,
                     std::int32_t wrapWidth)
    : font_(font),
      text_(text.toString()),
      rightToLeft_(rightToLeft),
      wordBreak_(wordBreak),
      wrapWidth_(wrapWidth) {
  QTextOption option;
  option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  // Lines are placed by us (left, centre, right); Qt only shapes and orders them.
  option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  option.setWrapMode(wordBreak ? QTextOption::WordWrap : QTextOption::NoWrap);
  const qreal lineWidth = wordBreak ? std::max<qreal>(wrapWidth, 0) : kUnlimitedWidth;

  // Paragraphs end at CR LF, CR or LF, as DrawText sees them: a final line break starts no
  // new line.
  const QStringList paragraphs = splitLines(text_);
  for (qsizetype p = 0; p < paragraphs.size(); ++p) {
    auto layout = std::make_unique<QTextLayout>(paragraphs[p], font_->font);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    std::vector<QTextLine> made;
    for (;;) {
      QTextLine line = layout->createLine();
      if (!line.isValid()) break;
      line.setLineWidth(lineWidth);
      line.setPosition(QPointF(0, 0));
      made.push_back(line);
    }
    layout->endLayout();
    for (std::size_t k = 0; k < made.size(); ++k) {
      // A wrapped line ends at its last word (trailing blanks hang); the last line of a
      // paragraph is as wide as its advance, blanks included, as GDI measures it.
      const bool wrapped = k + 1 < made.size();
      const qreal w = wrapped ? made[k].naturalTextWidth() : made[k].horizontalAdvance();
      Line line{static_cast<int>(p), static_cast<int>(k), static_cast<std::int32_t>(std::lround(w))};
      width_ = std::max(width_, line.width);
      lines_.push_back(line);
    }
    paragraphs_.push_back(std::move(layout));
  }
}

bool TextBlock::matches(const FontObject* font, QStringView text, bool rightToLeft, bool wordBreak,
                        std::int32_t wrapWidth) const {
  return font_.get() == font && rightToLeft_ == rightToLeft && wordBreak_ == wordBreak &&
         (!wordBreak || wrapWidth_ == wrapWidth) && text_ == text;
}

std::int32_t TextBlock::lineOffset(std::size_t i, unsigned format, std::int32_t boxWidth) const {
  const std::int32_t w = lines_[i].width;
  if (format & DT_CENTER) return (boxWidth - w) / 2;
  if (format & DT_RIGHT) return boxWidth - w;
  return 0;
}

const BitMask& TextBlock::mask(unsigned format, std::int32_t boxWidth, std::int32_t boxHeight) {
  const unsigned placement = format & (DT_CENTER | DT_RIGHT | DT_NOCLIP);
  const bool clip = !(format & DT_NOCLIP);
  if (haveMask_ && maskFormat_ == placement && maskWidth_ == boxWidth &&
      (!clip || maskHeight_ == boxHeight)) {
    return mask_;
  }
  haveMask_ = true;
  maskFormat_ = placement;
  maskWidth_ = boxWidth;
  maskHeight_ = boxHeight;
  mask_ = BitMask();
  if (lines_.empty() || (clip && (boxWidth <= 0 || boxHeight <= 0))) return mask_;

  // Glyphs reach past their advance (italic overhang, bearings) and past the cell (accents),
  // so the scratch picture has a margin of about a line height around the lines.
  const std::int32_t lineHeight = font_->height;
  const std::int32_t marginX = lineHeight + 2;
  const std::int32_t marginY = lineHeight / 2 + 2;
  std::int32_t minX = 0, maxX = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const std::int32_t x = lineOffset(i, placement, boxWidth);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x + lines_[i].width);
  }
  std::int32_t left = minX - marginX, right = maxX + marginX;
  std::int32_t top = -marginY, bottom = height() + marginY;
  if (clip) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, boxWidth);
    bottom = std::min(bottom, boxHeight);
  }
  if (right <= left || bottom <= top) return mask_;

  QImage* scratch = &drawingState().scratch;
  const int sw = right - left, sh = bottom - top;
  if (scratch->width() < sw || scratch->height() < sh) {
    *scratch = QImage(std::max(sw, scratch->width()), std::max(sh, scratch->height()),
                      QImage::Format_Alpha8);
  }
  for (int y = 0; y < sh; ++y) std::fill_n(scratch->scanLine(y), sw, uchar(0));
  {
    QPainter painter(scratch);
    painter.setClipRect(0, 0, sw, sh);
    painter.setPen(Qt::black);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const QTextLine line =
          paragraphs_[lines_[i].paragraph]->lineAt(lines_[i].lineInParagraph);
      // The baseline sits on a whole pixel, the font's ascent below the line's top.
      const qreal x = lineOffset(i, placement, boxWidth) - left;
      const qreal y = static_cast<qreal>(i) * lineHeight + font_->ascent - line.ascent() - top;
      line.draw(&painter, QPointF(x, y));
    }
  }

  mask_ = BitMask::fromAlpha8(scratch->constBits(), scratch->bytesPerLine(), sw, sh);
  mask_.originX += left;
  mask_.originY += top;
  return mask_;
}

TextBlock& textBlockFor(const Font& font, QStringView text, unsigned format, std::int32_t rectWidth) {
  // A subtitle line is measured, then drawn as shadow, outline and text; sixteen blocks cover
  // a few lines of several segments each.
  DrawingState& state = drawingState();
  auto* blocks = &state.blocks;
  std::size_t& next = state.next;
  constexpr std::size_t kBlocks = 16;
  const bool rtl = format & DT_RTLREADING;
  const bool wrap = format & DT_WORDBREAK;
  for (auto& b : *blocks) {
    if (b->matches(font.get(), text, rtl, wrap, rectWidth)) return *b;
  }
  auto block = std::make_unique<TextBlock>(font, text, rtl, wrap, rectWidth);
  if (blocks->size() < kBlocks) {
    blocks->push_back(std::move(block));
    return *blocks->back();
  }
  (*blocks)[next] = std::move(block);
  TextBlock& made = *(*blocks)[next];
  next = (next + 1) % kBlocks;
  return made;
}

}  // namespace kestrava::gdi
