/*
 * Checks the arithmetic that places the controls of a three-column window, in twips and without
 * creating a widget. The layout tests start from createLangDesign(), and layoutCreateLang()
 * changes that geometry in place for a given window size. Sizes can therefore carry over from one
 * layout to the next, which the small-window case relies on.
 */
#include <gtest/gtest.h>

#include "lang/CreateLangLayout.h"

namespace kestrava {
namespace {

// Each column is 3945 wide and a gap of 120 separates it from the next: 120 + 3945 + 120 = 4185,
// and 4185 + 3945 + 120 = 8250.
TEST(CreateLangLayout, DesignWidthGivesThreeColumnsOf3945Twips) {
  CreateLangGeometry g = createLangDesign();
  layoutCreateLang(g, kCreateLangDesignWidth, kCreateLangDesignHeight);
  for (const TwipBox* box : {&g.Combo1, &g.Tree1, &g.Text1, &g.Text2, &g.Combo2, &g.Tree2}) {
    EXPECT_DOUBLE_EQ(box->width, 3945);
  }
  EXPECT_DOUBLE_EQ(g.Combo1.left, 120);
  EXPECT_DOUBLE_EQ(g.Label1.left, 4185);
  EXPECT_DOUBLE_EQ(g.Text1.left, 4185);
  EXPECT_DOUBLE_EQ(g.Combo2.left, 8250);
  EXPECT_DOUBLE_EQ(g.Tree2.left, 8250);
  // In pixels: 263 wide, at 8, 279 and 550.
  EXPECT_DOUBLE_EQ(g.Combo1.width / kTwipsPerPixel, 263);
  EXPECT_DOUBLE_EQ(g.Label1.left / kTwipsPerPixel, 279);
  EXPECT_DOUBLE_EQ(g.Combo2.left / kTwipsPerPixel, 550);
  // The middle column's right edges sit on the text boxes' right edge (8130).
  EXPECT_DOUBLE_EQ(g.Label2.right(), 8130);
  EXPECT_DOUBLE_EQ(g.Command2.right(), 8130);
  EXPECT_DOUBLE_EQ(g.Command1.right(), 8130);
  EXPECT_DOUBLE_EQ(g.chkAutoCreate.right(), 8130);
  EXPECT_DOUBLE_EQ(g.Command3.left, 8130 - 1560 - 90 - 465);
  EXPECT_DOUBLE_EQ(g.txtCreator.left, 4185 + 735);
  EXPECT_DOUBLE_EQ(g.lblVersion.left, 4185);
  EXPECT_DOUBLE_EQ(g.lblVersionEdit.left, 8250 - 75 - 90);
  // Centred between the trees, unrounded.
  EXPECT_DOUBLE_EQ(g.Label3.left, 4065 + (8250 - 4065 - 2190) / 2.0);
  // The tree reaches from its top at 480 to 120 above the lower edge of the window, which leaves
  // 4830.
  EXPECT_DOUBLE_EQ(g.Tree1.height, 5430 - 480 - 120);
  EXPECT_DOUBLE_EQ(g.Tree2.height, g.Tree1.height);
  EXPECT_DOUBLE_EQ(g.Command1.top, 480 + 4830 - 495);
}

TEST(CreateLangLayout, TallerWindowLengthensTheTreesAndMovesOnlyTheSaveButton) {
  CreateLangGeometry g = createLangDesign();
  layoutCreateLang(g, kCreateLangDesignWidth, kCreateLangDesignHeight);
  const CreateLangGeometry before = g;
  layoutCreateLang(g, kCreateLangDesignWidth, kCreateLangDesignHeight + 1500);
  EXPECT_DOUBLE_EQ(g.Tree1.height, before.Tree1.height + 1500);
  EXPECT_DOUBLE_EQ(g.Tree2.height, before.Tree2.height + 1500);
  EXPECT_DOUBLE_EQ(g.Command1.top, before.Command1.top + 1500);
  // Pointers to members let the same four boxes be compared in both geometries.
  for (const auto member : {&CreateLangGeometry::Text1, &CreateLangGeometry::Text2,
                            &CreateLangGeometry::Command2, &CreateLangGeometry::txtCreator}) {
    EXPECT_DOUBLE_EQ((g.*member).top, (before.*member).top);
    EXPECT_DOUBLE_EQ((g.*member).height, (before.*member).height);
  }
}

TEST(CreateLangLayout, TooSmallWindowKeepsTheSizesThatWouldBeNegative) {
  CreateLangGeometry g = createLangDesign();
  layoutCreateLang(g, kCreateLangDesignWidth, kCreateLangDesignHeight);
  // The three gaps of 120 before the columns already exceed a width of 300, and a tree top at 480
  // lies below a window 200 high, so the sizes of the first layout stay.
  layoutCreateLang(g, 300, 200);
  EXPECT_DOUBLE_EQ(g.Combo1.width, 3945);
  EXPECT_DOUBLE_EQ(g.Tree1.height, 4830);
}

TEST(CreateLangLayout, ControlsGrowToTheirTextAndPushTheRowsBelowDown) {
  // Holds the sizes that the texts need; a box not set here asks for nothing.
  CreateLangGeometry needed;
  needed.Command3 = {0, 0, 600, 400};    // 115 twips taller than designed
  needed.Label1 = {0, 0, 1900, 195};
  needed.chkAutoCreate = {0, 0, 2600, 300};
  needed.Combo1 = {0, 0, 0, 390};
  const CreateLangGeometry g = fitCreateLangToText(needed);
  EXPECT_DOUBLE_EQ(g.Command3.width, 600);
  EXPECT_DOUBLE_EQ(g.Command3.height, 400);
  EXPECT_DOUBLE_EQ(g.Label1.width, 1900);  // a label is as wide as its text
  // A label has no designed minimum width, unlike the button Command2 below.
  EXPECT_DOUBLE_EQ(g.Label2.width, 0);
  EXPECT_DOUBLE_EQ(g.chkAutoCreate.width, 2600);
  EXPECT_DOUBLE_EQ(g.Command2.width, 1695);  // never below the design
  EXPECT_DOUBLE_EQ(g.Text1.height, 975);
  // The row under the grown button keeps its designed gap of 15 twips.
  EXPECT_DOUBLE_EQ(g.Text2.top, 1680 + 400 + 15);
  EXPECT_DOUBLE_EQ(g.Command2.top, 3000 + 115);
  // The check box grew by 45 as well: the rows under it move by both.
  EXPECT_DOUBLE_EQ(g.lblVersion.top, 3960 + 115 + 45);
  EXPECT_DOUBLE_EQ(g.txtCreator.top, 4320 + 160);
  EXPECT_DOUBLE_EQ(g.lblCreator.top, 4380 + 160);
  EXPECT_DOUBLE_EQ(g.Tree1.top, 120 + 390 + 45);
  // The 115 and 45 gained above add 160 to the designed 5430, which gives 5590.
  EXPECT_DOUBLE_EQ(createLangFittingHeight(g), 4320 + 160 + 315 + 180 + 495 + 120);
  EXPECT_DOUBLE_EQ(createLangFittingHeight(createLangDesign()), kCreateLangDesignHeight);
}

}  // namespace
}  // namespace kestrava
