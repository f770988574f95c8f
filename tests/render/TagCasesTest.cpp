#include "RenderFixture.h"

#include "common/NumberText.h"

using namespace kestrava;
using namespace kestrava::test;

namespace {

// A run of text drawn in one style and one palette entry.
struct Piece {
  const char16_t* text;
  bool bold;
  bool italic;
  std::uint32_t index;
};

struct TagCase {
  const char* name;
  const char16_t* text;
  bool surfaceBold;
  bool surfaceItalic;
  std::vector<std::vector<Piece>> lines;
  OleColor entry3;  // what palette entry 3 holds afterwards
};

class TagCases : public RenderFixture {
 protected:
  FontDescription styled(bool bold, bool italic) const {
    FontDescription f = host.tabs[0].font;
    f.Bold = bold;
    f.Italic = italic;
    return f;
  }

  // What the lines look like when each piece is drawn on its own, left to right, in its style:
  // the block centred in the rectangle, the lines left-aligned in it, no outline or shadow.
  void drawExpected(cDIB& out, const std::vector<std::vector<Piece>>& lines) {
    ASSERT_TRUE(out.Create(SubDib.Width(), SubDib.Height(), 4));
    std::vector<RgbQuad> palette(16);
    SubDib.GetPalette(palette);
    out.SetPalette(palette);
    out.Cls(Picture1.BackColor());
    const gdi::Rect rect = fullRect();
    const auto width = [&](const Piece& p) {
      out.SetFont(styled(p.bold, p.italic));
      gdi::Rect r{0, 0, 0, 0};
      out.hdc()->DrawText(QString::fromUtf16(p.text), r, gdi::DT_CALCRECT);
      return r.width();
    };
    std::int32_t widest = 0;
    for (const auto& line : lines) {
      std::int32_t w = 0;
      for (const Piece& p : line) w += width(p);
      widest = std::max(widest, w);
    }
    const std::int32_t h = lineHeight();
    const std::int32_t top = rect.bottom - static_cast<std::int32_t>(lines.size()) * h - 3;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      std::int32_t x = static_cast<std::int32_t>(roundHalfEven(rect.left + (rect.width() - widest) / 2.0));
      for (const Piece& p : lines[i]) {
        const std::int32_t w = width(p);
        const RgbQuad& q = palette[p.index];
        out.hdc()->SetTextColor(gdi::RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
        gdi::Rect r{x, top + static_cast<std::int32_t>(i) * h, rect.right, rect.bottom};
        out.hdc()->DrawText(QString::fromUtf16(p.text), r, 0);
        x += w;
      }
    }
  }
};

}  // namespace

