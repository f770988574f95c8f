/*
 * Works out where each control of the window goes, in three steps. createLangDesign gives the
 * fixed starting boxes, and fitCreateLangToText enlarges them to what the texts need and pushes
 * rows down. layoutCreateLang then edits that fitted geometry in place for a given client size, so
 * it has to run after the fit: it reads the widths, heights and tree tops the fit has set.
 * createLangFittingHeight reads the fitted last row to tell how low the window may get.
 */
#include "lang/CreateLangLayout.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace kestrava {
namespace {

using Member = TwipBox CreateLangGeometry::*;

// The rows of the middle column from top to bottom, then the rows of the two file columns;
// the save button follows the trees and is placed by the layout rule.
const std::vector<std::vector<Member>>& middleRows() {
  // Controls that stand side by side share a row, so they get one shift and keep their offsets,
  // such as Command3 at 1680 and Label2 at 1740. The order must be top to bottom, because each gap
  // is measured from the row before.
  static const std::vector<std::vector<Member>> rows = {
      {&CreateLangGeometry::Label1},
      {&CreateLangGeometry::Text1},
      {&CreateLangGeometry::Command3, &CreateLangGeometry::Label2},
      {&CreateLangGeometry::Text2},
      {&CreateLangGeometry::Command2},
      {&CreateLangGeometry::chkAutoCreate},
      {&CreateLangGeometry::lblVersion, &CreateLangGeometry::Label3,
       &CreateLangGeometry::lblVersionEdit},
      {&CreateLangGeometry::txtCreator, &CreateLangGeometry::lblCreator},
  };
  return rows;
}

// Moves each row down as far as the row above it grew, keeping the designed gap between them.
void pushRowsDown(CreateLangGeometry& g, const CreateLangGeometry& design,
                  const std::vector<std::vector<Member>>& rows) {
  // Example: Label1 grows from 195 to 300, so its bottom is 495 instead of 390. Text1 was designed
  // at 480, a gap of 90, so the shift becomes 495 + 90 - 480 = 105 and its top 585. Rows below
  // that did not grow carry the same 105 on.
  double shift = 0;
  double previousDesignBottom = 0, previousBottom = 0;
  bool first = true;
  for (const std::vector<Member>& row : rows) {
    double designTop = (design.*row.front()).top;
    double designBottom = 0;
    for (Member m : row) {
      designTop = std::min(designTop, (design.*m).top);
      designBottom = std::max(designBottom, (design.*m).bottom());
    }
    if (!first) {
      const double gap = designTop - previousDesignBottom;
      // The maximum keeps the shift from ever falling, so no row moves above its designed top.
      shift = std::max(shift, previousBottom + gap - designTop);
    }
    double bottom = 0;
    for (Member m : row) {
      (g.*m).top = (design.*m).top + shift;
      // The bottoms come from the heights already in g, so the heights must be final before this
      // function is called.
      bottom = std::max(bottom, (g.*m).bottom());
    }
    previousDesignBottom = designBottom;
    previousBottom = bottom;
    first = false;
  }
}

}  // namespace

// Each box is left, top, width, height. The column widths and tree heights here are only a start:
// at the design size layoutCreateLang makes the columns (12315 - 480) / 3 = 3945 wide and the
// trees 5430 - 480 - 120 = 4830 high.
CreateLangGeometry createLangDesign() {
  CreateLangGeometry g;
  g.Combo1 = {120, 120, 3615, 315};
  g.Tree1 = {120, 480, 3615, 4335};
  g.Label1 = {3840, 195, 1755, 195};
  g.Text1 = {3840, 480, 3855, 975};
  g.Command3 = {5580, 1680, 465, 285};
  g.Label2 = {6135, 1740, 1560, 195};
  g.Text2 = {3840, 1980, 3855, 975};
  g.Command2 = {6000, 3000, 1695, 375};
  g.chkAutoCreate = {5520, 3540, 2175, 255};
  g.lblVersion = {3870, 3960, 450, 195};
  g.Label3 = {5130, 3960, 2190, 195};
  g.lblVersionEdit = {7590, 3960, 75, 195};
  g.lblCreator = {3870, 4380, 735, 255};
  g.txtCreator = {4590, 4320, 1905, 315};
  g.Command1 = {4920, 4860, 2775, 495};
  g.Combo2 = {7800, 120, 3615, 315};
  g.Tree2 = {7800, 480, 3615, 4335};
  return g;
}

