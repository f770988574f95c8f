/*
 * Loads the caller's font into the dialog and copies the choice back only after ShowFont returns,
 * so a cancel, caught as DialogCancelled, leaves the setting untouched.
 */
#include "settings/widgets/ListFontDialog.h"

#include "common/widgets/CdlgEx.h"
#include "settings/TabStyleSettings.h"

namespace kestrava {

bool askListFont(FontSetting& font, QWidget* owner) {
  CdlgEx dialog;
  dialog.setFontName(font.name);
  // The cast drops any fraction: 8.25 goes in as 8.
  dialog.setFontSize(static_cast<std::int32_t>(font.size));
  dialog.setFontBold(font.bold);
  dialog.setFontItalic(font.italic);
  dialog.setFontCharset(font.charset);
  dialog.setCancelError(true);
  dialog.sethOwner(owner);
  try {
    dialog.ShowFont();
  } catch (const DialogCancelled&) {
    return false;
  }
  font = {dialog.FontName(), static_cast<double>(dialog.FontSize()), dialog.FontBold(), dialog.FontItalic(),
          dialog.FontCharset()};
  return true;
}

}  // namespace kestrava
