#pragma once

class QWidget;

namespace kestrava {

struct FontSetting;

// The font dialog of the list-font command: it starts from `font` and, when the user confirms,
// gives back the chosen name, size, weight, slant and character set in `font`. False when the
// dialog is cancelled. `owner` is the window the dialog opens over.
bool askListFont(FontSetting& font, QWidget* owner);

}  // namespace kestrava
