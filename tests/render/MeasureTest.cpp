/*
 * Checks the width, height and fit verdict of formatted text against widths worked out apart from
 * it: each run of text is measured alone on a scratch bitmap and the widths are added up. The
 * tests build on one another, from plain line counts through overflow and style switching to the
 * overload that gives the verdict alone, which is held to the result of the full one. They share
 * the font in host.tabs[0], and a test that changes it calls prepare again before measuring.
 */
#include "RenderFixture.h"

using namespace kestrava;
using namespace kestrava::test;

namespace {

class Measure : public RenderFixture {
 protected:
  void SetUp() override { prepare(2, 640); }

  std::pair<std::int32_t, std::int32_t> measure(const QString& text) {
    // Starts at -1 because several cases expect 0 by 0; an output left unwritten then fails
    // instead of passing by chance.
    std::int32_t w = -1, h = -1;
    MeasureFormattedText(SubDib, text, {0, 0, 0, 0}, Picture1, w, h, false);
    return {w, h};
  }

  // Face and size come from host.tabs[0].font, but bold and italic are both overwritten on a copy,
  // so the surface's own style never leaks into an expected width.
  std::int32_t advance(const QString& text, bool bold = false, bool italic = false) {
    cDIB scratch;
    EXPECT_TRUE(scratch.Create(4, 4, 4));
    FontDescription f = host.tabs[0].font;
    f.Bold = bold;
    f.Italic = italic;
    scratch.SetFont(f);
    gdi::Rect r{0, 0, 0, 0};
    // DT_CALCRECT only sizes r and draws nothing, so a 4 by 4 bitmap is enough for text of any
    // length.
    scratch.hdc()->DrawText(text, r, gdi::DT_CALCRECT);
    return r.width();
  }
};

}  // namespace

TEST_F(Measure, WidestLineAndLineHeightTimesLines) {
  const std::int32_t h = lineHeight();
  // Runs in different styles are summed one by one: "a<b>b</b>c" is a, then a bold b, then c. A
  // line break counts its next line even if that holds only tags, giving 2 * h, while tags without
  // any break give a height of 0.
  const struct {
    const char* text;
    std::int32_t width;
    std::int32_t height;
  } cases[] = {
      {"", 0, 0},
      {"Hello", advance("Hello"), h},
      {"Hello\r\nWorld!", std::max(advance("Hello"), advance("World!")), 2 * h},
      {"Hello\r\n<i></i>", advance("Hello"), 2 * h},  // a tags-only line adds no width
      {"<b></b>", 0, 0},                              // nor a line height
      {"a<b>b</b>c", advance("a") + advance("b", true) + advance("c"), h},
      {"a<B>b</B>c", advance("a") + advance("b", true) + advance("c"), h},
      {"{\\an8}<u>Hello</u>\r\n<s>World!</s>", std::max(advance("Hello"), advance("World!")), 2 * h},
      {"{\\an3}", 0, 0},  // markup alone is no text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto [w, ht] = measure(c.text);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(ht, c.height);
  }
}

// The fit test counts one line fewer than the text has: the two-line bitmap is the measure.
TEST_F(Measure, FitsByOneLineFewerThanTheTextHas) {
  const std::int32_t h = lineHeight();
  // Two lines fit in a box of h and fail at h - 1; four lines fail at 2 * h and fit at 3 * h.
  const struct {
    const char* text;
    std::int32_t boxHeight;
    bool fits;
  } cases[] = {
      {"", 0, true},
      {"one\r\ntwo", h, true},
      {"one\r\ntwo", h - 1, false},
      {"one\r\ntwo\r\nthree", 2 * h, true},
      {"one\r\ntwo\r\nthree\r\nfour", 2 * h, false},
      {"one\r\ntwo\r\nthree\r\nfour", 3 * h, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " in " << c.boxHeight);
    // A marker value no case should replace: neither a fit nor a failure by height alone writes
    // the overflow.
    std::int32_t overflow = -7;
    bool fontTag = false;
    EXPECT_EQ(MeasureFormattedTextEx(SubDib, QString::fromUtf8(c.text), {0, 0, 640, c.boxHeight}, Picture1, false, overflow, fontTag), c.fits);
    EXPECT_EQ(overflow, -7);
  }
}

