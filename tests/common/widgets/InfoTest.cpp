/*
 * Drives the two-column grid through its public calls and through simulated keys and clicks, then
 * reads back its labels, lines, scroll bar and painted pixels. Rows count from 1, and index 0 is a
 * hidden template that the row labels are modelled on. The canvas holding the rows lies under a
 * fixed header and slides upward when scrolled, so cell positions are in canvas pixels. The
 * fixtures build on each other: a plain grid for layout, a shown and active one for focus and
 * mouse, and one filled with streams for the drop-down editor.
 */
#include "common/widgets/Info.h"

#include "common/widgets/WidgetLook.h"
#include "platform/UiService.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace kestrava {
namespace {

// Height of the header in pixels, which is also the y of the canvas while the scroll value is 0.
constexpr int kHeader = 17;

// The flag marks the number as an index into the system colours instead of a colour value, and
// shownColor turns it into the colour on the screen.
QColor systemColor(unsigned index) { return shownColor(kSystemColorFlag | index); }

// Reads the active colour group, so the result does not depend on whether the test window has the
// focus.
QColor textColor(const QLabel* label) {
  return label->palette().color(QPalette::Active, QPalette::WindowText);
}

// A grid whose visible canvas is `visible` pixels tall, with rows of 37 pixels.
struct Grid {
  // The line height is set before any row is added, because a new height does not change the rows
  // already there.
  explicit Grid(int visible = 100, int width = 300) {
    info.resize(width, kHeader + visible);
    info.setLineHeight(37);
  }
  void addRows(int n) {
    // The two codes of AddLine are the horizontal and the vertical placement, in that order. The
    // vertical code 2 used here centres the caption in its row.
    for (int i = 1; i <= n; ++i)
      info.AddLine({QString("Kind %1").arg(i), QString("Details %1").arg(i)}, 0, 2);
  }
  QScrollBar* bar() const { return info.VScroll1(); }
  QWidget* canvas() const { return info.Picture1(); }
  Info info;
};

// A grid on a shown, active window, for the mouse and the keyboard.
struct ShownGrid : Grid {
  // A constructor cannot use ASSERT, since that macro returns from the function. The outcome is
  // stored instead, and the tests assert it before they rely on focus.
  ShownGrid() : Grid(100, 300) {
    info.show();
    info.activateWindow();
    active = QTest::qWaitForWindowActive(&info);
  }
  void click(int col, int row) {
    // The event goes to the label, which covers the canvas at that place. The row must exist,
    // because the label getter gives a null pointer for a missing one.
    QLabel* cell = col == 1 ? info.lblInfo1(row) : info.lblInfo2(row);
    QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(2, cell->height() / 2));
  }
  void key(Qt::Key key) {
    // A real key press goes to whichever widget has the focus, so an open editor gets it before
    // the grid. The canvas stands in when nothing has the focus.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : canvas();
    QTest::keyClick(target, key);
  }
  bool active = false;
};

// Fixes the starting state that the other layout tests build on. Column 1 is two pixels wider than
// MiddleWidth, here 89 + 2 = 91, and column 2 takes the rest of the width.
TEST(Info, NewGridHasNoRowsAndNoScrollBar) {
  Grid grid;
  Info& info = grid.info;
  EXPECT_EQ(info.LineCount(), 0);
  EXPECT_TRUE(grid.bar()->isHidden());
  EXPECT_FALSE(grid.bar()->isEnabled());
  EXPECT_EQ(info.Title1(), "Type");
  EXPECT_EQ(info.Title2(), "Info");
  EXPECT_EQ(info.ColumnForCombo(), 0);
  EXPECT_EQ(info.SelectedRow(), 0);
  EXPECT_EQ(info.lblInfoTop1()->geometry(), QRect(0, 0, 91, kHeader));
  EXPECT_EQ(info.lblInfoTop2()->geometry(), QRect(91, 0, 300 - 91, kHeader));
  EXPECT_EQ(info.Picture2()->geometry(), QRect(0, 0, 300, kHeader));
  EXPECT_EQ(info.MiddleWidth(), 89);
  // Without rows the canvas is as tall as the whole control, 117 pixels, although it starts below
  // the header.
  EXPECT_EQ(grid.canvas()->geometry(), QRect(0, kHeader, 300, kHeader + 100));
  EXPECT_EQ(info.Line2(0), QLine(0, 0, 300, 0));
  EXPECT_EQ(info.lblInfo1(0)->text(), "Label7");
  EXPECT_LT(info.lblInfo1(0)->geometry().bottom(), 0) << "the template stays out of sight";
}

