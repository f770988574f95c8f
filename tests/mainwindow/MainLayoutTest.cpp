/*
 * Checks the main window's layout arithmetic as plain numbers, without opening a window. The tests
 * that lay a window out fill a geometry with design-time boxes, pair it with an environment giving
 * the client size and font heights, and let the layout change that geometry in place. The expected
 * values are written out as sums, so a changed gap or factor shows up as a particular term. Other
 * tests cover the clamping of saved or dragged positions, the smallest usable sizes and the
 * conversion from twips to pixels.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

#include "mainwindow/MainLayout.h"

namespace kestrava {
namespace {

// Boxes as they stand before any layout. The sizes that a skipped step leaves alone, such as the
// strip's height of 2000 or the preview's of 1000, are what later tests look for, so changing them
// here changes those expectations too.
MainGeometry designGeometry() {
  MainGeometry g;
  g.splitter = {0, 3000, 0, 60};
  g.tabStrip = {2, 120, 5000, 2000};
  g.frame1 = {0, 0, 0, 1000};
  g.listView1 = {31, 450, 1000, 1000};
  g.listView2 = g.listView1;
  g.picture1 = {0, 0, 9600, 1140};
  g.preview = {0, 3060, 5000, 1000};
  g.text1 = {600, 0, 1000, 300};
  for (TwipBox& s : g.status) s = {0, 0, 1000, 285};
  return g;
}

// Only the client size varies. The bar height, frame and text height are fixed, and the sums in
// the tests repeat them as 300, twice 30 and 375.
LayoutEnvironment environment(double w, double h) {
  LayoutEnvironment env;
  env.clientWidth = w;
  env.clientHeight = h;
  env.tabBarHeight = 300;
  env.tabFrame = 30;
  env.sampleTextHeight = 375;
  return env;
}

// The first pane gets two fifths less 40 (10000 gives 3960) and the second 1.3 fifths plus 10
// (2610). The last takes what remains after three gaps of one twip, here 1997, so the panes and
// gaps fill the width exactly.
TEST(MainLayout, StatusPanesShareTheWidth) {
  MainGeometry g = designGeometry();
  layoutMainWindow(g, environment(10000, 8000));
  EXPECT_DOUBLE_EQ(g.status[0].width, 3960);
  EXPECT_DOUBLE_EQ(g.status[1].width, 2610);
  EXPECT_DOUBLE_EQ(g.status[2].width, 1430);
  EXPECT_DOUBLE_EQ(g.status[3].width, 10000 - 3960 - 2610 - 1430 - 3);
  EXPECT_DOUBLE_EQ(g.status[1].left, 3961);
  EXPECT_DOUBLE_EQ(g.status[2].left, 3961 + 2610 + 1);
  EXPECT_DOUBLE_EQ(g.status[3].left, 3961 + 2610 + 1 + 1430 + 1);
  for (const TwipBox& s : g.status) EXPECT_DOUBLE_EQ(s.top, 8000 - 285);
}

// The values build on one another: the strip's height of 2881 comes from the splitter's top, and
// the lists' height of 2521 from the strip's. The order of the layout's steps therefore matters.
TEST(MainLayout, ControlsFollowTheWindowSize) {
  MainGeometry g = designGeometry();
  const LayoutEnvironment env = environment(10000, 8000);
  layoutMainWindow(g, env);
  EXPECT_DOUBLE_EQ(g.splitter.width, 10000);
  EXPECT_DOUBLE_EQ(g.tabStrip.width, 10000 - 4);
  EXPECT_DOUBLE_EQ(g.tabStrip.height, 3000 - 120 + 1);
  EXPECT_DOUBLE_EQ(g.frame1.left, 10000 - 0 - 31);
  EXPECT_DOUBLE_EQ(g.listView1.width, 10000 - 4 - 60);
  EXPECT_DOUBLE_EQ(g.listView1.height, 2881 - 300 - 60);
  EXPECT_DOUBLE_EQ(g.listView2.width, g.listView1.width);
  EXPECT_DOUBLE_EQ(g.listView2.height, g.listView1.height);
  EXPECT_DOUBLE_EQ(g.picture1.top, 8000 - 1140 - 285 - 2);
  EXPECT_DOUBLE_EQ(g.picture1.left, (10000 - 9600) / 2.0);
  EXPECT_DOUBLE_EQ(g.text1.width, 10000 - 600 - 4 * 31);
  // B = N(top + height - N(2h + 15)) with h = 375.
  const double b = 8000 - 285 - 2 - 765;
  // Here b is 6948: the render strip ends at 7713, and 2 * 375 + 15 = 765 comes off that. The
  // preview fills the space from the splitter down to this line, 3883 twips.
  EXPECT_DOUBLE_EQ(bottomLine(g, env), b);
  EXPECT_DOUBLE_EQ(g.preview.width, 10000);
  EXPECT_DOUBLE_EQ(g.preview.height, b - 3000 - 60 - 5);
  EXPECT_DOUBLE_EQ(g.line1.x2, 10000);
  EXPECT_DOUBLE_EQ(g.line2.x2, 10000);
  EXPECT_DOUBLE_EQ(g.line3.y1, b - 1);
  EXPECT_DOUBLE_EQ(g.line3.y2, b - 1);
  EXPECT_DOUBLE_EQ(g.line4.y1, b - 3);
  EXPECT_DOUBLE_EQ(g.line4.x2, 10000);
}

TEST(MainLayout, NegativeSizesAreSkippedStepByStep) {
  // A minimised window: almost no room.
  MainGeometry h = designGeometry();
  layoutMainWindow(h, environment(50, 50));
  EXPECT_DOUBLE_EQ(h.status[0].width, 1000);   // 100/5 - 40 < 0: kept
  EXPECT_DOUBLE_EQ(h.status[1].width, 50 * 1.3 / 5 + 10);  // the next step still runs
  EXPECT_DOUBLE_EQ(h.preview.height, 1000);    // the bottom line is above the bar: kept
  EXPECT_DOUBLE_EQ(h.preview.width, 50);
}

// The usual sum gives 60 - 120 + 1 = -59, and a negative height is not stored, so the design
// height stays.
TEST(MainLayout, SplitterAboveTheTabStripKeepsTheStripHeight) {
  MainGeometry g = designGeometry();
  g.splitter.top = 60;  // above the strip's top (120)
  layoutMainWindow(g, environment(10000, 8000));
  EXPECT_DOUBLE_EQ(g.tabStrip.height, 2000);
}

// The upper bound is the render strip's top less the bar's 60 and another 100. In the last check
// that bound is 200 - 60 - 100 = 40, so the minimum of 150 has to be applied after it.
TEST(MainLayout, SplitterLimitsWhenTheDragEnds) {
  struct Case {
    const char* name;
    double top;
    double expected;
  };
  const double picture1Top = 6000;
  const Case cases[] = {
      {"inside", 3000, 3000},
      {"below the render strip", 7000, 6000 - 60 - 100},
      {"above 150", 40, 150},
      {"at the lower limit", 5840, 5840},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(splitterAfterDrag(c.top, picture1Top, 60), c.expected);
  }
  // A render strip so high that both limits apply: 150 wins.
  EXPECT_DOUBLE_EQ(splitterAfterDrag(100, 200, 60), 150);
}

TEST(MainLayout, SavedSplitterIsPulledBackIntoViewAtLoad) {
  MainGeometry g = designGeometry();
  const LayoutEnvironment env = environment(10000, 8000);
  layoutMainWindow(g, env);
  const double b = bottomLine(g, env);
  // The strip's height sum solved for the splitter: at this top the list is left exactly
  // kMinPaneTwips. The next value does the same for the preview, measured up from the bottom line,
  // which is why the layout has to run first.
  const double highest = 120 - 1 + 300 + 60 + kMinPaneTwips;
  const double lowest = b - 60 - 5 - kMinPaneTwips;
  struct Case {
    const char* name;
    double top;
    double expected;
  };
  const Case cases[] = {
      {"default 250 is above the list", 250, highest},
      {"negative", -4000, highest},
      {"below the preview", 20000, lowest},
      {"usable", 3000, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(splitterIntoView(c.top, g, env), c.expected);
  }
}

// The first start's height: at the smallest client height the list and the preview keep just
// their room, whatever the render strip's height; one pixel less and they would not.
TEST(MainLayout, SmallestClientHeightLeavesBothPanesTheirRoom) {
  for (const double strip : {1140.0, 3000.0}) {
    SCOPED_TRACE(strip);
    MainGeometry g = designGeometry();
    g.picture1.height = strip;
    const LayoutEnvironment probe = environment(10000, 8000);
    // The probe's height of 8000 is not the answer's height; the geometry is laid out again at the
    // height found. There the highest and lowest splitter positions meet to within one twip, and
    // the splitter stays where it is put.
    const double H = smallestClientHeight(g, probe);
    const LayoutEnvironment env = environment(10000, H);
    layoutMainWindow(g, env);
    const double highest = 120 - 1 + 300 + 60 + kMinPaneTwips;
    EXPECT_NEAR(bottomLine(g, env) - 60 - 5 - kMinPaneTwips, highest, 1);
    EXPECT_DOUBLE_EQ(splitterIntoView(highest, g, env), highest);
  }
}

// The first start's width: the smallest at which every status pane holds what it must show.
TEST(MainLayout, SmallestStatusLineWidthFitsEveryPane) {
  const struct {
    const char* name;
    std::array<double, 4> needs;
  } cases[] = {{"nothing", {0, 0, 0, 0}},
               {"the selected count", {0, 0, 2000, 0}},
               {"the credits", {0, 1000, 1000, 2400}},
               {"every pane", {4000, 3500, 2000, 2400}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The most demanding pane decides: in the last case the first pane's 4000 asks for a width of
    // 10100, but the second's 3500 asks for more than 13400.
    const double W = smallestStatusLineWidth(c.needs);
    EXPECT_DOUBLE_EQ(std::fmod(W, kTwipsPerPixel), 0) << "a whole number of pixels";
    const auto fits = [&](double width) {
      const std::array<double, 4> panes = statusPaneWidths(width);
      for (size_t i = 0; i < panes.size(); ++i) {
        if (panes[i] < c.needs[i]) return false;
      }
      return true;
    };
    EXPECT_TRUE(fits(W));
    // Being the smallest is shown by one pixel less failing; at zero there is no narrower width to
    // try.
    if (W > 0) {
      EXPECT_FALSE(fits(W - kTwipsPerPixel));
    }
  }
  // The widths the layout gives the panes.
  MainGeometry g = designGeometry();
  layoutMainWindow(g, environment(10000, 8000));
  const std::array<double, 4> panes = statusPaneWidths(10000);
  for (size_t i = 0; i < panes.size(); ++i) EXPECT_DOUBLE_EQ(g.status[i].width, panes[i]);
}

TEST(MainLayout, SavedWindowIsBroughtBackOntoAScreen) {
  const QList<QRect> screens{QRect(0, 0, 1920, 1050), QRect(1920, 0, 1280, 1000)};
  const QSize minimum(300, 200);
  struct Case {
    const char* name;
    QRect frame;
    QRect expected;
  };
  // A frame that is out of reach is moved just far enough: 9000 becomes 1920 - 600 = 1320. The one
  // at 1700 ends at 2300, across both screens, and is left alone. Sizes are held between the
  // minimum and the screen.
  const Case cases[] = {
      {"on the first screen", QRect(10, 10, 600, 600), QRect(10, 10, 600, 600)},
      {"on the second screen", QRect(2000, 100, 600, 600), QRect(2000, 100, 600, 600)},
      {"partly off the right edge, still reachable", QRect(1700, 10, 600, 600),
       QRect(1700, 10, 600, 600)},
      {"far to the right", QRect(9000, 10, 600, 600), QRect(1320, 10, 600, 600)},
      {"above every screen", QRect(10, -5000, 600, 600), QRect(10, 0, 600, 600)},
      {"negative size", QRect(10, 10, -40, -40),
       QRect(10, 10, 300, 200)},
      {"larger than the screen", QRect(0, 0, 4000, 3000), QRect(0, 0, 1920, 1050)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(windowIntoView(c.frame, screens, minimum), c.expected);
  }
}

TEST(MainLayout, TwipsBecomePixels) {
  EXPECT_EQ(toPixels(TwipBox{150, 150, 9000, 9000}), QRect(10, 10, 600, 600));
  // Fifteen twips make a pixel, rounded to the nearest: 7 gives 0, 29 gives 2 and 250 gives 17.
  EXPECT_EQ(toPixels(TwipBox{2, 7, 29, 29}), QRect(0, 0, 2, 2));
  EXPECT_EQ(twipsToPixels(250), 17);
  // Numbers from the settings file that no pixel count can hold are held at the largest one.
  EXPECT_EQ(twipsToPixels(1e308), kMaxPixels);
  EXPECT_EQ(twipsToPixels(-1e308), -kMaxPixels);
  EXPECT_EQ(twipsToPixels(std::numeric_limits<double>::infinity()), kMaxPixels);
  // NaN compares false with any limit, so clamping alone would not catch it; it has to come out as
  // 0.
  EXPECT_EQ(twipsToPixels(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(toPixels(TwipBox{-1e308, -1e308, 1e308, 1e308}), QRect(-kMaxPixels, -kMaxPixels, kMaxPixels, kMaxPixels));
}

}  // namespace
}  // namespace kestrava
