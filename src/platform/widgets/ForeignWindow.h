#pragma once

#include <QtGlobal>

namespace kestrava {

// Asks the window manager to bring another program's top-level window forward: raised and
// given the keyboard, as a taskbar does when the user clicks its entry. Only for a window the
// user asked for by a click of their own. False where there is no X display to ask (another
// platform, or no window id); whether the window manager obeys is its own matter.
bool bringForward(quint64 windowId);

}  // namespace kestrava
