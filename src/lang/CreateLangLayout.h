#pragma once

#include "platform/Twips.h"

namespace kestrava {

// The controls of the language-file editor's window that its layout places, in twips.
struct CreateLangGeometry {
  TwipBox Combo1, Tree1, Label1, Text1, Command3, Label2, Text2, Command2, chkAutoCreate,
      lblVersion, Label3, lblVersionEdit, lblCreator, txtCreator, Command1, Combo2, Tree2;
};

// The window as designed: a client area of 12315 by 5430 twips, three columns.
inline constexpr double kCreateLangDesignWidth = 12315;
inline constexpr double kCreateLangDesignHeight = 5430;
CreateLangGeometry createLangDesign();

// Makes room for what the controls' texts need in the window's font. `needed` holds, for each
// control, the width and height its text needs (left and top are not read). Heights become at
// least the design height and at least the need; buttons and the check box get at least the
// width their caption needs, and labels, which size themselves to their text, exactly that
// width. A control that grew pushes the controls below it in its column down, keeping the
// designed gaps, so nothing overlaps.
CreateLangGeometry fitCreateLangToText(const CreateLangGeometry& needed);

// The layout rule, run at every resize with the client area's width and height in twips: three
// columns of equal width, (W - 480) / 3, with gaps and margins of 120; the middle column's
// controls keep their right edges on the text boxes' right edge, "<< Language file for
// version >>" is centred between the trees, the trees reach down to 120 above the bottom and
// the save button's bottom follows theirs. Heights and tops other than these stay. A width
// or height that would be negative is not made (the control keeps what it had).
void layoutCreateLang(CreateLangGeometry& g, double clientWidth, double clientHeight);

// The smallest client height at which the save button, following the trees' bottom, stays
// below the middle column's last row with the designed gap.
double createLangFittingHeight(const CreateLangGeometry& g);

}  // namespace kestrava
