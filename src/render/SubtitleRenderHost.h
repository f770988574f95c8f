#pragma once

#include <cstdint>

#include "common/ColorRoutines.h"
#include "platform/gdi/FontDescription.h"

namespace kestrava {

// What preparing the subtitle bitmap (SetDibProp) needs of the window that owns the subtitle
// tabs and shows the render surface. The main window implements it; tests implement it with
// fixed values. A tab index is 0-based (tab k of the tab strip is index k - 1).
class SubtitleRenderHost {
 public:
  virtual ~SubtitleRenderHost() = default;

  // `CurIdx`: the active tab, taken when no tab is named.
  virtual int activeTab() const = 0;

  // The tab's subtitle font (the one its font label `lblFont(tab)` shows).
  virtual FontDescription tabFont(int tab) const = 0;
  // The tab's colours (red in the lowest byte), the ones its colour labels show: fore
  // `lblColor1(tab)`, outline `lblColorOutline(tab)`, shadow `lblShadowColor(tab)`. They
  // become palette entries 1, 2 and 3.
  virtual OleColor tabForeColor(int tab) const = 0;
  virtual OleColor tabOutlineColor(int tab) const = 0;
  virtual OleColor tabShadowColor(int tab) const = 0;

  // The render surface got a new height (in pixels) and the subtitle bitmap is re-made:
  // place the surface at the bottom of the client area, its top = the window's inner height
  // - height - the status line's height (`lblStatus`) - the tab strip's left offset.
  virtual void placeRenderSurface(std::int32_t height) = 0;
  // The main window's layout (its resize handler), run when SetDibProp is asked to relayout.
  virtual void Form_Resize() = 0;
};

}  // namespace kestrava
