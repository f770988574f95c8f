// Puts the information grid and engraved labels on a window and saves what they look like,
// so a person can judge the drawing that the geometry tests cannot.
#include "common/widgets/Info.h"
#include "common/widgets/LabelEx.h"
#include "common/widgets/WidgetLook.h"

#include "TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace kestrava {
namespace {

// True as soon as one pixel matches exactly; a blend from smoothed text edges does not count.
// QRect's bottom() and right() are the last row and column inside the area, hence the inclusive
// bounds. The area is in image pixels and must lie within the image.
bool holdsColor(const QImage& image, const QRect& area, const QColor& color) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (QColor(image.pixel(x, y)) == color) return true;
  return false;
}

TEST(Screenshot, GridAndEngravedLabelsOnAWindow) {
  QWidget window;
  window.setWindowTitle("Kestrava");
  window.resize(460, 200);

  // The order matters below: entry 0 is searched for its colours and entry 3 is disabled.
  const struct {
    const char* name;
    const char* caption;
    int alignment;
    bool bold;
  } labels[] = {
      {"LabelEx1", "Lang:", 1, true},
      {"Text6", "Font:", 0, true},
      {"Text3", "Arial (22)", 1, false},
      {"Text4", "Outline color:", 1, false},
  };
  int x = 8;
  std::vector<LabelEx*> shown;
  for (const auto& l : labels) {
    // The window is the parent and deletes the label, so the pointers in the vector must not
    // outlive it.
    auto* label = new LabelEx(l.name, &window);
    PropertyBag bag;
    bag.WriteProperty("Caption", l.caption);
    bag.WriteProperty("Alignment", l.alignment, 0);
    bag.WriteProperty("FontBold", l.bold, false);
    label->ReadProperties(bag);
    label->setGeometry(x, 8, 100, 17);
    // Steps of 110 leave a gap of 10 between labels 100 wide: they start at 8, 118, 228 and 338,
    // and the last ends at 438, inside the window's 460.
    x += 110;
    shown.push_back(label);
  }
  shown[3]->setEnabled(false);

  auto* panel = new Info(&window);
  panel->setObjectName("Info1");
  SetUpStreamPanel(*panel);
  panel->setGeometry(8, 36, 440, 150);
  panel->AddLine({"Video", "DIV3  720 x 576  25.000 fps\r\nVideo stream"}, 0, 2);
  panel->AddLine({"Audio", "MPEG Layer-3  48000 Hz  stereo\r\nEnglish"}, 0, 2);
  panel->AddLine({"Subtitle", "XSUB\r\nDeutsch"}, 0, 2);
  panel->AddLine({"Unknown", "txts"}, 0, 2);

  window.show();
  window.activateWindow();
  // The click and the picture need a window that is really on screen, so nothing further runs if
  // it does not come up.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QLabel* second = panel->lblInfo2(2);
  QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(4, second->height() / 2));
  ASSERT_EQ(panel->SelectedRow(), 2);

  const QImage image = window.grab().toImage();
  const QString file = QDir(test::testOutputDir()).filePath("grid-and-labels.png");
  ASSERT_TRUE(image.save(file));
  EXPECT_TRUE(QFileInfo::exists(file));

  // The engraved caption shows the text colour over its highlight copy.
  const QRect lang = shown[0]->geometry();
  EXPECT_TRUE(holdsColor(image, lang, shownColor(kSystemColorFlag | 18)));
  EXPECT_TRUE(holdsColor(image, lang, shownColor(kSystemColorFlag | 20)));
  // The selected stream is highlighted, under its highlight-coloured text.
  const QRect row2(panel->x() + 100, panel->y() + 17 + 37 + 2, 200, 30);
  // The area starts 2 pixels into the second row: 17 for the space above the rows plus 37 for the
  // first row. With a height of 30 it stays inside that row's 37.
  EXPECT_TRUE(holdsColor(image, row2, shownColor(kSystemColorFlag | 13)));
  // The 133 is the panel's height of 150 less the 17 above the rows; four rows need 148.
  EXPECT_TRUE(panel->VScroll1()->isVisible()) << "four rows of 37 do not fit into 133";
}

}  // namespace
}  // namespace kestrava
