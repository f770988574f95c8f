#pragma once

#include <functional>
#include <optional>

#include "settings/SettingsFile.h"
#include "settings/TabStyleSettings.h"

namespace kestrava {

// The font of one subtitle tab's two line lists, chosen from the options dialog's buttons
// "Subtitle 1" to "Subtitle 8" whether the tab is open or not. An open tab's lists take the
// font at once and the main window saves it with the tab's style later; a tab that is not open
// has its list-font keys ("FontNameL<tab>" ...) read and written here at once, and the main
// window applies them when the tab is made. Either way the options dialog's Cancel does not
// undo it.

// The main window's side: which tabs are open and the font of their lists.
class OpenTabListFonts {
 public:
  virtual ~OpenTabListFonts() = default;
  // Whether tab index `tab` is open: not above the number of subtitle tabs minus one. Tab
  // index 0 is always open.
  virtual bool isTabOpen(int tab) const = 0;
  // The font of the tab's first list (ListView1).
  virtual FontSetting listFont(int tab) const = 0;
  // Gives both lists of the tab (ListView1, then ListView2) the font.
  virtual void setListFont(int tab, const FontSetting& font) = 0;
};

// The font dialog: shown at the font it is given, which it changes to the chosen one; false
// when the user cancelled. Sizes are whole points. It has no character sets to offer, so the
// font's character set comes back as it went in.
using ListFontDialog = std::function<bool(FontSetting& font)>;

// A tab's list font as its keys hold it, for a tab that is not open: a missing key reads
// "MS Sans Serif", 8 points, not bold, not italic, character set 1; the size is rounded to
// whole points (half to even). nullopt when a stored value cannot be taken: a size beyond the
// signed 32-bit range, or a character set outside 0 to 255.
std::optional<FontSetting> readClosedTabListFont(SettingsFile& file, int tab);

// The command of button "Subtitle <tab + 1>" (tab 0 to 7): starts the dialog at the tab's list
// font (an open tab's lists, the size rounded to whole points; else its keys) and, when the
// user confirms, gives the chosen font to the tab's lists if the tab is open now, else writes
// its five list-font keys (size in whole points, bold and italic "1" or "0", the character set
// in decimal). A cancelled dialog, or a stored value that cannot be taken (the dialog is then
// not shown), ends it with nothing changed and nothing said. Returns whether a font was taken.
bool chooseListFont(int tab, OpenTabListFonts& tabs, const ListFontDialog& dialog);

}  // namespace kestrava
