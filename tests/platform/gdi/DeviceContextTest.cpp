#include <gtest/gtest.h>

#include <QFontInfo>
#include <cstring>
#include <tuple>
#include <vector>

#include "platform/gdi/DeviceContext.h"

using namespace kestrava::gdi;

namespace {

// A bitmap of our own for a device context: four bits per pixel, entry 1 white.
struct Bitmap {
  Bitmap(std::int32_t w, std::int32_t h, std::int32_t bpp = 4)
      : pixels(static_cast<std::size_t>(strideFor(w, bpp)) * h), table(bpp <= 8 ? (1 << bpp) : 0) {
    if (table.size() > 1) table[1] = RgbQuad{255, 255, 255, 0};
    const auto stride = static_cast<std::int32_t>(strideFor(w, bpp));
    surface = {w, h, bpp, stride, true, pixels.data(), table.empty() ? nullptr : table.data(),
               static_cast<std::int32_t>(table.size())};
    dc.SelectBitmap(surface);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
  }
  std::vector<std::uint8_t> pixels;
  std::vector<RgbQuad> table;
  PixelSurface surface;
  DeviceContext dc;
};

LogFont logFont(const char* face, std::int32_t height, std::int32_t weight = 400) {
  LogFont lf;
  lf.lfHeight = height;
  lf.lfWeight = weight;
  std::strncpy(lf.lfFaceName.data(), face, lf.lfFaceName.size() - 1);
  return lf;
}

}  // namespace

