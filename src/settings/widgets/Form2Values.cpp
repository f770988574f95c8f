// The options dialog's values: filling the controls from the options, the enable rules, the
// buttons of the pages, and storing on OK.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <limits>

#include "common/NumberText.h"
#include "common/widgets/BrowseForFolder.h"
#include "common/widgets/CdlgEx.h"
#include "documents/widgets/BatchScriptEditor.h"
#include "lang/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/UiService.h"
#include "settings/ListFonts.h"
#include "settings/Options.h"
#include "settings/widgets/Form2.h"
#include "settings/widgets/ListFontDialog.h"

namespace kestrava {
namespace {

// Carries the settings between ProgramOptions and the dialog's controls, in both directions.
// LoadValues copies the options into the controls, and the toggled connections keep dependent
// controls enabled or disabled as the boxes change. Until OK the edits live in the controls and in
// backColor_; Command1_Click then checks the typed numbers, writes the options and the host's
// render settings, and saves. The background colour is read from and handed to the host, and the
// right-click entry goes through verb_, so neither is a field of the options here.
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// The value a box starts from when its check box asks for a forced height.
const QString kProposedVideoHeight = QStringLiteral("570");

// The pages, by their place in the tab strip.
constexpr int kGeneralPage = 0;
constexpr int kCreatingPage = 1;
constexpr int kExtraPage = 4;

void tell(const QString& text) { msgBox(text, QLatin1String(kAppTitle)); }

}  // namespace

// Qt emits toggled only when a state really changes, by a user's click or by setChecked. A box
// that LoadValues sets to the state it already has therefore runs no rule.
void Form2::connectRules() {
  connect(chkShowDos, &QCheckBox::toggled, this, &Form2::chkShowDos_Click);
  connect(chkWaitToEndDos, &QCheckBox::toggled, this, &Form2::chkWaitToEndDos_Click);
  connect(chkDeleteTemp, &QCheckBox::toggled, this, &Form2::chkDeleteTemp_Click);
  connect(chkLoadSrtAutoFolder, &QCheckBox::toggled, this, &Form2::chkLoadSrtAutoFolder_Click);
  connect(chkLoadAviAutoFolder, &QCheckBox::toggled, this, &Form2::chkLoadAviAutoFolder_Click);
  connect(chkLoadSubManyTimes, &QCheckBox::toggled, this, &Form2::chkLoadSubManyTimes_Click);
  connect(chkForceVideoHeight, &QCheckBox::toggled, this, &Form2::chkForceVideoHeight_Click);
  // A method's rule runs when it is chosen, not when the other one is.
  connect(optUseBmpToxSub, &QRadioButton::toggled, this, [this](bool chosen) {
    if (chosen) optUseBmpToxSub_Click();
  });
  connect(optUseDivXMuxOnly, &QRadioButton::toggled, this, [this](bool chosen) {
    if (chosen) optUseDivXMuxOnly_Click();
  });
}

void Form2::LoadValues() {
  const Options& o = ProgramOptions;
  (o.ReplaceDivX ? optReplace : optAdd_)->setChecked(true);
  (o.UseBmpToXSub ? optUseBmpToxSub : optUseDivXMuxOnly)->setChecked(true);
  chkDeleteTemp->setChecked(o.deleteTemp);
  chkDeleteBmp->setChecked(o.deleteBmp);
  chkDeleteOther->setChecked(o.deleteOther);
  chkUnLoadSrt->setChecked(o.UnLoadSrt);
  chkLoadSrtAuto->setChecked(o.LoadSrtAuto);
  chkLoadSrtAutoFolder->setChecked(o.LoadSrtAutoFolder);
  txtLoadSrtAutoFolder->setText(o.LoadSrtAutoFolderText);
  chkLoadAviAuto->setChecked(o.LoadAviAuto);
  chkLoadAviAutoFolder->setChecked(o.LoadAviAutoFolder);
  txtLoadAviAutoFolder->setText(o.LoadAviAutoFolderText);
  showBackColor(host_.renderBackColor());
  chkShowDos->setChecked(o.ShowDos);
  chkShowDosPause->setChecked(o.ShowDosPause);
  chkWaitToEndDos->setChecked(o.WaitToEndDos);
  // A stored index outside the list falls back to the first entry: with three entries, 7 and -1
  // both select 0.
  cmbShowDos->setCurrentIndex(o.ShowDosCombo >= 0 && o.ShowDosCombo < cmbShowDos->count() ? o.ShowDosCombo : 0);
  chkRunDivX->setChecked(o.RunDivX);
  chkAutoShowAviInfo->setChecked(o.AutoShowAviInfo);
  txtFrameForPreview->setText(QString::number(o.FrameForPreview));
  // Zero or less means no forced height. When ticking the box runs its rule, an empty text first
  // becomes 570; the next line then puts the stored height over it, so a stored 480 shows as 480.
  chkForceVideoHeight->setChecked(o.ForceVideoHeight > 0);
  if (o.ForceVideoHeight > 0) txtForceVideoHeight->setText(QString::number(o.ForceVideoHeight));
  chkUsePalMode1->setChecked(o.UsePalMode1);
  // One load is the plain case and shows as an unticked box, with the text left as it was. A
  // stored 3 ticks the box and shows 3.
  chkLoadSubManyTimes->setChecked(o.LoadSubManyTimes > 1);
  if (o.LoadSubManyTimes > 1) txtLoadSubManyTimes->setText(QString::number(o.LoadSubManyTimes));
  chkAtRightClick->setChecked(IsAtRightClick());
  batchEditor->loadScriptToRun(o.BatchToRun);
}

// --- enable rules ------------------------------------------------------------------------------

void Form2::chkShowDos_Click() {
  const bool on = chkShowDos->isChecked();
  chkShowDosPause->setEnabled(on);
  cmbShowDos->setEnabled(on);
}

// Waiting governs the clean-up boxes too. Disabled boxes keep their ticks, and OK stores those
// ticks as they stand.
void Form2::chkWaitToEndDos_Click() {
  const bool on = chkWaitToEndDos->isChecked();
  chkRunDivX->setEnabled(on);
  chkDeleteTemp->setEnabled(on);
  // Changing the wait box does not toggle chkDeleteTemp, so its rule has to be run by hand to
  // bring the two finer boxes up to date.
  chkDeleteTemp_Click();
}

void Form2::chkDeleteTemp_Click() {
  // The finer choices matter only when the program waits and does not already delete everything:
  // wait on with delete-all off enables them, any other pairing disables them.
  const bool on = chkWaitToEndDos->isChecked() && !chkDeleteTemp->isChecked();
  chkDeleteBmp->setEnabled(on);
  chkDeleteOther->setEnabled(on);
}

void Form2::chkLoadSrtAutoFolder_Click() {
  const bool on = chkLoadSrtAutoFolder->isChecked();
  txtLoadSrtAutoFolder->setEnabled(on);
  Command3->setEnabled(on);
}

void Form2::chkLoadAviAutoFolder_Click() {
  const bool on = chkLoadAviAutoFolder->isChecked();
  txtLoadAviAutoFolder->setEnabled(on);
  Command4->setEnabled(on);
}

void Form2::chkLoadSubManyTimes_Click() {
  const bool on = chkLoadSubManyTimes->isChecked();
  Label9->setEnabled(on);
  Label10->setEnabled(on);
  txtLoadSubManyTimes->setEnabled(on);
}

// The height box is disabled but not unticked, so going back to the other method finds the earlier
// choice again.
void Form2::optUseBmpToxSub_Click() {
  chkUsePalMode1->setEnabled(true);
  chkForceVideoHeight->setEnabled(false);
  txtForceVideoHeight->setEnabled(false);
}

void Form2::optUseDivXMuxOnly_Click() {
  chkUsePalMode1->setEnabled(false);
  chkForceVideoHeight->setEnabled(true);
  txtForceVideoHeight->setEnabled(true);
  // Runs last because the rule reads whether the check box is enabled. It disables the text again
  // when the box is not ticked.
  chkForceVideoHeight_Click();
}

void Form2::chkForceVideoHeight_Click() {
  // A ticked box never starts with an unusable height: empty or 0 becomes 570, while 480 stays.
  // Unticking leaves the text alone.
  if (chkForceVideoHeight->isChecked() && readNumber(txtForceVideoHeight->text()) <= 0) {
    txtForceVideoHeight->setText(kProposedVideoHeight);
  }
  txtForceVideoHeight->setEnabled(chkForceVideoHeight->isEnabled() && chkForceVideoHeight->isChecked());
}

// --- the pages' buttons ------------------------------------------------------------------------

void Form2::Command3_Click() {
  const QString folder = BrowseForFolder(txtLoadSrtAutoFolder->text(), kBifNewDialogStyle, this);
  // An empty result leaves the folder already in the box.
  if (!folder.isEmpty()) txtLoadSrtAutoFolder->setText(folder);
}

void Form2::Command4_Click() {
  const QString folder = BrowseForFolder(txtLoadAviAutoFolder->text(), kBifNewDialogStyle, this);
  if (!folder.isEmpty()) txtLoadAviAutoFolder->setText(folder);
}

void Form2::Command5_Click(int Index) {
  chooseListFont(Index, host_.listFonts(), [this](FontSetting& font) { return askListFont(font, this); });
}

void Form2::Command7_Click() {
  tell(QStringLiteral(
      "Check this and type a big number (like 570) and 99% the subtitles will appear at the bottom of the movie"));
}

void Form2::Command11_Click() {
  tell(QStringLiteral("PALMODE1:\r\nMoves subtitles to NTSC save area for PAL->NTSC conversion.\r\n\r\n"
                      "PALMODE2 (default):\r\nUse original subtitle position."));
}

// The renderer is not told here; Command1_Click hands it backColor_ on OK. No chosen colour leaves
// everything as it was.
void Form2::lblBackColor_Click() {
  const std::optional<std::uint32_t> chosen = showColorFrom(this, backColor_);
  if (!chosen) return;
  showBackColor(*chosen);
}

// --- OK and Cancel -----------------------------------------------------------------------------

std::optional<std::int32_t> Form2::typedWhole(QLineEdit* box, const QString& caption, std::int64_t low,
                                              std::int64_t high, int message, int page) {
  // A box out of force (the other method chosen) cannot be mended by the user: it is stored
  // as it stands, read as every number is.
  if (!box->isEnabled()) return readInt32(box->text());
  // The text must pass as a whole number before its value is compared with the range, so letters
  // and a 9 in a box limited to 1 to 8 end in the same message.
  if (isWholeNumberText(box->text())) {
    // The value is held in 64 bits until the range is checked: 3000000000 is compared with
    // 2147483647 and refused, where narrowing first would compare a different number.
    const std::int64_t value = roundHalfEven(readNumber(box->text()));
    if (value >= low && value <= high) return static_cast<std::int32_t>(value);
  }
  tell(u'"' + caption.trimmed() + u'"' + GetModuleString(MessageOwner::Form2, message));
  // The page comes forward before the focus is set, so that the user sees the box, with its text
  // selected ready to be typed over.
  TabStrip1->setCurrentIndex(page);
  box->setFocus();
  box->selectAll();
  return std::nullopt;
}

void Form2::Command1_Click() {
  // The typed numbers first: a text that is no whole number, or a number the options cannot
  // hold, keeps the dialog open with nothing stored.
  const std::optional<std::int32_t> frame = typedWhole(txtFrameForPreview, Label2->text(), -1, kInt32Max, 4, kGeneralPage);
  if (!frame) return;
  // Stays 0 when the box is unticked, which LoadValues reads as not forced.
  std::int32_t forcedHeight = 0;
  if (chkForceVideoHeight->isChecked()) {
    const std::optional<std::int32_t> height =
        typedWhole(txtForceVideoHeight, chkForceVideoHeight->text(), 1, kInt32Max, 5, kCreatingPage);
    if (!height) return;
    forcedHeight = *height;
  }
  // An unticked box stores 1. A typed 1 is accepted as well, and then shows as unticked the next
  // time.
  std::int32_t times = 1;
  if (chkLoadSubManyTimes->isChecked()) {
    const std::optional<std::int32_t> typed = typedWhole(txtLoadSubManyTimes, Label9->text(), 1, 8, 3, kExtraPage);
    if (!typed) return;
    times = *typed;
  }

  if (batchEditor->BatchesChanged) ReloadBatch();
  Options& o = ProgramOptions;
  o.BatchToRun = batchEditor->Text1->text();
  o.ReplaceDivX = optReplace->isChecked();
  o.setUseBmpToXSub(optUseBmpToxSub->isChecked());
  // Read after the method is set, so that a width changed by the setter reaches the host.
  host_.setRenderWidth(o.BitmapWidth);
  o.deleteTemp = chkDeleteTemp->isChecked();
  o.deleteBmp = chkDeleteBmp->isChecked();
  o.deleteOther = chkDeleteOther->isChecked();
  o.UnLoadSrt = chkUnLoadSrt->isChecked();
  o.LoadSrtAuto = chkLoadSrtAuto->isChecked();
  o.LoadSrtAutoFolder = chkLoadSrtAutoFolder->isChecked();
  o.LoadSrtAutoFolderText = txtLoadSrtAutoFolder->text();
  o.LoadAviAuto = chkLoadAviAuto->isChecked();
  o.LoadAviAutoFolder = chkLoadAviAutoFolder->isChecked();
  o.LoadAviAutoFolderText = txtLoadAviAutoFolder->text();
  // Must come before SaveValues, which takes the colour to save from the host and not from
  // backColor_.
  host_.setRenderBackColor(backColor_);
  o.ShowDos = chkShowDos->isChecked();
  o.ShowDosPause = chkShowDosPause->isChecked();
  o.WaitToEndDos = chkWaitToEndDos->isChecked();
  o.ShowDosCombo = cmbShowDos->currentIndex();
  o.RunDivX = chkRunDivX->isChecked();
  o.AutoShowAviInfo = chkAutoShowAviInfo->isChecked();
  if (*frame != o.FrameForPreview) {
    // Stored before the preview command runs, so the command finds the new number. An unchanged
    // frame leaves the preview alone.
    o.FrameForPreview = *frame;
    if (host_.isPreviewChecked()) {
      // The command sets the mark again and grabs the new frame.
      host_.setPreviewChecked(false);
      host_.runPreviewCommand();
    }
  }
  o.ForceVideoHeight = forcedHeight;
  o.UsePalMode1 = chkUsePalMode1->isChecked();
  o.LoadSubManyTimes = times;
  SaveValues();
  // The dialog closes even when SaveValues has reported a problem; the options in memory already
  // hold the new values.
  accept();
}

// QDialog sends Escape to reject as well, so the override below covers both ways of cancelling.
void Form2::Command2_Click() { reject(); }

void Form2::reject() {
  // Scripts written on the Batch page stay written: the menu lists them either way.
  if (batchEditor->BatchesChanged) ReloadBatch();
  QDialog::reject();
}

void Form2::ReloadBatch() { host_.rebuildBatchMenu(); }

// Without a verb_ the entry counts as absent, and the setter below returns an empty text, which
// SaveValues takes as success.
bool Form2::IsAtRightClick() { return verb_ && verb_->IsAtRightClick(); }

QString Form2::PutAtRightClick(bool Wanted) { return verb_ ? verb_->PutAtRightClick(Wanted) : QString(); }

// The two steps are independent: a failed save of the options is told, and the right-click entry
// is still updated, so the user may see two messages.
void Form2::SaveValues() {
  QString error;
  if (!saveOptions(ProgramOptions, host_.renderBackColor(), &error)) tell(error);
  const QString problem = PutAtRightClick(chkAtRightClick->isChecked());
  if (!problem.isEmpty()) tell(problem);
}

}  // namespace kestrava
