// The options dialog from the main window: Form2 asks the window for what lives in it through
// Form2Host, which Form1::OptionsHost answers.
#include <QAction>
#include <optional>

#include "common/DialogConvention.h"
#include "documents/SubtitleDocuments.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/ModalDialogs.h"
#include "mainwindow/widgets/RenderStrip.h"
#include "settings/TabStyleSettings.h"
#include "settings/widgets/Form2.h"

// The two dialogs that make a batch command come with the selection and position dialogs; a
// build without them offers no command to add (the Batch page's Add then adds nothing). The
// dialog convention is included either way, so this file is built again when BatchCommand
// joins it.
#if __has_include("mainwindow/widgets/frmSelectSubs.h") && __has_include("mainwindow/widgets/Form3.h")
#define KESTRAVA_HAS_BATCH_COMMAND_DIALOGS 1
#include "mainwindow/widgets/Form3.h"
#include "mainwindow/widgets/frmSelectSubs.h"
#endif

namespace kestrava {
namespace {

#ifndef KESTRAVA_HAS_BATCH_COMMAND_DIALOGS
// Only named, never made, until the dialogs are there.
class frmSelectSubs;
class Form3;
#endif

// A dialog in batch mode, modal to the main window: the command line it leaves in
// BatchCommand when the user confirms it.
template <typename Dialog>
std::optional<QString> askBatchCommand([[maybe_unused]] QWidget* owner) {
#ifdef KESTRAVA_HAS_BATCH_COMMAND_DIALOGS
  DialogOK = false;
  Dialog dialog(owner, true);
  runModal(dialog);
  if (!DialogOK) return std::nullopt;
  return BatchCommand;
#else
  return std::nullopt;
#endif
}

}  // namespace

class Form1::OptionsHost : public Form2Host, public OpenTabListFonts {
 public:
  explicit OptionsHost(Form1& form) : form_(form) {}

  void rebuildBatchMenu() override { form_.buildBatchMenu(); }

  OleColor renderBackColor() const override { return form_.Picture1->surface().BackColor(); }
  void setRenderBackColor(OleColor color) override {
    form_.Picture1->surface().setBackColor(color);
    // The line drawn last keeps its background in palette entry 0: it takes the colour too,
    // so the preview, which leaves out the surface's colour, still leaves out that background.
    form_.SetColorInPalette(color, 0);
    form_.Picture1->update();
  }
  void setRenderWidth(std::int32_t width) override {
    form_.Picture1->surface().setWidth(width);
    form_.Picture1->showSurface();
  }

  bool isPreviewChecked() const override { return form_.mnuPreview->isChecked(); }
  void setPreviewChecked(bool checked) override { form_.mnuPreview->setChecked(checked); }
  void runPreviewCommand() override { form_.mnuPreview_Click(); }

  OpenTabListFonts& listFonts() override { return *this; }
  bool isTabOpen(int tab) const override { return tab >= 0 && tab < static_cast<int>(form_.ListView1.size()); }
  FontSetting listFont(int tab) const override { return settingFromFont(Subtitles.tab(tab).style.ListFont); }
  void setListFont(int tab, const FontSetting& font) override {
    FontDescription& stored = Subtitles.tab(tab).style.ListFont;
    stored = fontFromSetting(font, stored);
    form_.showListFont(tab);
  }

  std::optional<QString> askSelectCommand() override { return askBatchCommand<frmSelectSubs>(&form_); }
  std::optional<QString> askPosAlignmentCommand() override { return askBatchCommand<Form3>(&form_); }

 private:
  Form1& form_;
};

void Form1::mnuOptions_Click() {
  OptionsHost host(*this);
  Form2 options(host, this);
  runModal(options);
}

}  // namespace kestrava
