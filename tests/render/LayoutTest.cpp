#include "RenderFixture.h"

#include "common/NumberText.h"

using namespace kestrava;
using namespace kestrava::test;

namespace {

class Layout : public RenderFixture {
 protected:
  std::int32_t widthOf(const QString& text) {
    std::int32_t w = 0, h = 0;
    MeasureFormattedText(SubDib, text, {0, 0, 0, 0}, Picture1, w, h, false);
    return w;
  }

  // Ink of `text` drawn alone with the bitmap's font at (x, y), on a bitmap of SubDib's size.
  PointSet inkAlone(const QString& text, std::int32_t x, std::int32_t y, unsigned flags = 0) {
    cDIB scratch;
    EXPECT_TRUE(scratch.Create(SubDib.Width(), SubDib.Height(), 24));
    scratch.SetFont(Picture1.Font());
    scratch.hdc()->SetTextColor(kWhite);
    gdi::Rect r{x, y, SubDib.Width(), SubDib.Height()};
    scratch.hdc()->DrawText(text, r, flags);
    PointSet ink;
    for (int py = 0; py < scratch.Height(); ++py) {
      for (int px = 0; px < scratch.Width(); ++px) {
        if (scratch.hdc()->surface().pixel(px, py) != 0) ink.insert({px, py});
      }
    }
    return ink;
  }

  // Where line i's pen started: its ink's left edge minus the first glyph's own offset.
  std::int32_t penX(const QString& lineText, std::int32_t line, std::int32_t blockTop) {
    const std::int32_t h = lineHeight();
    PointSet band;
    for (const Point& p : pixelsOf(1)) {
      if (p.second >= blockTop + line * h && p.second < blockTop + (line + 1) * h) band.insert(p);
    }
    const InkBox alone = boxOf(inkAlone(lineText, 0, 0));
    return boxOf(band).left - alone.left;
  }

  static PointSet columns(const PointSet& points, std::int32_t x0, std::int32_t x1) {
    PointSet out;
    for (const Point& p : points) {
      if (p.first >= x0 && p.first < x1) out.insert(p);
    }
    return out;
  }
};

}  // namespace

// The block of lines is centred in the rectangle; the inside alignment places the lines in it.
TEST_F(Layout, InsideAlignmentPlacesLinesInTheCentredBlock) {
  const QString first = "Short", second = "A much longer line";
  for (int align : {0, 1, 2}) {
    SCOPED_TRACE(testing::Message() << "alignment " << align);
    prepare(2, 500);
    const gdi::Rect rect{20, 0, 480, Picture1.Height() - 5};
    DrawFormattedText(SubDib, first + "\r\n" + second, rect, Picture1, 0, kBlack, align, false, 0, kGrey70);
    const std::int32_t top = rect.bottom - 2 * lineHeight() - 3;
    const std::int32_t w1 = widthOf(first), w2 = widthOf(second);
    ASSERT_LT(w1, w2);
    const std::int32_t x1 = penX(first, 0, top), x2 = penX(second, 1, top);
    const double centre = (rect.left + rect.right) / 2.0;
    switch (align) {
      case 0:
        EXPECT_EQ(x1, x2);
        EXPECT_LE(std::abs(x2 + w2 / 2.0 - centre), 0.5);
        break;
      case 1:
        EXPECT_LE(std::abs(x1 + w1 / 2.0 - centre), 0.5);
        EXPECT_LE(std::abs(x2 + w2 / 2.0 - centre), 0.5);
        break;
      default:
        EXPECT_EQ(x1 + w1, x2 + w2);
        EXPECT_LE(std::abs(x2 + w2 / 2.0 - centre), 0.5);
        break;
    }
  }
}

TEST_F(Layout, TrailingLineBreakDrawsTheTextOneLineHigher) {
  prepare(2);
  draw("Hello");
  const InkBox plain = boxOf(pixelsOf(1));
  prepare(2);
  draw("Hello\r\n");
  const InkBox raised = boxOf(pixelsOf(1));
  EXPECT_EQ(plain.top - raised.top, lineHeight());
  EXPECT_EQ(plain.left, raised.left);
}

TEST_F(Layout, EmptyTextDrawsNothingAndChangesNothing) {
  host.tabs[0].font.Italic = true;
  prepare(1);
  SubDib.SetColorInPalette16(rgbColor(1, 2, 3), 3);
  std::vector<RgbQuad> before(16), after(16);
  SubDib.GetPalette(before);
  draw("", 2, 3);
  SubDib.GetPalette(after);
  EXPECT_EQ(indexesUsed(), std::set<std::uint32_t>{0});
  EXPECT_EQ(before, after);
  EXPECT_EQ(SubDib.TextColor(), kWhite);
  EXPECT_TRUE(Picture1.FontItalic());
  EXPECT_FALSE(Picture1.FontBold());
}

// With the right-to-left flag the runs of a segment are ordered for right-to-left reading:
// the Latin word that comes first is drawn last, on the right; Hebrew words read from the right.
TEST_F(Layout, RightToLeftReadingOrdersTheRunsOfASegment) {
  const QString hebrewFirst = QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD");   // shalom
  const QString hebrewSecond = QString::fromUtf8("\u05E2\u05D5\u05DC\u05DD");  // olam
  const struct {
    const char* name;
    QString text;
    bool rtl;
    QString piece;   // a run drawn alone for comparison
    bool atRight;    // where that run lies in the drawn line
  } cases[] = {
      {"latin first, left to right", "abc " + hebrewFirst, false, "abc", false},
      {"latin first, right to left", "abc " + hebrewFirst, true, "abc", true},
      {"two hebrew words, right to left", hebrewFirst + " " + hebrewSecond, true, hebrewFirst, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    prepare(1, 400);
    const gdi::Rect rect = fullRect();
    DrawFormattedText(SubDib, c.text, rect, Picture1, 0, kBlack, 0, c.rtl, 0, kGrey70);
    const std::int32_t w = widthOf(c.text), wp = widthOf(c.piece);
    const std::int32_t x = static_cast<std::int32_t>(roundHalfEven(rect.left + (rect.width() - w) / 2.0));
    const std::int32_t top = rect.bottom - lineHeight() - 3;
    const std::int32_t at = c.atRight ? x + w - wp : x;
    const PointSet alone = inkAlone(c.piece, at, top, c.rtl ? gdi::DT_RTLREADING : 0u);
    ASSERT_FALSE(alone.empty());
    EXPECT_EQ(columns(pixelsOf(1), at, at + wp), columns(alone, at, at + wp));
  }
}

// DrawOutlinedText: untagged lines with an outline ring, placed at the bottom of the
// rectangle with vertical alignment 2.
TEST_F(Layout, OutlinedTextHasARingAndKeepsItsVerticalPlace) {
  prepare(2, 300);
  const gdi::Rect rect{0, 0, 300, Picture1.Height()};
  SubDib.DrawOutlinedText(u"Ring", rect, 1, 0, false, 1, kBlack);
  const PointSet topText = pixelsOf(1);
  PointSet ring = pixelsOf(2);
  ring.insert(topText.begin(), topText.end());
  EXPECT_EQ(ring, dilated(topText, 1));

  SubDib.Cls(kBlue);
  SubDib.DrawOutlinedText(u"Ring", rect, 1, 2, false, 1, kBlack);
  const PointSet bottomText = pixelsOf(1);
  EXPECT_EQ(bottomText, shifted(topText, 0, rect.bottom - lineHeight()));
}