// A face that is not installed is drawn in the family a widget of that face shows, so the
// bitmap shows the font the font label and the dialogs show.
TEST(Font, FacesResolveAsTheWidgetsResolveThem) {
  AddFaceSubstitutions();
  const struct {
    const char* face;
    QString family;
  } cases[] = {
      {"Arial", "Liberation Sans"},
      {"MS Sans Serif", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      {"No Such Face", QFontInfo(QFont("No Such Face")).family()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    const Font f = CreateFontIndirect(logFont(c.face, -29));
    EXPECT_EQ(QFontInfo(f->font).family(), c.family);
    EXPECT_EQ(QFontInfo(QFont(c.face)).family(), c.family);
    EXPECT_EQ(f->font.pixelSize(), 29);
    EXPECT_EQ(f->height, f->ascent + f->descent);
  }
  // Equal LOGFONTs share one realised font; another weight is another font.
  EXPECT_EQ(CreateFontIndirect(logFont("Arial", -29)), CreateFontIndirect(logFont("Arial", -29)));
  EXPECT_NE(CreateFontIndirect(logFont("Arial", -29)), CreateFontIndirect(logFont("Arial", -29, 700)));
  // A positive height asks for the cell height.
  EXPECT_LE(CreateFontIndirect(logFont("Arial", 33))->height, 33);
}

TEST(DrawText, CalcRectGivesAdvanceAndLineHeights) {
  Bitmap b(200, 100);
  b.dc.SelectFont(CreateFontIndirect(logFont("Arial", -20)));
  const std::int32_t h = b.dc.textHeight();
  const auto calc = [&](const QString& text, unsigned format, Rect r = {10, 5, 10, 5}) {
    b.dc.DrawText(text, r, format | DT_CALCRECT);
    return r;
  };
  const Rect hello = calc("Hello", 0);
  EXPECT_EQ(hello.left, 10);
  EXPECT_EQ(hello.top, 5);
  EXPECT_GT(hello.width(), 20);
  EXPECT_EQ(hello.height(), h);
  EXPECT_EQ(calc("Hello", DT_CENTER).width(), hello.width());
  EXPECT_EQ(calc("", 0), (Rect{10, 5, 10, 5}));
  EXPECT_EQ(calc("Hello ", 0).width(), hello.width() + calc(" ", 0).width());  // blanks count
  EXPECT_EQ(calc("Hello\r\nHi", 0).height(), 2 * h);
  EXPECT_EQ(calc("Hello\r\nHi", 0).width(), hello.width());
  EXPECT_EQ(calc("a\n\rb", 0).height(), 3 * h);
  EXPECT_EQ(calc("a\r\n", 0).height(), h);  // a final break starts no line
  // Word break keeps the lines inside the width where the words allow it.
  const Rect wrapped = calc("one two three four", DT_WORDBREAK, {0, 0, 60, 0});
  EXPECT_GT(wrapped.height(), h);
  EXPECT_LE(wrapped.width(), 60);
  EXPECT_EQ(calc("one two three four", 0, {0, 0, 60, 0}).height(), h);
}

// The outline's (2r + 1)² copies are one rasterisation spread over the offsets: it must leave
// exactly what drawing every copy does, clipping included.
// "Times New Roman" is not installed here: the bitmap's text takes the width of the serif face
// fontconfig shows it in, not that of a sans fallback.
TEST(DrawText, FaceNotInstalledMeasuresAsTheFaceItShowsIn) {
  Bitmap b(600, 60);
  const auto width = [&](const char* face) {
    b.dc.SelectFont(CreateFontIndirect(logFont(face, -20)));
    Rect r{0, 0, 0, 0};
    b.dc.DrawText(u"Subtitles in a serif face, Wm", r, DT_CALCRECT);
    return r.right;
  };
  EXPECT_EQ(width("Times New Roman"), width("Liberation Serif"));
  EXPECT_NE(width("Times New Roman"), width("Liberation Sans"));
}

TEST(DrawText, SpreadEqualsEveryCopyDrawnOnItsOwn) {
  const struct {
    Rect rect;
    unsigned format;
    std::int32_t radius;
  } cases[] = {
      {{20, 10, 180, 60}, 0, 0},          {{20, 10, 180, 60}, 0, 2},
      {{20, 10, 180, 60}, DT_CENTER, 4},  {{-15, -12, 60, 40}, 0, 3},   // off the top-left edge
      {{20, 10, 45, 25}, 0, 2},           // clipped to a small rectangle
      {{120, 30, 230, 90}, DT_RIGHT | DT_RTLREADING, 1},
      {{5, 5, 195, 75}, DT_NOCLIP, 3},    {{20, 10, 180, 60}, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top << " r" << c.radius);
    Bitmap spread(200, 80), copies(200, 80);
    for (Bitmap* b : {&spread, &copies}) b->dc.SelectFont(CreateFontIndirect(logFont("Arial", -24)));
    spread.dc.DrawTextSpread(u"Wavy Text", c.rect, c.format, c.radius);
    for (int dx = -c.radius; dx <= c.radius; ++dx) {
      for (int dy = -c.radius; dy <= c.radius; ++dy) {
        Rect r = c.rect.offset(dx, dy);
        copies.dc.DrawText(u"Wavy Text", r, c.format);
      }
    }
    EXPECT_EQ(spread.pixels, copies.pixels);
    if (c.radius >= 0) {
      EXPECT_TRUE(std::any_of(spread.pixels.begin(), spread.pixels.end(), [](std::uint8_t v) { return v; }));
    }
  }
}

TEST(DrawText, AlignmentMovesTheSameInk) {
  Bitmap left(300, 40), right(300, 40);
  for (Bitmap* b : {&left, &right}) b->dc.SelectFont(CreateFontIndirect(logFont("Arial", -20)));
  Rect r{0, 0, 300, 40};
  left.dc.DrawText(u"Edge", r, 0);
  Rect m = r;
  left.dc.DrawText(u"Edge", m, DT_CALCRECT);
  right.dc.DrawText(u"Edge", r, DT_RIGHT);
  const std::int32_t shift = 300 - m.width();
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x + shift < 300; ++x) {
      ASSERT_EQ(left.surface.pixel(x, y), right.surface.pixel(x + shift, y)) << x << "," << y;
    }
  }
}

TEST(PixelSurface, NearestEntryIsTheFirstOfTheClosest) {
  const RgbQuad table[4] = {{0, 0, 0, 0}, {10, 10, 10, 0}, {10, 10, 10, 0}, {0, 0, 255, 0}};
  EXPECT_EQ(nearestIndex(table, 4, RGB(0, 0, 0)), 0);
  EXPECT_EQ(nearestIndex(table, 4, RGB(9, 9, 9)), 1);
  EXPECT_EQ(nearestIndex(table, 4, RGB(200, 0, 0)), 3);
  EXPECT_EQ(nearestIndex(table, 4, RGB(5, 5, 5)), 0);  // equally near 0 and 1: the first
}