TEST_F(TagCases, TagsSwitchStyleAndColourPerSegment) {
  const OleColor red = rgbColor(255, 0, 0);
  const TagCase cases[] = {
      {"italic then upright", u"<i>one</i> two", false, false,
       {{{u"one", false, true, 1}, {u" two", false, false, 1}}}, kGrey70},
      {"bold italic, the bold ending at </b>", u"<b><i>x</i> y</b> z", false, false,
       {{{u"x", true, true, 1}, {u" y", true, false, 1}, {u" z", false, false, 1}}}, kGrey70},
      {"a font tag restores the entry italic", u"<i>a <font color=#FF0000>b</font></i>", false, false,
       {{{u"a ", false, true, 1}, {u"b", false, false, 3}}}, red},
      {"colour on the second line", u"Hello\r\n<font color=#FF0000>World</font>", false, false,
       {{{u"Hello", false, false, 1}}, {{u"World", false, false, 3}}}, red},
      {"upper-case tags are the tags", u"<B>x</B> y", false, false,
       {{{u"x", true, false, 1}, {u" y", false, false, 1}}}, kGrey70},
      {"an upper-case font tag", u"<I>a <FONT COLOR=#FF0000>b</FONT></I>", false, false,
       {{{u"a ", false, true, 1}, {u"b", false, false, 3}}}, red},
      {"underline and strike-through are left out", u"<u>one</u> <S>two</s>", false, false,
       {{{u"one", false, false, 1}, {u" ", false, false, 1}, {u"two", false, false, 1}}}, kGrey70},
      {"override blocks are left out", u"{\\an8}Top\r\n{\\an3}<i>down</i>", false, false,
       {{{u"Top", false, false, 1}}, {{u"down", false, true, 1}}}, kGrey70},
      {"a brace without its end is text", u"a {b", false, false,
       {{{u"a {b", false, false, 1}}}, kGrey70},
      {"a colour name reads as hex pairs", u"<font color=red>x</font>", false, false,
       {{{u"x", false, false, 3}}}, rgbColor(0, 13, 0)},
      {"quotes and # are dropped", u"<font color=\"#00FF80\">x</font> y", false, false,
       {{{u"x", false, false, 3}, {u" y", false, false, 1}}}, rgbColor(0, 255, 128)},
      {"a colour not first names none", u"<font size=2 color=#FF8000>x</font>", false, false,
       {{{u"x", false, false, 1}}}, kGrey70},
      {"an unclosed font tag is skipped", u"<i>a<font b", false, false,
       {{{u"a", false, true, 1}, {u"b", false, false, 1}}}, kGrey70},
      {"</b> keeps a bold surface bold", u"x</b> y", true, false,
       {{{u"x", true, false, 1}, {u" y", true, false, 1}}}, kGrey70},
      {"italic carries across the line break", u"<i>one\r\ntwo</i>", false, false,
       {{{u"one", false, true, 1}}, {{u"two", false, true, 1}}}, kGrey70},
  };
  for (const TagCase& c : cases) {
    SCOPED_TRACE(c.name);
    host.tabs[0].font.Bold = c.surfaceBold;
    host.tabs[0].font.Italic = c.surfaceItalic;
    prepare(static_cast<std::int32_t>(c.lines.size()), 300);
    DrawFormattedText(SubDib, QString::fromUtf16(c.text), fullRect(), Picture1, 0, kBlack, 0, false, 0, kGrey70);

    std::vector<RgbQuad> palette(16);
    SubDib.GetPalette(palette);
    std::uint8_t r, g, b;
    ColorToRGB(c.entry3, r, g, b);
    EXPECT_EQ(palette[3], (RgbQuad{b, g, r, 0}));

    cDIB expected;
    drawExpected(expected, c.lines);
    const QImage want = expected.image();
    const QImage got = SubDib.image();
    int differing = 0;
    for (int y = 0; y < got.height(); ++y) {
      for (int x = 0; x < got.width(); ++x) differing += got.pixel(x, y) != want.pixel(x, y);
    }
    EXPECT_EQ(differing, 0);
    EXPECT_LT(pixelsOf(0).size(), static_cast<std::size_t>(SubDib.Width() * SubDib.Height()));
    // The surface's style and the text colour are as on entry.
    EXPECT_EQ(Picture1.FontBold(), c.surfaceBold);
    EXPECT_EQ(Picture1.FontItalic(), c.surfaceItalic);
    EXPECT_EQ(SubDib.TextColor(), kWhite);
  }
}

// Entry 3 is shared: a colour tag is written into it before the segment that ends at the tag
// is drawn, so the shadow drawn on earlier lines shows in the tag's colour, while the shadows
// drawn from there on are matched to the entry nearest to the shadow colour.
TEST_F(TagCases, ColourTagRecoloursTheShadowAlreadyDrawn) {
  prepare(2, 300);
  draw("Hi\r\nthere <font color=#FF0000>x</font>", 0, 3, 0);
  std::vector<RgbQuad> palette(16);
  SubDib.GetPalette(palette);
  EXPECT_EQ(palette[3], (RgbQuad{0, 0, 255, 0}));
  const InkBox entry3 = boxOf(pixelsOf(3));    // "Hi"'s shadow and the red "x"
  const InkBox nearest = boxOf(pixelsOf(15));  // the shadows of "there " and "x"
  ASSERT_FALSE(entry3.empty());
  ASSERT_FALSE(nearest.empty());
  EXPECT_LT(entry3.top + lineHeight() / 2, nearest.top);
}

// Without a colour tag, the fore, outline and shadow colours land on entries 1, 2 and 3.
TEST_F(TagCases, ColoursMatchTheirPaletteEntries) {
  prepare(1);
  draw("Plain", 1, 2);
  EXPECT_EQ(indexesUsed(), (std::set<std::uint32_t>{0, 1, 2, 3}));
}