// The canvas is as tall as its rows, and the bar appears once that is more than the 100 visible
// pixels. Three rows take 111, so the scroll range is 111 - 100 = 11 and a page is the visible
// height.
TEST(Info, CanvasHeightAndScrollRangeFollowTheRows) {
  struct Case {
    int rows;
    int canvasHeight;
    bool barShown;
    int maximum;
    int page;
  };
  const Case cases[] = {
      {1, 37, false, 0, 0},
      {2, 74, false, 0, 0},
      {3, 111, true, 11, 100},
      {4, 148, true, 48, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rows << " rows");
    // A new grid for each case, so that the row count starts from nothing.
    Grid grid;
    grid.addRows(c.rows);
    EXPECT_EQ(grid.info.LineCount(), c.rows);
    EXPECT_EQ(grid.canvas()->height(), c.canvasHeight);
    EXPECT_EQ(!grid.bar()->isHidden(), c.barShown);
    EXPECT_EQ(grid.bar()->isEnabled(), c.barShown);
    if (c.barShown) {
      EXPECT_EQ(grid.bar()->maximum(), c.maximum);
      EXPECT_EQ(grid.bar()->pageStep(), c.page);
      EXPECT_EQ(grid.bar()->minimum(), 0);
      // The bar is 19 pixels wide at the right edge and runs the full height of the control,
      // beside the header too.
      EXPECT_EQ(grid.bar()->geometry(), QRect(300 - 19, 0, 19, kHeader + 100));
    }
    for (int r = 1; r <= c.rows; ++r) EXPECT_EQ(grid.info.Line2(r), QLine(0, r * 37 - 1, 300, r * 37 - 1));
    EXPECT_EQ(grid.info.Line1(), QLine(89, 0, 89, c.canvasHeight));
  }
}

// The canvas moves up by the scroll value, so at 11 its top is at 17 - 11 = 6.
TEST(Info, ScrollValueMovesTheCanvasUnderTheHeader) {
  Grid grid;
  grid.addRows(3);
  grid.bar()->setValue(11);
  EXPECT_EQ(grid.canvas()->y(), kHeader - 11);
  grid.bar()->setValue(0);
  EXPECT_EQ(grid.canvas()->y(), kHeader);
}

// These grids are not shown, and Qt holds back the resize event of a hidden widget. That is why a
// call on the grid follows a resize before the layout is read.
TEST(Info, ResizeLaysOutHeaderBarAndCanvas) {
  Grid grid;
  grid.addRows(3);
  grid.info.resize(400, 200);
  grid.info.AddLine({"x", "y"}, 0, 0);  // reads the layout, as the host would next
  // Three rows of 37 in a canvas 183 tall fit; the canvas is as tall as the control.
  Grid fresh(183, 400);
  fresh.addRows(3);
  fresh.info.resize(400, 200);
  // The fourth row brings the total to 148, still below the 183 visible pixels, so the bar stays
  // hidden.
  fresh.info.AddLine({"x", "y"}, 0, 0);
  EXPECT_EQ(fresh.info.Picture2()->width(), 400);
  EXPECT_EQ(fresh.info.Line2(0), QLine(0, 0, 400, 0));
  EXPECT_TRUE(fresh.bar()->isHidden());
  EXPECT_EQ(fresh.info.lblInfoTop2()->geometry(), QRect(91, 0, 400 - 91, kHeader));

  Grid overflowing;
  // Four rows need 148 pixels where 100 are visible, so the bar takes 19 pixels from the canvas
  // and from the second title: 250 - 91 - 19 = 140.
  overflowing.addRows(4);
  overflowing.info.resize(250, kHeader + 100);
  overflowing.info.setMiddleWidth(overflowing.info.MiddleWidth());  // catches up the layout
  EXPECT_EQ(overflowing.canvas()->geometry(), QRect(0, kHeader, 250 - 19, 148));
  EXPECT_EQ(overflowing.info.lblInfoTop2()->width(), 250 - 91 - 19);
  EXPECT_EQ(overflowing.bar()->geometry(), QRect(250 - 19, 0, 19, kHeader + 100));
  // The separator got its length when the row was added at a width of 300, and a resize does not
  // redraw it to the new width.
  EXPECT_EQ(overflowing.info.Line2(1).x2(), 300) << "row separators keep their length";
}