TEST_F(Measure, TooWideGivesTheOverflowOnlyWhenHighEnough) {
  const QString line = "A rather long line of subtitle text, wider than the box";
  const std::int32_t w = advance(line);
  std::int32_t overflow = -7;
  bool fontTag = false;
  // One line needs no height under the fit rule, so only the width fails: w against w - 60 leaves
  // 60.
  EXPECT_FALSE(MeasureFormattedTextEx(SubDib, line, {0, 0, w - 60, 100}, Picture1, false, overflow, fontTag));
  EXPECT_EQ(overflow, 60);

  overflow = -7;
  // Two lines need one line height and the box is a pixel short. The first line is still 60 too
  // wide, but the height failure leaves the marker in place.
  EXPECT_FALSE(MeasureFormattedTextEx(SubDib, line + "\r\nx", {0, 0, w - 60, lineHeight() - 1}, Picture1, false,
                                      overflow, fontTag));
  EXPECT_EQ(overflow, -7);
  // The box starts at 10 and is exactly w wide, so it is the width that counts, not the right
  // edge, and an equal width fits.
  EXPECT_TRUE(MeasureFormattedTextEx(SubDib, line, {10, 0, 10 + w, 100}, Picture1, false, overflow, fontTag));
}

TEST_F(Measure, FontTagFlagIsSetByAClosedFontTagAndNeverCleared) {
  // The flag is only ever raised, so the caller must initialise it. A tag without its closing
  // bracket does not raise it.
  const struct {
    const char* text;
    bool before;
    bool after;
  } cases[] = {
      {"<font color=#FF0000>x</font>", false, true},
      {"<font color=#FF0000", false, false},
      {"plain", true, true},
      {"<b>x</b>", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::int32_t overflow = 0;
    bool fontTag = c.before;
    MeasureFormattedTextEx(SubDib, QString::fromUtf8(c.text), {0, 0, 640, 100}, Picture1, false, overflow, fontTag);
    EXPECT_EQ(fontTag, c.after);
  }
}

// A line is measured in the fonts it is drawn in: closing tags go back to the surface's own
// style (a bold face stays bold after "</b>") and a font tag to its italic, as in the drawing.
TEST_F(Measure, TagsSwitchStylesAsTheDrawingDoes) {
  // A run of text with the style it is expected to be measured in, after the surface's style and
  // the tags are combined.
  struct Piece {
    const char* text;
    bool bold, italic;
  };
  const struct {
    const char* text;
    bool surfaceBold, surfaceItalic;
    std::vector<Piece> pieces;
  } cases[] = {
      {"</b> plain.", true, false, {{" plain.", true, false}}},
      {"<b>Bold</b> plain.", true, false, {{"Bold", true, false}, {" plain.", true, false}}},
      {"</i> plain.", false, true, {{" plain.", false, true}}},
      {"<i>Italic</i> plain.", false, true, {{"Italic", false, true}, {" plain.", false, true}}},
      {"<b><i>x</i> plain</b> plain.", true, true,
       {{"x", true, true}, {" plain", true, true}, {" plain.", true, true}}},
      {"<i>a <font color=#FF0000>plain.</font></i>", false, false, {{"a ", false, true}, {"plain.", false, false}}},
      {"<i>a</font> plain.", true, false, {{"a", true, true}, {" plain.", true, false}}},
  };
  // A serif face: its italic letters are not as wide as its upright ones.
  host.tabs[0].font.Name = "Liberation Serif";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    host.tabs[0].font.Bold = c.surfaceBold;
    host.tabs[0].font.Italic = c.surfaceItalic;
    // Must follow the style changes above, as the checks below expect Picture1 to carry this
    // case's style.
    prepare(2, 640);
    std::int32_t drawn = 0;
    for (const Piece& p : c.pieces) drawn += advance(p.text, p.bold, p.italic);
    const auto [w, h] = measure(c.text);
    EXPECT_EQ(w, drawn);
    EXPECT_EQ(h, lineHeight());
    EXPECT_EQ(Picture1.FontBold(), c.surfaceBold);  // the surface is as on entry
    EXPECT_EQ(Picture1.FontItalic(), c.surfaceItalic);
  }
  host.tabs[0].font.Bold = host.tabs[0].font.Italic = false;
  // If the styles had equal widths, the sums above would match even when a run was measured in the
  // wrong one.
  EXPECT_NE(advance(" plain.", true), advance(" plain.")) << "the test needs a bold text of another width";
  EXPECT_NE(advance(" plain.", false, true), advance(" plain.")) << "and an italic text of another width";
}