TEST(Blit, TransparentCopyLeavesTheKeyColourOut) {
  Bitmap src(2, 1, 24), dst(4, 1, 24);
  src.surface.setPixel(0, 0, src.surface.pixelValueFor(RGB(0, 0, 255)));  // the key
  src.surface.setPixel(1, 0, src.surface.pixelValueFor(RGB(9, 8, 7)));
  dst.dc.FillRect({0, 0, 4, 1}, RGB(1, 1, 1));
  EXPECT_NE(TransparentBlt(dst.dc, 0, 0, 4, 1, src.dc, 0, 0, 2, 1, RGB(0, 0, 255)), 0);
  EXPECT_EQ(dst.surface.colorOf(dst.surface.pixel(0, 0)), RGB(1, 1, 1));
  EXPECT_EQ(dst.surface.colorOf(dst.surface.pixel(1, 0)), RGB(1, 1, 1));
  EXPECT_EQ(dst.surface.colorOf(dst.surface.pixel(2, 0)), RGB(9, 8, 7));
  EXPECT_EQ(dst.surface.colorOf(dst.surface.pixel(3, 0)), RGB(9, 8, 7));
}

TEST(Blit, PaletteBitmapsWithEqualTablesKeepTheirIndexes) {
  Bitmap src(2, 1), dst(2, 1);
  src.table[2] = dst.table[2] = RgbQuad{255, 255, 255, 0};  // entries 1 and 2 alike
  src.surface.setPixel(1, 0, 2);
  EXPECT_NE(StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 2, 1, SRCCOPY), 0);
  EXPECT_EQ(dst.surface.pixel(1, 0), 2u);
  EXPECT_EQ(StretchBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 2, 1, 0x00EE0086), 0);  // not SRCCOPY
}

// Copying works alike between any two depths, stretched or not, and placed partly off the
// target or reaching past the source: every pixel of the target takes the colour of the source
// pixel nearest to it, as the target's depth shows that colour (a palette target its nearest
// entry), and a pixel whose nearest lies outside the source is left. The colours are ones
// every depth holds exactly.
TEST(Blit, EveryDepthCopiesToEveryDepth) {
  const ColorRef colours[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 132, 255)};
  const auto fillTable = [&colours](Bitmap& b, bool reversed) {
    for (std::size_t i = 0; i < b.table.size(); ++i) {
      const ColorRef c = colours[reversed ? 3 - i % 4 : i % 4];
      b.table[i] = RgbQuad{std::uint8_t(GetBValue(c)), std::uint8_t(GetGValue(c)), std::uint8_t(GetRValue(c)), 0};
    }
  };
  for (const int from : {1, 4, 8, 16, 24, 32}) {
    for (const int to : {1, 4, 8, 16, 24, 32}) {
      for (const auto& [stretched, at, srcX] : {std::tuple{false, 1, 0}, {true, 1, 0}, {false, -2, 1}, {false, 1, -1}, {true, 3, 2}}) {
        SCOPED_TRACE(testing::Message() << from << " to " << to << (stretched ? " bits, stretched" : " bits")
                                        << " at " << at << " from " << srcX);
        Bitmap src(7, 5, from), dst(13, 9, to);
        fillTable(src, false);
        fillTable(dst, true);
        const int kinds = from == 1 ? 2 : 4;
        for (int y = 0; y < 5; ++y) {
          for (int x = 0; x < 7; ++x) src.surface.setPixel(x, y, src.surface.pixelValueFor(colours[(x * 3 + y) % kinds]));
        }
        dst.dc.FillRect({0, 0, 13, 9}, RGB(255, 255, 255));
        const int w = stretched ? 11 : 7, h = stretched ? 8 : 5;
        ASSERT_NE(StretchBlt(dst.dc, at, 1, w, h, src.dc, srcX, 0, 7, 5, SRCCOPY), 0);
        for (int y = 0; y < 9; ++y) {
          for (int x = 0; x < 13; ++x) {
            ColorRef want = RGB(255, 255, 255);
            if (x >= at && x < at + w && y >= 1 && y < 1 + h) {
              const int sx = srcX + (2 * (x - at) + 1) * 7 / (2 * w), sy = (2 * (y - 1) + 1) * 5 / (2 * h);
              if (sx >= 0 && sx < 7) want = src.surface.colorOf(src.surface.pixel(sx, sy));
            }
            ASSERT_EQ(dst.surface.colorOf(dst.surface.pixel(x, y)), dst.surface.colorOf(dst.surface.pixelValueFor(want)))
                << x << "," << y;
          }
        }
      }
    }
  }
}