CreateLangGeometry fitCreateLangToText(const CreateLangGeometry& needed) {
  const CreateLangGeometry design = createLangDesign();
  CreateLangGeometry g = design;
  // Tree1 and Tree2 are left out because layoutCreateLang derives their height from the client
  // area.
  for (Member m : {&CreateLangGeometry::Combo1, &CreateLangGeometry::Label1,
                   &CreateLangGeometry::Text1, &CreateLangGeometry::Command3,
                   &CreateLangGeometry::Label2, &CreateLangGeometry::Text2,
                   &CreateLangGeometry::Command2, &CreateLangGeometry::chkAutoCreate,
                   &CreateLangGeometry::lblVersion, &CreateLangGeometry::Label3,
                   &CreateLangGeometry::lblVersionEdit, &CreateLangGeometry::lblCreator,
                   &CreateLangGeometry::txtCreator, &CreateLangGeometry::Command1,
                   &CreateLangGeometry::Combo2}) {
    (g.*m).height = std::max((design.*m).height, (needed.*m).height);
  }
  // lblCreator is sized like a button here, since txtCreator is placed at its right edge and would
  // otherwise slide left under a short text.
  for (Member m : {&CreateLangGeometry::Command3, &CreateLangGeometry::Command2,
                   &CreateLangGeometry::chkAutoCreate, &CreateLangGeometry::Command1,
                   &CreateLangGeometry::lblCreator}) {
    (g.*m).width = std::max((design.*m).width, (needed.*m).width);
  }
  for (Member m : {&CreateLangGeometry::Label1, &CreateLangGeometry::Label2,
                   &CreateLangGeometry::lblVersion, &CreateLangGeometry::Label3,
                   &CreateLangGeometry::lblVersionEdit}) {
    (g.*m).width = (needed.*m).width;
  }
  pushRowsDown(g, design, middleRows());
  // The trees start below their lists with the designed gap.
  const double treeGap = design.Tree1.top - design.Combo1.bottom();
  // The designed gap is 480 - 435 = 45. A Combo1 that needs a height of 400 ends at 520 and moves
  // its tree to 565.
  g.Tree1.top = std::max(design.Tree1.top, g.Combo1.bottom() + treeGap);
  g.Tree2.top = std::max(design.Tree2.top, g.Combo2.bottom() + treeGap);
  return g;
}

void layoutCreateLang(CreateLangGeometry& g, double W, double H) {
  auto setWidth = [](TwipBox& box, double width) {
    if (width >= 0) box.width = width;
  };
  auto setHeight = [](TwipBox& box, double height) {
    if (height >= 0) box.height = height;
  };
  // Combo1 sets the width for all columns. When W is below 480 it keeps its old width, and the
  // others then follow that width.
  setWidth(g.Combo1, (W - 480) / 3);
  for (TwipBox* box : {&g.Tree1, &g.Combo2, &g.Tree2, &g.Text1, &g.Text2}) {
    setWidth(*box, g.Combo1.width);
  }
  // Each left edge builds on ones set before it, so the order of these lines matters. At W = 12315
  // the middle column starts at 120 + 3945 + 120 = 4185, textRight is 8130 and Combo2 starts at
  // 8250, which ends it at 12195, 120 short of the edge.
  g.Label1.left = g.Combo1.left + g.Combo1.width + 120;
  g.Text1.left = g.Label1.left;
  g.Text2.left = g.Label1.left;
  const double textRight = g.Label1.left + g.Text1.width;
  g.Label2.left = textRight - g.Label2.width;
  g.Command3.left = g.Label2.left - g.Command3.width - 90;
  g.Command2.left = textRight - g.Command2.width;
  g.Command1.left = textRight - g.Command1.width;
  g.chkAutoCreate.left = textRight - g.chkAutoCreate.width;
  g.Combo2.left = g.Text1.left + g.Text1.width + 120;
  g.Tree2.left = g.Combo2.left;
  g.lblCreator.left = g.Label1.left;
  g.txtCreator.left = g.lblCreator.left + g.lblCreator.width;
  g.lblVersion.left = g.lblCreator.left;
  g.lblVersionEdit.left = g.Tree2.left - g.lblVersionEdit.width - 90;
  // Half of the space left over between the trees goes on each side: with Tree1 ending at 4065,
  // Tree2 starting at 8250 and a label 2190 wide, the left edge is 4065 + (4185 - 2190) / 2 =
  // 5062.5.
  g.Label3.left = g.Tree1.left + g.Tree1.width +
                  (g.Tree2.left - g.Tree1.left - g.Tree1.width - g.Label3.width) / 2;
  setHeight(g.Tree1, H - g.Tree1.top - 120);
  setHeight(g.Tree2, g.Tree1.height);
  // Tree1's height must be set by now, since the button hangs from its bottom.
  g.Command1.top = g.Tree1.top + g.Tree1.height - g.Command1.height;
}

// With the designed boxes the gap is 5430 - 120 - 495 - 4635 = 180 and the result is 5430 again. A
// last row pushed down by 105 gives 5535.
double createLangFittingHeight(const CreateLangGeometry& g) {
  const CreateLangGeometry design = createLangDesign();
  // The gap the design has at its own height, where the trees end 120 above the bottom.
  const double gap = kCreateLangDesignHeight - 120 - design.Command1.height -
                     std::max(design.txtCreator.bottom(), design.lblCreator.bottom());
  const double lastRow = std::max(g.txtCreator.bottom(), g.lblCreator.bottom());
  const double fitting = lastRow + gap + g.Command1.height + 120;
  return std::max(kCreateLangDesignHeight, fitting);
}

}  // namespace kestrava