TEST(Info, CellsArePlacedByTheirCode) {
  Grid grid;
  Info& info = grid.info;
  // Measured from the grid's own font, because the text height differs between machines.
  const int lineHeight = QFontMetrics(info.font()).height();
  info.AddLine({"Video", "first\r\nsecond"}, 0, 2);
  info.AddLine({"Audio", "bottom"}, 1, 1);
  info.AddLine({"Subtitle", "whole"}, 2, 0);
  struct Case {
    int row, col, top, height;
  };
  // Vertical code 2 centres the caption, 1 puts it at the bottom and 0 gives it the whole row.
  // With a line height of 13, one centred line starts at (37 - 13) / 2 + 1 = 13, two lines at 6,
  // and the bottom caption of row 2 at 74 - 13 = 61.
  const Case cases[] = {
      {1, 1, (37 - lineHeight) / 2 + 1, lineHeight},
      {1, 2, (37 - 2 * lineHeight) / 2 + 1, 2 * lineHeight},
      {2, 2, 2 * 37 - lineHeight, lineHeight},
      {3, 1, 2 * 37, 37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " column " << c.col);
    const QLabel* cell = (c.col == 1 ? info.lblInfo1(c.row) : info.lblInfo2(c.row));
    EXPECT_EQ(cell->y(), c.top);
    EXPECT_EQ(cell->height(), c.height);
  }
  // Centred in its 37-pixel row one pixel down: an odd pixel left over goes below it, so at a
  // line height of 13 a 26-pixel caption starts at 6 and at 12 a 24-pixel one at 7.
  const int above = info.lblInfo2(1)->y() - 1;
  // What is left of the 37 pixels under the caption. At a line height of 13 that is 37 - 26 - 5 =
  // 6, one more than above.
  const int below = 37 - 2 * lineHeight - above;
  EXPECT_GE(above, 0);
  EXPECT_TRUE(below == above || below == above + 1) << above << " above, " << below << " below";
  EXPECT_EQ(info.lblInfo1(1)->geometry().x(), 0);
  EXPECT_EQ(info.lblInfo1(1)->width(), 91);
  EXPECT_EQ(info.lblInfo2(1)->geometry(), QRect(91, info.lblInfo2(1)->y(), 209, 2 * lineHeight));
  EXPECT_EQ(info.VerticalAlingment(2, 1), 1);
  EXPECT_EQ(info.VerticalAlingment(3, 2), 0);
  EXPECT_EQ(info.Alingment(2, 2), 1);
  // The mask removes the vertical bits, so that only the horizontal code is compared: 1 is right
  // and 2 is centred.
  EXPECT_EQ(info.lblInfo2(2)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(info.lblInfo1(3)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(info.Caption(1, 2), "first\r\nsecond");
  // The label shows plain line feeds, while Caption gives back the text as it was set, with its
  // carriage returns.
  EXPECT_EQ(info.lblInfo2(1)->text(), "first\nsecond");
  EXPECT_EQ(info.lblInfo2(1)->textFormat(), Qt::PlainText);

  // A new caption is measured and placed again; a taller one than the row is cut to it.
  info.setCaption(1, 1, "one\r\ntwo");
  EXPECT_EQ(info.lblInfo1(1)->height(), 2 * lineHeight);
  EXPECT_EQ(info.lblInfo1(1)->y(), (37 - 2 * lineHeight) / 2 + 1);
  // Five lines do not fit in 37 pixels. The height is cut to the row, which leaves nothing to
  // share out, and the label starts at the usual one pixel down.
  info.setCaption(1, 1, "1\r\n2\r\n3\r\n4\r\n5");
  EXPECT_EQ(info.lblInfo1(1)->geometry(), QRect(0, 1, 91, 37));
}

// A short or empty caption list is allowed: the row is still added with both cells, and no message
// appears.
TEST(Info, MissingCaptionsKeepTheTemplateText) {
  ScriptedUi scripted;
  Grid grid;
  grid.info.AddLine({"Video"}, 0, 2);
  grid.info.AddLine({}, 0, 2);
  EXPECT_EQ(grid.info.Caption(1, 1), "Video");
  EXPECT_EQ(grid.info.Caption(1, 2), "Label7");
  EXPECT_EQ(grid.info.Caption(2, 1), "Label7");
  EXPECT_TRUE(scripted.messages.empty());
}

// A bad row or column is reported in a message box, and the call then returns: a getter gives
// empty text or 0, and a setter leaves the grid alone.
TEST(Info, BadRowsAndColumnsSayWhatIsWrongAndChangeNothing) {
  ScriptedUi scripted;
  Grid grid;
  grid.addRows(2);
  struct Case {
    const char* call;
    std::function<void()> run;
    const char* message;
  };
  // The row is checked before the column, so Caption(0, 3), where both are wrong, reports the
  // index. Row 0 counts as out of bounds here, although the template has that number.
  const Case cases[] = {
      {"RemoveLine(0)", [&] { grid.info.RemoveLine(0); }, "Index out of bounds"},
      {"RemoveLine(3)", [&] { grid.info.RemoveLine(3); }, "Index out of bounds"},
      {"Caption(3, 1)", [&] { EXPECT_EQ(grid.info.Caption(3, 1), ""); }, "Index out of bounds"},
      {"Caption(0, 3)", [&] { grid.info.setCaption(0, 3, "x"); }, "Index out of bounds"},
      {"Caption(1, 3)", [&] { EXPECT_EQ(grid.info.Caption(1, 3), ""); }, "Error in column"},
      {"Caption(1, 0) =", [&] { grid.info.setCaption(1, 0, "x"); }, "Error in column"},
      {"VerticalAlingment(1, 3)", [&] { EXPECT_EQ(grid.info.VerticalAlingment(1, 3), 0); },
       "Error in column"},
      {"Alingment(-1, 1) =", [&] { grid.info.setAlingment(-1, 1, 2); }, "Index out of bounds"},
      {"Font(1, 5) =", [&] { grid.info.setFont(1, 5, QFont()); }, "Error in column"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // Emptied before every call, so that exactly one message must come from this call.
    scripted.messages.clear();
    c.run();
    ASSERT_EQ(scripted.messages.size(), 1u);
    EXPECT_EQ(scripted.messages[0].text, c.message);
    EXPECT_EQ(scripted.messages[0].title, "Kestrava");
    EXPECT_EQ(scripted.messages[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(scripted.messages[0].icon, MsgIcon::None);
  }
  EXPECT_EQ(grid.info.LineCount(), 2);
  EXPECT_EQ(grid.info.Caption(1, 1), "Kind 1");
  EXPECT_EQ(grid.info.Caption(2, 2), "Details 2");
}

TEST(Info, RemoveLineMovesTheRowsBelowUp) {
  Grid grid;
  Info& info = grid.info;
  grid.addRows(3);
  // Gives row 3 a format of its own, to show that the alignment moves along with the text.
  info.setAlingment(3, 2, 1);
  const int row3Height = info.lblInfo2(3)->height();
  const int row3Top = info.lblInfo2(3)->y();
  info.RemoveLine(2);
  EXPECT_EQ(info.LineCount(), 2);
  EXPECT_EQ(info.Caption(2, 1), "Kind 3");
  EXPECT_EQ(info.Caption(2, 2), "Details 3");
  EXPECT_EQ(info.lblInfo2(2)->text(), "Details 3");
  EXPECT_EQ(info.Alingment(2, 2), 1);
  // The row keeps its place within its 37 pixels and moves up by exactly one row height.
  EXPECT_EQ(info.lblInfo2(2)->y(), row3Top - 37);
  EXPECT_EQ(info.lblInfo2(2)->height(), row3Height);
  // The row after the last one is gone, and its getters give a null label and an empty line.
  EXPECT_EQ(info.lblInfo1(3), nullptr);
  EXPECT_EQ(info.Line2(3), QLine()) << "only two separators are left";
  EXPECT_EQ(info.Line2(2), QLine(0, 73, 300, 73));
  EXPECT_EQ(grid.canvas()->height(), 74);
  EXPECT_TRUE(grid.bar()->isHidden());
}

TEST(Info, ClearRemovesEveryRowAndTheHighlight) {
  Grid grid;
  Info& info = grid.info;
  grid.addRows(4);
  info.setLineHeight(37);
  // Sent straight to the canvas, so this needs neither a shown window nor the focus.
  QTest::keyClick(grid.canvas(), Qt::Key_Down);
  EXPECT_EQ(info.SelectedRow(), 1);
  info.Clear();
  EXPECT_EQ(info.LineCount(), 0);
  EXPECT_EQ(info.SelectedRow(), 0);
  // A cleared grid gets a canvas 10 pixels shorter than the visible 100, unlike a new grid, where
  // it is 117 tall.
  EXPECT_EQ(grid.canvas()->height(), 100 - 10);
  EXPECT_TRUE(grid.bar()->isHidden());
  // The row labels bear the same object name as the template. They must be gone when Clear
  // returns, as a label still waiting for deleteLater would be found here.
  EXPECT_EQ(grid.canvas()->findChildren<QLabel*>("lblInfo1").size(), 1) << "the template only";

  grid.addRows(2);
  EXPECT_EQ(grid.canvas()->height(), 74);
  EXPECT_EQ(info.Line2(3), QLine());
  // The highlight is painted, not kept in a widget, so it has to be looked for in the picture. The
  // point is in row 1, left of the divider at 89.
  const QImage image = grid.canvas()->grab().toImage();
  EXPECT_EQ(QColor(image.pixel(80, 5)), systemColor(22)) << "no highlight is left";
}

// A new row is placed by its number and the current height, not by the end of the row before it.
// At a height of 20, row 3 starts at 2 * 20 = 40 and its separator is at 59, while rows 1 and 2
// keep their 37 pixels. Set the height before adding rows.
TEST(Info, NewLineHeightServesOnlyLaterRows) {
  Grid grid;
  Info& info = grid.info;
  grid.addRows(2);
  info.setLineHeight(20);
  EXPECT_EQ(info.Line2(2), QLine(0, 73, 300, 73));
  info.AddLine({"a", "b"}, 0, 0);
  EXPECT_EQ(info.lblInfo1(3)->geometry(), QRect(0, 40, 91, 20));
  EXPECT_EQ(info.Line2(3), QLine(0, 59, 300, 59));
  EXPECT_EQ(grid.canvas()->height(), 60);
}

TEST(Info, MiddleWidthLaysOutTheColumns) {
  Grid grid;
  Info& info = grid.info;
  grid.addRows(4);  // the bar is shown: 19 pixels less for column 2
  // Moves the divider and both columns, in the header and in the existing rows: column 1 becomes
  // 72 + 2 = 74 wide and column 2 gets 300 - 74 - 19 = 207.
  info.setMiddleWidth(72);
  EXPECT_EQ(info.MiddleWidth(), 72);
  EXPECT_EQ(info.Line1().x1(), 72);
  EXPECT_EQ(info.lblInfoTop1()->width(), 74);
  EXPECT_EQ(info.lblInfoTop2()->geometry(), QRect(74, 0, 300 - 74 - 19, kHeader));
  for (int r = 1; r <= 4; ++r) {
    EXPECT_EQ(info.lblInfo1(r)->width(), 74);
    EXPECT_EQ(info.lblInfo2(r)->x(), 74);
    EXPECT_EQ(info.lblInfo2(r)->width(), 300 - 74 - 19);
  }
}

// Row 3 ends at pixel 111 and 100 are visible, so selecting it scrolls by 11, just enough to show
// it whole. On the way back row 2 starts at 37 and is already in view; row 1 starts at 0 and needs
// the value 0.
TEST(Info, SelectingARowScrollsItIntoViewAndBack) {
  Grid grid;
  grid.addRows(3);
  QWidget* canvas = grid.canvas();
  QTest::keyClick(canvas, Qt::Key_Down);
  QTest::keyClick(canvas, Qt::Key_Down);
  EXPECT_EQ(grid.bar()->value(), 0);
  QTest::keyClick(canvas, Qt::Key_Down);
  EXPECT_EQ(grid.info.SelectedRow(), 3);
  EXPECT_EQ(grid.bar()->value(), 11);
  EXPECT_EQ(canvas->y(), kHeader - 11);
  QTest::keyClick(canvas, Qt::Key_Up);
  QTest::keyClick(canvas, Qt::Key_Up);
  EXPECT_EQ(grid.info.SelectedRow(), 1);
  EXPECT_EQ(grid.bar()->value(), 0);
  EXPECT_EQ(canvas->y(), kHeader);
}

TEST(Info, UpAndDownStopAtTheEnds) {
  // With no rows, Down has nothing to select and the selection stays at 0.
  Grid empty;
  QTest::keyClick(empty.canvas(), Qt::Key_Down);
  EXPECT_EQ(empty.info.SelectedRow(), 0);

  Grid grid;
  grid.addRows(2);
  QTest::keyClick(grid.canvas(), Qt::Key_Up);
  EXPECT_EQ(grid.info.SelectedRow(), 0) << "Up with no selection does nothing";
  QTest::keyClick(grid.canvas(), Qt::Key_Down);
  EXPECT_EQ(grid.info.SelectedRow(), 1) << "Down with no selection selects row 1";
  QTest::keyClick(grid.canvas(), Qt::Key_Up);
  EXPECT_EQ(grid.info.SelectedRow(), 1);
  QTest::keyClick(grid.canvas(), Qt::Key_Down);
  QTest::keyClick(grid.canvas(), Qt::Key_Down);
  EXPECT_EQ(grid.info.SelectedRow(), 2);
}

TEST(Info, HighlightMovesWithTheSelection) {
  Grid grid;
  Info& info = grid.info;
  grid.addRows(3);
  QTest::keyClick(grid.canvas(), Qt::Key_Down);
  QTest::keyClick(grid.canvas(), Qt::Key_Down);
  const QImage image = grid.canvas()->grab().toImage();
  // Coordinates are those of the canvas. Row 2 starts at 37, so 37 + n is n pixels down in that
  // row.
  const auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };
  // Row 2: two boxes, a gap around the divider, the last two lines unpainted.
  EXPECT_EQ(at(80, 37 + 1), systemColor(13));
  EXPECT_EQ(at(87, 37 + 34), systemColor(13));
  EXPECT_EQ(at(88, 37 + 20), systemColor(22));
  EXPECT_EQ(at(90, 37 + 20), systemColor(13));
  EXPECT_EQ(at(280, 37 + 34), systemColor(13));
  EXPECT_EQ(at(80, 37 + 35), systemColor(22));
  EXPECT_EQ(at(80, 37 + 36), systemColor(8)) << "the separator";
  EXPECT_EQ(at(89, 37 + 20), systemColor(8)) << "the divider";
  // Row 1 is back to the canvas colour, its cells to the button-text colour.
  EXPECT_EQ(at(80, 5), systemColor(22));
  // The text colour changes together with the box, so a row that loses the selection must get the
  // old colour back in both cells.
  EXPECT_EQ(textColor(info.lblInfo1(1)), systemColor(18));
  EXPECT_EQ(textColor(info.lblInfo2(1)), systemColor(18));
  EXPECT_EQ(textColor(info.lblInfo1(2)), systemColor(14));
  EXPECT_EQ(textColor(info.lblInfo2(2)), systemColor(14));
}

// The selection is a row number and does not follow the text. When row 1 goes, the former row 2
// moves into its place and takes over the highlight, and its old place must not show it.
TEST(Info, HighlightStaysWithItsPlaceWhenARowIsRemoved) {
  Grid grid;
  grid.addRows(3);
  QTest::keyClick(grid.canvas(), Qt::Key_Down);
  grid.info.RemoveLine(1);
  EXPECT_EQ(grid.info.SelectedRow(), 1);
  EXPECT_EQ(grid.info.lblInfo1(1)->text(), "Kind 2");
  EXPECT_EQ(textColor(grid.info.lblInfo1(1)), systemColor(14))
      << "the row that moved in shows highlighted";
  EXPECT_EQ(QColor(grid.canvas()->grab().toImage().pixel(80, 5)), systemColor(13));
  EXPECT_EQ(textColor(grid.info.lblInfo1(2)), systemColor(18));

  // Two rows are left, so the first Down reaches row 2 and the second one stops there.
  for (int i = 0; i < 2; ++i) QTest::keyClick(grid.canvas(), Qt::Key_Down);
  grid.info.RemoveLine(2);
  EXPECT_EQ(grid.info.SelectedRow(), 1) << "clamped to the rows left, without painting";
  EXPECT_EQ(textColor(grid.info.lblInfo1(1)), systemColor(18));
}

TEST(Info, MouseSelectsTheRowUnderIt) {
  ShownGrid grid;
  ASSERT_TRUE(grid.active);
  grid.addRows(2);
  QWidget* canvas = grid.canvas();
  // The two rows take 74 pixels, so y 80 is under both, while y 40 in the clicks below falls in
  // row 2, which covers 37 to 73.
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(200, 80));
  EXPECT_EQ(grid.info.SelectedRow(), 0) << "below the last row";
  QTest::mouseClick(canvas, Qt::RightButton, {}, QPoint(200, 40));
  EXPECT_EQ(grid.info.SelectedRow(), 0) << "another button";
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(200, 40));
  EXPECT_EQ(grid.info.SelectedRow(), 2);
  EXPECT_TRUE(canvas->hasFocus());
  grid.click(1, 1);
  EXPECT_EQ(grid.info.SelectedRow(), 1);
  EXPECT_TRUE(grid.info.Combo1()->isHidden()) << "ColumnForCombo 0 opens no editor";
}

TEST(Info, ClickWithARowHeightOfZeroSelectsNothing) {
  ShownGrid grid;
  ASSERT_TRUE(grid.active);
  grid.addRows(2);
  // The rows already there stay 37 pixels tall, so the click at y 10 is still over row 1. No row
  // can be worked out by dividing by a height of 0, and the click has to pass without a selection.
  grid.info.setLineHeight(0);
  QTest::mouseClick(grid.canvas(), Qt::LeftButton, {}, QPoint(200, 10));
  EXPECT_EQ(grid.info.SelectedRow(), 0);
}

TEST(Info, ClickOnTheEmptyCanvasOnlyGivesItTheFocus) {
  ShownGrid grid;
  ASSERT_TRUE(grid.active);
  QTest::mouseClick(grid.canvas(), Qt::LeftButton, {}, QPoint(50, 10));
  EXPECT_EQ(grid.info.SelectedRow(), 0);
  EXPECT_TRUE(grid.canvas()->hasFocus());
}

// Three streams with the kind in column 1, where the editor opens, and the details in column 2.
struct StreamPanel : ShownGrid {
  StreamPanel() {
    // Comes before the rows, as it sets the line height they are placed with.
    SetUpStreamPanel(info);
    info.AddLine({"Video", "DIV3 720x576"}, 0, 2);
    info.AddLine({"Audio", "MP3 48000 Hz"}, 0, 2);
    info.AddLine({"Audio", "AC3 48000 Hz"}, 0, 2);
  }
  QComboBox* editor() const { return info.Combo1(); }
  // Picks an entry in the editor's drop-down list with the mouse.
  void choose(const QString& text) {
    // The list is opened first, because its entries have no place on the screen to click on until
    // it is laid out.
    editor()->showPopup();
    QAbstractItemView* view = editor()->view();
    // The text must be one of the editor's entries: findText gives -1 for others, and the index
    // would then be invalid.
    const QModelIndex index = view->model()->index(editor()->findText(text), 0);
    // An item view takes its mouse events through its viewport, and visualRect is in viewport
    // coordinates.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    EXPECT_EQ(editor()->currentText(), text);
    EXPECT_FALSE(editor()->view()->isVisible()) << "the list closed with the choice";
  }
};

TEST(Info, StreamPanelSetUp) {
  Info info;
  SetUpStreamPanel(info);
  EXPECT_EQ(info.LineHeight(), 37);
  EXPECT_EQ(info.ColumnForCombo(), 1);
  EXPECT_EQ(info.MiddleWidth(), 72);
  QStringList items;
  for (int i = 0; i < info.Combo1()->count(); ++i) items << info.Combo1()->itemText(i);
  EXPECT_EQ(items, (QStringList{"Video", "Audio", "Subtitle", "Unknown"}));
}

TEST(Info, EditorChangesTheKindOfAStream) {
  StreamPanel panel;
  ASSERT_TRUE(panel.active);
  // A click in the editor's column selects the row and also opens the editor over the cell,
  // showing the cell's present kind.
  panel.click(1, 2);
  ASSERT_FALSE(panel.editor()->isHidden());
  // The editor starts at the top of row 2 and is two pixels narrower than the 74 of column 1. Its
  // height of 36 is one less than the row's.
  EXPECT_EQ(panel.editor()->geometry(), QRect(0, 37, 74 - 2, 37 - 7 + 6));
  EXPECT_EQ(panel.editor()->currentText(), "Audio");
  EXPECT_TRUE(panel.editor()->hasFocus());
  EXPECT_EQ(panel.info.SelectedRow(), 2);

  panel.choose("Unknown");
  // A click on another row first closes the editor, which writes the choice into row 2, and then
  // selects row 3. Column 2 is not the editor's column, so no new editor opens.
  panel.click(2, 3);
  EXPECT_TRUE(panel.editor()->isHidden());
  EXPECT_EQ(panel.info.Caption(2, 1), "Unknown");
  EXPECT_EQ(panel.info.lblInfo1(2)->text(), "Unknown");
  EXPECT_EQ(panel.info.SelectedRow(), 3);
  EXPECT_EQ(panel.info.Caption(3, 1), "Audio");
}

TEST(Info, EditorWithoutAChoiceWritesNothing) {
  StreamPanel panel;
  ASSERT_TRUE(panel.active);
  // This kind is not among the four entries, so the editor opens with no current entry and has
  // nothing to write back when it closes.
  panel.info.setCaption(1, 1, "Data");
  panel.click(1, 1);
  EXPECT_EQ(panel.editor()->currentIndex(), -1) << "a kind the list does not hold";
  panel.click(2, 2);
  EXPECT_EQ(panel.info.Caption(1, 1), "Data");
}

// Up and Down move the selection while the editor is open; the choice still belongs to the
// stream the editor was opened on, not to the row selected when it closes.
TEST(Info, EditorCommitsIntoTheRowItWasOpenedOn) {
  StreamPanel panel;
  ASSERT_TRUE(panel.active);
  panel.click(1, 1);
  panel.choose("Unknown");
  ASSERT_TRUE(panel.editor()->hasFocus());
  // The editor has the focus and gets the key, but Down moves the grid's selection instead of
  // changing the entry in the editor.
  QTest::keyClick(panel.editor(), Qt::Key_Down);
  EXPECT_EQ(panel.info.SelectedRow(), 2);
  EXPECT_EQ(panel.editor()->currentText(), "Unknown") << "the keys are the grid's";
  QTest::mouseClick(panel.canvas(), Qt::LeftButton, {}, QPoint(200, 110));  // below the rows
  EXPECT_TRUE(panel.editor()->isHidden());
  // The editor was opened on row 1, and row 2 was selected afterwards. Writing to the selected row
  // would have changed the wrong stream.
  EXPECT_EQ(panel.info.Caption(1, 1), "Unknown");
  EXPECT_EQ(panel.info.Caption(2, 1), "Audio");
}

// Enter closes the editor with the choice made, Esc closes it as a cancel; with the list
// dropped down, Esc closes only the list. The grid keeps the focus either way.
TEST(Info, EnterTakesTheEditorsChoiceAndEscLeavesTheCellAsItWas) {
  StreamPanel panel;
  ASSERT_TRUE(panel.active);
  const struct {
    Qt::Key key;
    const char* caption;
  } cases[] = {{Qt::Key_Escape, "Audio"}, {Qt::Key_Return, "Unknown"}, {Qt::Key_Enter, "Unknown"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Puts the caption back, as a round that ends with Enter leaves "Unknown" in the cell.
    panel.info.setCaption(2, 1, "Audio");
    panel.click(1, 2);
    panel.choose("Unknown");
    ASSERT_TRUE(panel.editor()->hasFocus());
    panel.key(c.key);
    EXPECT_TRUE(panel.editor()->isHidden());
    EXPECT_EQ(panel.info.Caption(2, 1), c.caption);
    EXPECT_TRUE(panel.canvas()->hasFocus());
    EXPECT_EQ(panel.info.SelectedRow(), 2);
  }
  panel.click(1, 2);
  panel.editor()->showPopup();
  ASSERT_TRUE(panel.editor()->view()->isVisible());
  // The first Esc belongs to the open list and the second one to the editor, so cancelling from an
  // open list takes two presses.
  panel.key(Qt::Key_Escape);
  EXPECT_FALSE(panel.editor()->view()->isVisible());
  EXPECT_FALSE(panel.editor()->isHidden()) << "only the list closed";
  panel.key(Qt::Key_Escape);
  EXPECT_TRUE(panel.editor()->isHidden());
}

// LostFocus is about the grid as a whole: a change of focus between the canvas and the editor must
// not raise it, and leaving for another widget raises it once.
TEST(Info, TellsItsHostWhenTheFocusLeavesIt) {
  QWidget window;
  // Gives the focus somewhere to go within the same window. The grid is moved down to make room
  // for it.
  auto* other = new QLineEdit(&window);
  auto* info = new Info(&window);
  info->move(0, 30);
  SetUpStreamPanel(*info);
  info->AddLine({"Audio", "MP3"}, 0, 2);
  window.resize(400, 250);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  int lost = 0;
  QObject::connect(info, &Info::LostFocus, [&] { ++lost; });
  // The grid passes the focus on to its canvas, where the keys are handled.
  info->setFocus();
  EXPECT_TRUE(info->Picture1()->hasFocus());
  QLabel* cell = info->lblInfo1(1);
  QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_TRUE(info->Combo1()->hasFocus());
  EXPECT_EQ(lost, 0) << "moving between its parts";
  other->setFocus();
  // Leaving the grid also closes the open editor, so it does not stay over the cell while the user
  // works elsewhere.
  EXPECT_EQ(lost, 1);
  EXPECT_TRUE(info->Combo1()->isHidden());
}

}  // namespace
}  // namespace kestrava
