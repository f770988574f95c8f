#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "common/ColorRoutines.h"
#include "settings/ListFonts.h"

namespace kestrava {

// What the options dialog (Form2) uses of the main window, which implements it: the dialog
// shows and stores the options, and hands the few values that live in the main window back
// through here.
class Form2Host {
 public:
  virtual ~Form2Host() = default;

  // Rebuilds the batch commands menu from the scripts in the program folder.
  virtual void rebuildBatchMenu() = 0;

  // The render surface (Picture1): its background colour, which is the subtitle background,
  // palette entry 0 and the preview's transparent colour ("BackColor"), and its width.
  virtual OleColor renderBackColor() const = 0;
  virtual void setRenderBackColor(OleColor color) = 0;
  virtual void setRenderWidth(std::int32_t width) = 0;

  // The check mark of the Preview menu item, and the Preview command (mnuPreview_Click),
  // which turns the mark over and, when it is then set and a film is open, grabs the frame
  // FrameForPreview.
  virtual bool isPreviewChecked() const = 0;
  virtual void setPreviewChecked(bool checked) = 0;
  virtual void runPreviewCommand() = 0;

  // The subtitle tabs' list fonts, for the Fonts page.
  virtual OpenTabListFonts& listFonts() = 0;

  // The Batch page's two commands: the selection dialog and the position and alignment
  // dialog in batch mode, modal to the main window. The command line the dialog made, or
  // nullopt when the user cancelled it.
  virtual std::optional<QString> askSelectCommand() = 0;
  virtual std::optional<QString> askPosAlignmentCommand() = 0;
};

}  // namespace kestrava
