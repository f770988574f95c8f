#include "RenderFixture.h"

using namespace kestrava;
using namespace kestrava::test;

using OutlineShadow = RenderFixture;

// The shadow lies under the text moved by the offset plus the outline width (away from 0);
// the outline is the text spread by the outline width in every direction; the text is on top.
TEST_F(OutlineShadow, ShadowOutlineAndTextLieWhereTheirCopiesFall) {
  const struct {
    int outline, shadow, shift;
  } cases[] = {{2, 3, 5}, {2, -3, -5}, {2, 0, 0}, {0, 3, 3}, {0, 0, 0}, {4, 3, 7}, {1, -1, -2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "outline " << c.outline << " shadow " << c.shadow);
    prepare(1);
    draw("Hello", c.outline, c.shadow);
    const PointSet text = pixelsOf(1);
    const PointSet outline = pixelsOf(2);
    const PointSet shadow = pixelsOf(3);
    ASSERT_FALSE(text.empty());

    if (c.outline == 0) {
      EXPECT_TRUE(outline.empty());
    } else {
      PointSet ring = outline;
      ring.insert(text.begin(), text.end());
      EXPECT_EQ(ring, dilated(text, c.outline));
    }

    if (c.shift == 0) {
      EXPECT_TRUE(shadow.empty());
    } else {
      ASSERT_FALSE(shadow.empty());
      const PointSet cast = shifted(text, c.shift, c.shift);
      for (const Point& p : shadow) EXPECT_TRUE(cast.count(p)) << p.first << "," << p.second;
      // Where the moved text is not covered by outline or text, the shadow shows.
      for (const Point& p : cast) {
        if (!text.count(p) && !outline.count(p)) {
          EXPECT_TRUE(shadow.count(p)) << p.first << "," << p.second;
        }
      }
    }
    const auto used = indexesUsed();
    EXPECT_TRUE(std::all_of(used.begin(), used.end(), [](std::uint32_t i) { return i <= 3; }));
  }
}

// Each segment is shadowed and outlined before the next is drawn, so a later segment's outline
// may cover an earlier segment's text: the outline of "b" eats into the end of "a" here.
TEST_F(OutlineShadow, LaterSegmentsOutlineDrawsOverEarlierText) {
  prepare(1);
  draw("<b>ab</b>", 3, 0);
  const PointSet oneSegment = pixelsOf(1);
  prepare(1);
  draw("<b>a</b><b>b</b>", 3, 0);
  const PointSet twoSegments = pixelsOf(1);
  // Same glyphs at the same places (no kerning), minus what the second outline covered.
  EXPECT_LT(twoSegments.size(), oneSegment.size());
  for (const Point& p : twoSegments) EXPECT_TRUE(oneSegment.count(p));
}

// Text beyond the rectangle is cut at its right edge, the outline copies at their moved edges.
TEST_F(OutlineShadow, TextIsClippedToTheRectangle) {
  prepare(1, 200);
  const gdi::Rect r{0, 0, 60, Picture1.Height() - 5};
  DrawFormattedText(SubDib, u"A long line that does not fit", r, Picture1, 2, kBlack, 0, false, 0, kGrey70);
  const InkBox text = boxOf(pixelsOf(1));
  const InkBox outline = boxOf(pixelsOf(2));
  ASSERT_FALSE(text.empty());
  EXPECT_LT(text.right, 60);
  EXPECT_LE(outline.right, 61);  // the copy moved 2 to the right keeps inside its own rectangle
  EXPECT_LT(text.left, 0 + 5);   // the block, wider than the rectangle, starts left of it
}
