#include "RenderFixture.h"

using namespace kestrava;
using namespace kestrava::test;

namespace {

class Measure : public RenderFixture {
 protected:
  void SetUp() override { prepare(2, 640); }

  std::pair<std::int32_t, std::int32_t> measure(const QString& text) {
    std::int32_t w = -1, h = -1;
    MeasureFormattedText(SubDib, text, {0, 0, 0, 0}, Picture1, w, h, false);
    return {w, h};
  }

  std::int32_t advance(const QString& text, bool bold = false) {
    cDIB scratch;
    EXPECT_TRUE(scratch.Create(4, 4, 4));
    FontDescription f = host.tabs[0].font;
    f.Bold = bold;
    scratch.SetFont(f);
    gdi::Rect r{0, 0, 0, 0};
    scratch.hdc()->DrawText(text, r, gdi::DT_CALCRECT);
    return r.width();
  }
};

}  // namespace

TEST_F(Measure, WidestLineAndLineHeightTimesLines) {
  const std::int32_t h = lineHeight();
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
  EXPECT_FALSE(MeasureFormattedTextEx(SubDib, line, {0, 0, w - 60, 100}, Picture1, false, overflow, fontTag));
  EXPECT_EQ(overflow, 60);

  overflow = -7;
  EXPECT_FALSE(MeasureFormattedTextEx(SubDib, line + "\r\nx", {0, 0, w - 60, lineHeight() - 1}, Picture1, false,
                                      overflow, fontTag));
  EXPECT_EQ(overflow, -7);
  EXPECT_TRUE(MeasureFormattedTextEx(SubDib, line, {10, 0, 10 + w, 100}, Picture1, false, overflow, fontTag));
}

TEST_F(Measure, FontTagFlagIsSetByAClosedFontTagAndNeverCleared) {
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

// Measuring switches bold off at "</b>" where drawing goes back to a bold surface's bold.
TEST_F(Measure, ClosingTagsSwitchStylesOffWhenMeasuring) {
  host.tabs[0].font.Bold = true;
  prepare(2, 640);
  const auto [w, h] = measure("</b>x");
  EXPECT_EQ(w, advance("x", false));
  EXPECT_EQ(h, lineHeight());
  EXPECT_TRUE(Picture1.FontBold());  // the surface is as on entry
  EXPECT_NE(advance("x", true), advance("x", false)) << "the test needs a bold x wider than an upright one";
}
