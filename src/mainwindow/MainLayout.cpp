#include "mainwindow/MainLayout.h"

#include <algorithm>
#include <cmath>

#include "common/NumberText.h"

namespace kestrava {
namespace {

// A control refuses a negative size; the step is then skipped and the old value stays.
void setSize(double& field, double value) {
  if (value >= 0) field = value;
}

double nearest(double v) { return static_cast<double>(roundHalfEven(v)); }

}  // namespace

TwipBox tabStripClientArea(const TwipBox& tabStrip, const LayoutEnvironment& env) {
  TwipBox client;
  client.left = tabStrip.left + env.tabFrame;
  client.top = tabStrip.top + env.tabBarHeight + env.tabFrame;
  client.width = tabStrip.width - 2 * env.tabFrame;
  client.height = tabStrip.height - env.tabBarHeight - 2 * env.tabFrame;
  return client;
}

double bottomLine(const MainGeometry& g, const LayoutEnvironment& env) {
  return nearest(g.picture1.top + g.picture1.height - nearest(2 * env.sampleTextHeight + 15));
}

double renderStripTop(const MainGeometry& g, double clientHeight) {
  return clientHeight - g.picture1.height - g.status[0].height - g.tabStrip.left;
}

void layoutMainWindow(MainGeometry& g, const LayoutEnvironment& env) {
  const double W = env.clientWidth;
  const double H = env.clientHeight;

  setSize(g.splitter.width, W);
  setSize(g.tabStrip.width, W - 2 * g.tabStrip.left);
  setSize(g.tabStrip.height, g.splitter.top - g.tabStrip.top + 1);
  g.frame1.left = W - g.frame1.width - g.listView1.left;

  const TwipBox client = tabStripClientArea(g.tabStrip, env);
  setSize(g.listView1.width, client.width);
  setSize(g.listView1.height, client.height);
  setSize(g.listView2.width, g.listView1.width);
  setSize(g.listView2.height, g.listView1.height);

  g.picture1.top = renderStripTop(g, H);
  g.picture1.left = (W - g.picture1.width) / 2;

  TwipBox* s = g.status;
  const std::array<double, 4> paneWidths = statusPaneWidths(W);
  s[0].top = H - s[0].height;
  setSize(s[0].width, paneWidths[0]);
  s[1].top = s[0].top;
  s[1].left = s[0].left + s[0].width + 1;
  setSize(s[1].width, paneWidths[1]);
  s[2].top = s[0].top;
  s[2].left = s[1].left + s[1].width + 1;
  setSize(s[2].width, paneWidths[2]);
  s[3].top = s[0].top;
  s[3].left = s[2].left + s[2].width + 1;
  setSize(s[3].width, W - s[0].width - s[1].width - s[2].width - 3);

  setSize(g.text1.width, W - g.text1.left - 4 * g.listView1.left);
  g.line1.x2 = W;
  g.line2.x2 = W;

  const double B = bottomLine(g, env);
  setSize(g.preview.width, W);
  setSize(g.preview.height, B - g.splitter.top - g.splitter.height - 2 - 3);
  g.line3.x2 = W;
  g.line3.y1 = g.line3.y2 = B - 1;
  g.line4.x2 = W;
  g.line4.y1 = g.line4.y2 = B - 3;
}

double splitterAfterDrag(double barTop, double picture1Top, double barHeight) {
  const float lowest = static_cast<float>(picture1Top - barHeight - 100);
  if (barTop > lowest) barTop = lowest;
  if (barTop < 150) barTop = 150;
  return barTop;
}

namespace {

// The highest splitter top that leaves the line list kMinPaneTwips: the list's height is the
// strip's height less its tabs and frame, and the strip ends at the bar.
double highestSplitterTop(const MainGeometry& g, const LayoutEnvironment& env) {
  return g.tabStrip.top - 1 + env.tabBarHeight + 2 * env.tabFrame + kMinPaneTwips;
}

// The lowest splitter top that leaves the preview kMinPaneTwips above the bottom line.
double lowestSplitterTop(const MainGeometry& g, const LayoutEnvironment& env) {
  return bottomLine(g, env) - g.splitter.height - 5 - kMinPaneTwips;
}

}  // namespace

double splitterIntoView(double barTop, const MainGeometry& g, const LayoutEnvironment& env) {
  const double highest = highestSplitterTop(g, env);
  const double lowest = lowestSplitterTop(g, env);
  if (barTop > lowest) barTop = lowest;
  if (barTop < highest) barTop = highest;
  return barTop;
}

double smallestClientHeight(const MainGeometry& g, const LayoutEnvironment& env) {
  // The bottom line moves down with the client's bottom: the lowest splitter top at a client
  // height of 0, raised by the height, must reach the highest.
  MainGeometry atZero = g;
  atZero.picture1.top = renderStripTop(g, 0);
  return highestSplitterTop(g, env) - lowestSplitterTop(atZero, env);
}

std::array<double, 4> statusPaneWidths(double W) {
  const double first = (W + W) / 5 - 40;
  const double second = W * 1.3 / 5 + 10;
  const double third = W * 0.7 / 5 + 30;
  return {first, second, third, W - first - second - third - 3};
}

double smallestStatusLineWidth(const std::array<double, 4>& needs) {
  const auto fits = [&needs](int pixels) {
    const std::array<double, 4> widths = statusPaneWidths(pixels * kTwipsPerPixel);
    for (size_t i = 0; i < widths.size(); ++i) {
      if (widths[i] < needs[i]) return false;
    }
    return true;
  };
  // Every pane widens with the window, so the fitting widths form one range: bisect for its
  // start.
  int low = 0;
  int high = kMaxPixels;
  if (!fits(high)) return high * kTwipsPerPixel;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (fits(middle)) high = middle;
    else low = middle + 1;
  }
  return low * kTwipsPerPixel;
}