// The verdict alone stops measuring once it is known; it must be the verdict of the full
// measuring for every text, with the same font-tag flag and the same font left in the bitmap
// (the next text's first segment is measured in it).
TEST_F(Measure, TheVerdictAloneIsTheFullMeasuresVerdict) {
  const std::int32_t h = lineHeight();
  const QString longFit(600, u'i');
  const std::int32_t longWidth = advance(longFit);
  QString manyLines, manyEmpty, manyThenBreak;
  for (int i = 0; i < 40; ++i) {
    manyLines += "x\r\n";
    manyEmpty += "<i></i>\r\n";
    manyThenBreak += "\r\n";
  }
  const QString tooWide = QString(400, u'W');
  // No verdict is written here, since the full measuring supplies it. The boxes sit at the limits:
  // longWidth against one pixel less, 41 lines against 40 * h and against 10, and boxes of
  // negative width or height.
  const struct {
    QString text;
    gdi::Rect rect;
  } cases[] = {
      {"", {0, 0, 640, h}},
      {"Hello", {0, 0, 640, h}},
      {"Hello\r\nWorld", {0, 0, 640, h}},
      {"Hello\r\nWorld", {0, 0, 640, h - 1}},
      {"Hello\r\nWorld", {0, 0, advance("World") - 1, h}},
      {"<i>one</i> <b>two", {0, 0, 640, h}},
      {"<i>one</i> <b>two", {0, 0, 20, h}},
      {tooWide + "\r\n<b>x <font color=#ff0000>y", {0, 0, 640, 3 * h}},
      {"a <i>" + tooWide + "</i> b\r\n<i>c", {0, 0, 640, 100 * h}},
      {longFit, {0, 0, longWidth, h}},
      {longFit, {0, 0, longWidth - 1, h}},
      {"<b>" + longFit + "\n" + longFit + "</b>x", {0, 0, longWidth + 1, 4 * h}},
      {manyLines + "x", {0, 0, 640, 10}},
      {manyLines + "x", {0, 0, 640, 40 * h}},
      {manyEmpty + "<b>", {0, 0, 640, 10}},
      {manyLines + "\n", {0, 0, 640, 10}},
      {manyThenBreak + QString(QChar(0x200B)), {0, 0, 640, 10}},
      {"{\\an8}" + tooWide, {0, 0, 640, h}},
      {"Hello", {0, 10, 640, 0}},
      {"", {0, 10, 640, 0}},
      {manyEmpty, {0, 0, -1, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text.left(40).toStdString() << " (" << c.text.size() << ") in "
                                    << c.rect.width() << " x " << c.rect.height());
    prepare(2, 640);
    std::int32_t overflow = 0;
    bool fullFontTag = false;
    const bool full = MeasureFormattedTextEx(SubDib, c.text, c.rect, Picture1, false, overflow, fullFontTag);
    // Kept as a copy, because the bitmap is prepared anew before the second measuring.
    const gdi::LogFont fullFont = SubDib.hdc()->font()->logFont;
    // Measuring leaves its last font in the bitmap, so both overloads need the same fresh start
    // for their final fonts to be comparable.
    prepare(2, 640);
    bool fontTag = false;
    EXPECT_EQ(MeasureFormattedTextEx(SubDib, c.text, c.rect, Picture1, false, fontTag), full);
    EXPECT_EQ(fontTag, fullFontTag);
    EXPECT_EQ(SubDib.hdc()->font()->logFont, fullFont);
    EXPECT_FALSE(Picture1.FontBold());
  }
}

// However long a text, the verdict costs about the rectangle's width of it.
TEST_F(Measure, TheVerdictOfAHugeTextCostsARectanglesWidthOfIt) {
  QString words;
  while (words.size() < 1'000'000) words += "The river <i>was</i> quiet ";
  QString lines;
  while (lines.size() < 1'000'000) lines += "The river\r\n";
  // The texts fail in different ways: an unbroken line, words with style tags between them, some
  // 90,000 short lines that are too high, and a short line before a huge one, where the height
  // fits and the second line is too wide.
  const QString cases[] = {QString(1'000'000, u'W'), words, lines, "Short\r\n" + QString(1'000'000, u'x')};
  for (const QString& text : cases) {
    SCOPED_TRACE(text.left(20).toStdString());
    bool fontTag = false;
    // The counter keeps running across calls, so only the difference belongs to this text.
    const std::int64_t before = measuredCharacters();
    EXPECT_FALSE(MeasureFormattedTextEx(SubDib, text, {0, 0, 640, 2 * lineHeight()}, Picture1, false, fontTag));
    EXPECT_LE(measuredCharacters() - before, 1024);
  }
}
