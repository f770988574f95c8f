#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <array>

#include "platform/Twips.h"

namespace kestrava {

struct TwipLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The controls the layout moves or sizes, as they stand before and after a layout run.
struct MainGeometry {
  TwipBox splitter;        // lblDiax, the bar between the line list and the preview
  TwipBox tabStrip;        // TabStrip1
  TwipBox frame1;          // Frame1, zero wide
  TwipBox listView1;       // ListView1(CurIdx)
  TwipBox listView2;       // ListView2(CurIdx)
  TwipBox picture1;        // the render strip
  TwipBox preview;         // picPreview
  TwipBox text1;           // the current file's path
  TwipBox status[4];       // lblStatus, lblStatus2, lblStatus3, lblStatus4
  TwipLine line1, line2;   // etched separator under the style toolbar
  TwipLine line3, line4;   // etched separator above the bottom area
};

// What the layout reads besides the controls themselves.
struct LayoutEnvironment {
  double clientWidth = 0;    // W
  double clientHeight = 0;   // H
  double tabBarHeight = 0;   // height of the strip's row of tabs
  double tabFrame = 30;      // width of the strip's frame around its client area
  double sampleTextHeight = 0;  // h: height of a short word in the render strip's font
};

// The tab strip's client area, where the line lists lie.
TwipBox tabStripClientArea(const TwipBox& tabStrip, const LayoutEnvironment& env);

// The bottom line B above which the preview ends.
double bottomLine(const MainGeometry& g, const LayoutEnvironment& env);

// The top of the render strip of its current height: at the bottom of the client area (of
// height `clientHeight`), above the status line, and as far above it again as the tab strip
// stands in from the left edge.
double renderStripTop(const MainGeometry& g, double clientHeight);

// One layout run at the current size. Each assignment stands alone: a width or height that
// would be negative (a very small or minimised window) is not made, the control keeps what it
// had, and the run goes on.
void layoutMainWindow(MainGeometry& g, const LayoutEnvironment& env);

// Where the splitter bar lands when the left button lets go of it: not below the render strip
// (less the bar and 100 twips), not above 150 twips; when both apply, 150 wins.
double splitterAfterDrag(double barTop, double picture1Top, double barHeight);

// The smallest height the line list and the preview keep when a saved splitter position is
// applied at start-up.
inline constexpr double kMinPaneTwips = 1800;

// A saved splitter position is applied as it is only when both panes keep a usable height at
// the window's restored size (list at least kMinPaneTwips below its tabs, preview at least
// kMinPaneTwips above the bottom line); otherwise it is pulled back to the nearest position that
// gives them that, the list winning when the window is too small for both.
double splitterIntoView(double barTop, const MainGeometry& g, const LayoutEnvironment& env);

// The smallest client height (twips) at which the line list and the preview both keep
// kMinPaneTwips, with the render strip and the status line as they are in `g`.
double smallestClientHeight(const MainGeometry& g, const LayoutEnvironment& env);

// The widths of the four status panes at the client width W, as the layout gives them.
std::array<double, 4> statusPaneWidths(double W);

// The smallest client width (twips, a whole number of pixels) at which every status pane is at
// least as wide as `needs` says (twips).
double smallestStatusLineWidth(const std::array<double, 4>& needs);

// A saved window frame (pixels) that lies off every screen, or whose size is negative or larger
// than the screen, is brought back: the size is kept within `minimum` and the screen's available
// size, and the frame is moved onto the screen when less than a grip of its top edge would show.
// `screens` are the screens' available areas, the primary first.
QRect windowIntoView(const QRect& frame, const QList<QRect>& screens, const QSize& minimum);

// The window size the settings store (twips), in pixels: the stored width and height when
// both give a usable window, at least `minimum` and at most the largest size a window can
// have; otherwise the `fallback` size (twips) in their place. A size is saved by a program
// that may have crashed or been edited by hand, and a window without room for its lists is of
// no use.
QSize usableWindowSize(double widthTwips, double heightTwips, double fallbackWidthTwips,
                       double fallbackHeightTwips, const QSize& minimum);

// The largest place or size in pixels the layout works with (Qt's largest widget size).
inline constexpr int kMaxPixels = 16777215;

// Pixel rectangle of a box in twips (edges rounded to the nearest pixel).
QRect toPixels(const TwipBox& box);
// Rounded to the nearest pixel and held within +-kMaxPixels, so that a number from the
// settings file (1e308 twips) converts to a pixel count and differences of two never overflow.
int twipsToPixels(double twips);

}  // namespace kestrava