QRect windowIntoView(const QRect& frame, const QList<QRect>& screens, const QSize& minimum) {
  if (screens.isEmpty()) return frame;
  // A grip of the frame's top edge that must be on a screen for the user to reach the window.
  constexpr int kGripWidth = 100;
  constexpr int kGripHeight = 30;

  const QRect grip(frame.left(), frame.top(), std::max(1, std::min(frame.width(), kGripWidth * 4)),
                   kGripHeight);
  QRect target = screens.first();
  bool reachable = false;
  for (const QRect& screen : screens) {
    const QRect shown = screen.intersected(grip);
    if (shown.width() >= std::min(kGripWidth, grip.width()) && shown.height() >= kGripHeight / 2) {
      reachable = true;
      target = screen;
      break;
    }
  }

  QRect result = frame;
  const int width = std::clamp(frame.width(), std::min(minimum.width(), target.width()), target.width());
  const int height = std::clamp(frame.height(), std::min(minimum.height(), target.height()), target.height());
  result.setSize(QSize(width, height));
  if (!reachable || width != frame.width() || height != frame.height()) {
    // Keep the frame's place as far as it fits on the target screen.
    const int left = std::clamp(result.left(), target.left(), target.right() - width + 1);
    const int top = std::clamp(result.top(), target.top(), target.bottom() - height + 1);
    result.moveTo(left, top);
  }
  return result;
}

int twipsToPixels(double twips) {
  if (std::isnan(twips)) return 0;
  const double pixels = std::clamp(twips / kTwipsPerPixel, -static_cast<double>(kMaxPixels),
                                   static_cast<double>(kMaxPixels));
  return static_cast<int>(std::lround(pixels));
}

QSize usableWindowSize(double widthTwips, double heightTwips, double fallbackWidthTwips,
                       double fallbackHeightTwips, const QSize& minimum) {
  const auto usable = [](double twips, int least) {
    return std::isfinite(twips) && twipsToPixels(twips) >= least && twipsToPixels(twips) < kMaxPixels;
  };
  if (usable(widthTwips, minimum.width()) && usable(heightTwips, minimum.height())) {
    return QSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
  }
  return QSize(twipsToPixels(fallbackWidthTwips), twipsToPixels(fallbackHeightTwips));
}

QRect toPixels(const TwipBox& box) {
  const int left = twipsToPixels(box.left);
  const int top = twipsToPixels(box.top);
  return QRect(left, top, twipsToPixels(box.right()) - left, twipsToPixels(box.bottom()) - top);
}

}  // namespace kestrava
