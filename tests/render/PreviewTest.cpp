#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "render/Preview.h"

using namespace kestrava;
using namespace kestrava::test;

namespace {

constexpr OleColor kGrey = rgbColor(90, 100, 110);

// A frame of one colour, as the grab leaves it: 24 bits per pixel.
void makeFrame(cDIB& frame, std::int32_t width, std::int32_t height) {
  ASSERT_TRUE(frame.Create(width, height, 24));
  frame.Cls(kGrey);
}

// A subtitle bitmap of the background colour with a block of fore (entry 1) in it.
void makeLine(cDIB& sub, std::int32_t width, std::int32_t height, const gdi::Rect& block) {
  ASSERT_TRUE(sub.Create(width, height, 4));
  sub.SetPalette(SubtitlePalette(kBlue, kWhite, kBlack, kGrey70));
  sub.Cls(kBlue);
  sub.hdc()->FillRect(block, kWhite);
}

OleColor colourAt(RenderSurface& surface, int x, int y) {
  const auto& s = surface.hdc()->surface();
  return s.colorOf(s.pixel(x, y));
}

}  // namespace

TEST(PreviewLines, OneMoreThanTheCrLfPairs) {
  EXPECT_EQ(previewLineCount(u"one line"), 1);
  EXPECT_EQ(previewLineCount(u"one\r\ntwo\r\nthree"), 3);
  EXPECT_EQ(previewLineCount(u"\r\n\r\n"), 3);
  EXPECT_EQ(previewLineCount(u"a\nb"), 1);
}

TEST(PreviewPlacement, AShareOfTheSlidersMaximum) {
  EXPECT_FLOAT_EQ(verticalFraction(120, 480), 0.25f);
  EXPECT_FLOAT_EQ(verticalFraction(0, 480), 0.0f);  // "22|": own position 0
  // A slider without range (its maximum 0) puts the line on the bottom, not at a division by 0.
  EXPECT_FLOAT_EQ(verticalFraction(40, 0), 0.0f);
  EXPECT_FLOAT_EQ(verticalFraction(0, 0), 0.0f);
}

struct PlaceCase {
  const char* name;
  std::int32_t compositeWidth, compositeHeight, bitmapWidth, subWidth, subHeight;
  float fraction;
  std::int32_t offset;
  OverlayRect want;
};

class OverlayPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(OverlayPlace, LandsWhereTheRulesPutIt) {
  const PlaceCase& c = GetParam();
  EXPECT_EQ(overlayRect(c.compositeWidth, c.compositeHeight, c.compositeHeight, c.bitmapWidth, c.subWidth,
                        c.subHeight, c.fraction, c.offset),
            c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlayPlace,
    ::testing::Values(
        // Centred, the bitmap's bottom on the frame's bottom.
        PlaceCase{"Bottom", 720, 576, 720, 400, 78, 0.0f, 0, {160, 498, 400, 78}},
        // The top of the range puts its top edge on the frame's top.
        PlaceCase{"Top", 720, 576, 720, 400, 78, 1.0f, 0, {160, 0, 400, 78}},
        // A quarter of the free height: 0.25 x 498 = 124.5, to the even 124.
        PlaceCase{"Quarter", 720, 576, 720, 400, 78, 0.25f, 0, {160, 374, 400, 78}},
        // The 640 canvas over a 720 frame: stretched by 720/640, the height kept.
        PlaceCase{"Canvas640", 720, 576, 640, 320, 50, 0.0f, 0, {180, 526, 360, 50}},
        PlaceCase{"Offset", 720, 576, 720, 400, 78, 0.0f, 30, {190, 498, 400, 78}},
        // Offsets past either edge leave it flush with that edge.
        PlaceCase{"PastRight", 720, 576, 720, 400, 78, 0.0f, 200, {320, 498, 400, 78}},
        PlaceCase{"PastLeft", 720, 576, 720, 400, 78, 0.0f, -200, {0, 498, 400, 78}},
        // A 352 x 288 frame with the 720 canvas: the bitmap shrinks with the frame.
        PlaceCase{"SmallFrame", 352, 288, 720, 360, 50, 0.0f, 0, {88, 238, 176, 50}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ComposePreview, LinePixelsLandAtTheComputedPlaceOverTheFrame) {
  cDIB frame, sub;
  makeFrame(frame, 100, 80);
  makeLine(sub, 40, 20, {10, 5, 20, 10});
  RenderSurface Picture2;
  Picture2.setWidth(100);
  Picture2.setHeight(80);

  const OverlayRect place = overlayRect(100, 80, 80, 100, 40, 20, 0.0f, 0);
  ASSERT_EQ(place, (OverlayRect{30, 60, 40, 20}));
  ComposePreview(Picture2, frame, sub, place, kBlue);

  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 100; ++x) {
      const bool inBlock = x >= 40 && x < 50 && y >= 65 && y < 70;
      EXPECT_EQ(colourAt(Picture2, x, y), inBlock ? kWhite : kGrey) << x << "," << y;
    }
  }
}

// "22|": own position 0, so the bitmap's last row is the frame's last row.
TEST(ComposePreview, OwnPositionZeroPutsTheBottomOnTheFramesBottom) {
  cDIB frame, sub;
  makeFrame(frame, 100, 80);
  makeLine(sub, 40, 20, {0, 19, 40, 20});  // only the bitmap's bottom row is fore
  RenderSurface Picture2;
  Picture2.setWidth(100);
  Picture2.setHeight(80);
  ComposePreview(Picture2, frame, sub, overlayRect(100, 80, 80, 100, 40, 20, verticalFraction(0, 300), 0), kBlue);
  EXPECT_EQ(colourAt(Picture2, 50, 79), kWhite);
  EXPECT_EQ(colourAt(Picture2, 50, 78), kGrey);
}

TEST(ComposePreview, TheCanvasIsStretchedToTheFrameWidth) {
  cDIB frame, sub;
  makeFrame(frame, 720, 100);
  makeLine(sub, 64, 20, {0, 0, 32, 20});  // the left half fore
  RenderSurface Picture2;
  Picture2.setWidth(720);
  Picture2.setHeight(100);
  const OverlayRect place = overlayRect(720, 100, 100, 640, 64, 20, 0.0f, 0);
  ASSERT_EQ(place.width, 72);
  ComposePreview(Picture2, frame, sub, place, kBlue);
  int fore = 0;
  for (int x = 0; x < 720; ++x) fore += colourAt(Picture2, x, 90) == kWhite ? 1 : 0;
  EXPECT_EQ(fore, 36);  // 32 x 720 / 640
  EXPECT_EQ(colourAt(Picture2, place.x, 90), kWhite);
  EXPECT_EQ(colourAt(Picture2, place.x + 35, 90), kWhite);
  EXPECT_EQ(colourAt(Picture2, place.x + 36, 90), kGrey);
}

TEST(ComposePreview, AFrameWithoutABitmapPaintsNothingUnderTheLine) {
  cDIB frame, sub;
  makeLine(sub, 40, 20, {10, 5, 20, 10});
  RenderSurface Picture2;
  Picture2.setBackColor(kBlack);
  Picture2.setWidth(100);
  Picture2.setHeight(80);
  ComposePreview(Picture2, frame, sub, overlayRect(100, 80, 80, 100, 40, 20, 0.0f, 0), kBlue);
  EXPECT_EQ(colourAt(Picture2, 0, 0), kBlack);
  EXPECT_EQ(colourAt(Picture2, 45, 66), kWhite);
}

struct BoxCase {
  const char* name;
  std::int32_t frameWidth, frameHeight;
  float clientWidth, previewHeight;
  float wantWidth, wantHeight;
};

class PreviewArea : public ::testing::TestWithParam<BoxCase> {};

TEST_P(PreviewArea, KeepsTheProportionsWithinWindowAndFrame) {
  const BoxCase& c = GetParam();
  // The splitter at 100 (4 high), the separator line at 700.
  const PreviewBox box = previewBox(c.frameWidth, c.frameHeight, c.clientWidth, c.previewHeight, 100, 4, 700);
  ASSERT_TRUE(box.hasFrame);
  EXPECT_FLOAT_EQ(box.width, c.wantWidth);
  EXPECT_FLOAT_EQ(box.height, c.wantHeight);
  EXPECT_FLOAT_EQ(box.left, (c.clientWidth - c.wantWidth) / 2);
  EXPECT_FLOAT_EQ(box.top, 106 + (700 - 108 - c.wantHeight) / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewArea,
    ::testing::Values(
        // A small video is never enlarged.
        BoxCase{"Small", 352, 288, 1000, 500, 352, 288},
        // A window narrower than the frame: its width, the height in proportion.
        BoxCase{"Narrow", 720, 576, 600, 576, 600, 480},
        // A low preview area: its height, the width in proportion.
        BoxCase{"Low", 720, 576, 1000, 288, 360, 288}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreviewArea, WithoutAFrameSizeTheAreaOnlyGoesUnderTheSplitter) {
  const PreviewBox box = previewBox(0, 0, 800, 300, 100, 4, 700);
  EXPECT_FALSE(box.hasFrame);
  EXPECT_FLOAT_EQ(box.top, 106);
}

class PreviewRender : public RenderFixture {
 protected:
  void SetUp() override {
    host.tabs[0].font.Name = "Liberation Sans";
    host.tabs[0].font.Size = 22;
    prepare(2, 640);  // SubDib as the start-up and the last style change left it
  }
  void render(const QString& text, const PreviewLineStyle& style, std::int32_t bitmapWidth = 720) {
    RenderPreviewLine(host, Picture1, SubDib, bitmapWidth, text, previewLineCount(text), style);
  }
};

// The text is centred in a box of its width, the outline on both sides and the shadow's room:
// with a negative shadow the box starts right of that room, with a positive one at the left
// edge. Where the text's ink stands is measured from the same text drawn plainly at 0.
// A positive shadow lies the offset plus the outline width right of the text; all of it is on
// the bitmap, however large the offset.
TEST_F(PreviewRender, APositiveShadowIsNotCutAtTheRightEdge) {
  render("Millimetre", PreviewLineStyle{});
  const int plainLeft = boxOf(pixelsOf(1)).left;
  // The box is 2 + offset wider than the text; half of it, a half to the even neighbour.
  for (const auto& [offset, textLeft] : {std::pair{2, 2}, std::pair{3, 2}, std::pair{6, 4}, std::pair{11, 6}}) {
    PreviewLineStyle style;
    style.outlineWidth = 1;
    style.shadowOffset = offset;
    render("Millimetre", style);
    const InkBox fore = boxOf(pixelsOf(1));
    const InkBox shadow = boxOf(pixelsOf(3));
    ASSERT_FALSE(fore.empty());
    EXPECT_EQ(fore.left, plainLeft + textLeft) << offset;
    EXPECT_EQ(shadow.right, fore.right + offset + 1) << offset;
    EXPECT_LT(shadow.right, SubDib.Width()) << offset;
    EXPECT_EQ(Picture1.Width(), SubDib.Width());
  }
}

// A negative shadow starts at the bitmap's left edge: the text stands the offset and the
// outline width right of it, and the shadow, moved the offset and the outline width back, where
// the plain text stands.
TEST_F(PreviewRender, ANegativeShadowStartsAtTheLeftEdge) {
  render("Millimetre", PreviewLineStyle{});
  const int plainLeft = boxOf(pixelsOf(1)).left;
  for (const auto& [outline, offset] : {std::pair{2, -3}, std::pair{1, -1}, std::pair{0, -4}}) {
    PreviewLineStyle style;
    style.outlineWidth = outline;
    style.shadowOffset = offset;
    render("Millimetre", style);
    const InkBox fore = boxOf(pixelsOf(1));
    const InkBox shadow = boxOf(pixelsOf(3));
    EXPECT_EQ(fore.left, plainLeft - offset + outline) << offset;
    EXPECT_EQ(shadow.left, plainLeft) << offset;
    EXPECT_LT(boxOf(pixelsOf(outline > 0 ? 2 : 1)).right, SubDib.Width()) << offset;
  }
}

TEST_F(PreviewRender, TheSurfaceIsTheLinesWidthAndShowsTheBitmap) {
  PreviewLineStyle style;
  style.outlineWidth = 2;
  render("Two\r\nlines here", style);
  std::int32_t W = 0, H = 0;
  MeasureFormattedText(SubDib, u"Two\r\nlines here", gdi::Rect{}, Picture1, W, H, false);
  EXPECT_EQ(Picture1.Width(), (W + 4 + 1) / 2 * 2);  // made even
  EXPECT_EQ(SubDib.Height(), Picture1.Height());
  // The render surface shows the bitmap at its real size.
  const QImage shown = Picture1.image();
  const QImage bitmap = SubDib.image();
  ASSERT_EQ(shown.size(), bitmap.size());
  EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), bitmap.convertToFormat(QImage::Format_RGB32));
}

// A new background colour clears the surface to it, as a picture box's does; giving it the
// colour it has keeps what is drawn.
TEST_F(PreviewRender, ANewBackgroundColourClearsTheSurface) {
  const auto colours = [this] {
    std::set<OleColor> out;
    for (int y = 0; y < Picture1.Height(); ++y) {
      for (int x = 0; x < Picture1.Width(); ++x) out.insert(colourAt(Picture1, x, y));
    }
    return out;
  };
  PreviewLineStyle style;
  render("Shown", style);
  const QImage drawn = Picture1.image().copy();
  ASSERT_GT(colours().size(), 1u);
  Picture1.setBackColor(kBlue);
  EXPECT_EQ(Picture1.image(), drawn);
  Picture1.setBackColor(rgbColor(255, 0, 0));
  EXPECT_EQ(colours(), std::set<OleColor>{rgbColor(255, 0, 0)});
}

TEST_F(PreviewRender, AWideLineIsClampedToTheCanvas) {
  PreviewLineStyle style;
  style.outlineWidth = 4;
  render(QString(120, QChar('W')), style, 640);
  EXPECT_EQ(Picture1.Width(), 640);
  EXPECT_EQ(SubDib.Width(), 640);
}

// The fitted size is for the line alone: the tab's font, the surface's and the bitmap's are
// the tab's own afterwards.
TEST_F(PreviewRender, AFittedSizeDrawsSmallerAndIsNotKept) {
  PreviewLineStyle style;
  render("Fitted", style);
  const std::int32_t fullHeight = SubDib.Height();
  const InkBox full = boxOf(pixelsOf(1));
  style.fittedSize = 12.5;
  render("Fitted", style);
  EXPECT_LT(SubDib.Height(), fullHeight);
  EXPECT_LT(boxOf(pixelsOf(1)).bottom - boxOf(pixelsOf(1)).top, full.bottom - full.top);
  EXPECT_DOUBLE_EQ(host.tabs[0].font.Size, 22);
  EXPECT_DOUBLE_EQ(Picture1.Font().Size, 22);
  EXPECT_EQ(lineHeight(), gdi::CreateFontIndirect([&] {
              gdi::LogFont lf;
              cDIB::FontToLogFont(host.tabs[0].font, nullptr, lf);
              return lf;
            }())->height);
}
