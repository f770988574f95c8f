/*
 * Builds a fixed-size dialog that edits the position and alignment held in a subtitle row's tag,
 * showing the result on the current row while the user chooses. The constructor connects the
 * signals and then calls Form_Load, which saves the row's tag and sets the controls from it.
 * Option clicks and slider changes end in tryOnCurrentRow, which rewrites that one row. OK takes
 * the trial back and passes a command to the main window, or in batch mode only stores its text.
 * The opener learns the outcome from the shared DialogOK and BatchCommand.
 */
#include "mainwindow/widgets/Form3.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "common/DialogConvention.h"
#include "common/NumberText.h"
#include "common/widgets/WidgetLook.h"
#include "documents/BatchCommands.h"
#include "documents/LineTag.h"
#include "documents/SubtitleDocuments.h"
#include "lang/Messages.h"
#include "lang/widgets/ApplyLanguage.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/Icons.h"
#include "platform/ProgramFolder.h"
#include "platform/UiService.h"

namespace kestrava {
namespace {

// The design size, 4500 by 2550 twips.
const QSize kDesignSize(300, 170);

// The main window's vertical slider starts with this maximum; a dialog opened without the
// main window takes it too.
constexpr int kDesignMaximum = 10;

}  // namespace

Form3::Form3(QWidget* parent, bool forBatch)
    : QDialog(parent), ForBatch(forBatch), form_(Form1::mainWindowOf(parent)) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle("Pos and alignment for selected subtitles");
  setWindowIcon(programIcon());
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(designFont());

  chkIn = new QCheckBox("Inside Alignment", this);
  chkIn->setObjectName(QStringLiteral("chkIn"));
  chkIn->setToolTip("Check it if you want to set inside alignment for selected subtitles");
  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Picture1 = new QWidget(Frame1);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  // The options share Picture1 as their parent, which makes Qt keep them exclusive: checking one
  // unchecks the other two.
  const auto option = [this](const char* name, const char* caption) {
    auto* button = new QRadioButton(caption, Picture1);
    button->setObjectName(QLatin1String(name));
    return button;
  };
  Option1 = option("Option1", "Left");
  Option2 = option("Option2", "Center");
  Option3 = option("Option3", "Right");
  auto* options = new QHBoxLayout(Picture1);
  options->setContentsMargins(0, 0, 0, 0);
  options->setSpacing(12);
  for (QRadioButton* button : {Option1, Option2, Option3}) options->addWidget(button);
  options->addStretch(1);
  auto* frame = new QVBoxLayout(Frame1);
  frame->setContentsMargins(8, 6, 8, 6);
  frame->addWidget(Picture1);

  chkVer = new QCheckBox("Vertical position", this);
  chkVer->setObjectName(QStringLiteral("chkVer"));
  chkVer->setToolTip("Check it if you want to set vertical position for selected subtitles");
  Slider1 = new QSlider(Qt::Horizontal, this);
  Slider1->setObjectName(QStringLiteral("Slider1"));
  Slider1->setRange(0, kDesignMaximum);
  lblPos = plainLabel("lblPos", "0", this);
  // Room for any position the main window's slider reaches, so the value never shows cut.
  lblPos->setMinimumWidth(lblPos->fontMetrics().horizontalAdvance(QStringLiteral("-00000")));
  lblPos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  Command2 = new QPushButton("Ok", this);
  Command2->setObjectName(QStringLiteral("Command2"));
  Command1 = new QPushButton("Cancel", this);
  Command1->setObjectName(QStringLiteral("Command1"));
  // Enter presses Ok wherever the focus is; Esc cancels.
  for (QPushButton* button : {Command2, Command1}) {
    button->setAutoDefault(false);
    button->setMinimumWidth(80);
  }
  Command2->setDefault(true);

  auto* position = new QHBoxLayout;
  position->setSpacing(8);
  position->addWidget(Slider1, 1);
  position->addWidget(lblPos);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  buttons->addStretch(1);
  buttons->addWidget(Command2);
  buttons->addWidget(Command1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(6);
  layout->addWidget(chkIn);
  layout->addWidget(Frame1);
  layout->addSpacing(4);
  layout->addWidget(chkVer);
  layout->addLayout(position);
  layout->addStretch(1);
  layout->addSpacing(4);
  layout->addLayout(buttons);

  connect(Option1, &QRadioButton::clicked, this, &Form3::Option1_Click);
  connect(Option2, &QRadioButton::clicked, this, &Form3::Option2_Click);
  connect(Option3, &QRadioButton::clicked, this, &Form3::Option3_Click);
  connect(Slider1, &QSlider::sliderMoved, this, &Form3::Slider1_Scroll);
  connect(Slider1, &QSlider::valueChanged, this, &Form3::Slider1_Change);
  connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);
  connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
  // Loading comes after the connections, since setting the slider there relies on Slider1_Change,
  // and before the fitting, so the translated captions are already in place.
  Form_Load();
  fitToTexts(this, kDesignSize);
}

// The tab index is checked before it is used on ListView1, and the item's place is checked against
// the tab's rows too, as the list and the rows are separate containers. An item that is not
// top-level gives -1 and so no row.
std::optional<std::size_t> Form3::currentRow() const {
  if (!form_) return std::nullopt;
  const int t = Subtitles.CurIdx;
  if (t < 0 || t >= static_cast<int>(form_->ListView1.size())) return std::nullopt;
  const QTreeWidget* list = form_->ListView1[t];
  QTreeWidgetItem* item = list->currentItem();
  const int r = item ? list->indexOfTopLevelItem(item) : -1;
  if (r < 0 || r >= static_cast<int>(Subtitles.tab(t).rows.size())) return std::nullopt;
  return static_cast<std::size_t>(r);
}

void Form3::Form_Load() {
  const std::optional<std::size_t> row = currentRow();
  // The tag must be saved before any control is set, because optionClicked below already rewrites
  // it.
  if (!ForBatch && row) {
    savedRow_ = row;
    mSavedTag = Subtitles.active().rows[*row].tag;
  }
  // Cleared here because cancelling does not touch it; only a completed OK sets it.
  DialogOK = false;
  if (form_) Slider1->setRange(0, form_->Slider1->maximum());
  if (row) {
    // A row is found only when there is a main window, so form_ needs no check in this block.
    const LineTag tag = readLineTag(Subtitles.active().rows[*row].tag);
    // The row's own position wins and is rounded to a whole slider step; without one the main
    // window's slider gives the place. With a range of 0 to 10, a place of 14 widens the slider
    // below to 0 to 14, and -3 widens it to -3 to 10.
    const std::int32_t place =
        tag.ownPosition ? clampToInt32(roundHalfEven(*tag.ownPosition)) : form_->Slider1->value();
    const std::int32_t alignment = tag.ownAlignment.value_or(Subtitles.InAlign(Subtitles.CurIdx));
    // A row may stand above the main window's range (a script or an earlier dialog put it
    // there): the slider reaches it, so OK does not write a clamped position to every row.
    Slider1->setRange(std::min(Slider1->minimum(), place), std::max(Slider1->maximum(), place));
    // Alignment 0 is left, 1 is center and any other value is right, matching the letters that
    // chosenLetter returns.
    QRadioButton* chosen = alignment == 0 ? Option1 : alignment == 1 ? Option2 : Option3;
    chosen->setChecked(true);
    // setChecked does not emit clicked, so the click's work is called directly. "Vertical
    // position" is not checked yet, so this first trial carries only the letter.
    optionClicked();
    Slider1->setValue(place);
    // setValue emits nothing when the value stays the same, so the label and the check box are
    // brought up to date by hand.
    Slider1_Scroll();
    // The slider may have stood at the place already, so its change did not try the place:
    // the trial is what OK would write, "Vertical position" checked.
    tryOnCurrentRow();
  }
  kestrava::ApplyLanguage(this);
}

QChar Form3::chosenLetter() const {
  if (Option1->isChecked()) return u'l';
  if (Option2->isChecked()) return u'c';
  return u'r';
}

void Form3::tryOnCurrentRow() {
  if (ForBatch || !form_) return;
  const std::optional<std::size_t> row = currentRow();
  if (!row) return;
  SubtitleTab& tab = Subtitles.active();
  // A part whose box is unchecked is passed as nullopt. With the slider at 7, only "Vertical
  // position" checked, the call gets 7 and no letter.
  const std::optional<std::int32_t> place =
      chkVer->isChecked() ? std::optional<std::int32_t>(Slider1->value()) : std::nullopt;
  const std::optional<QChar> letter = chkIn->isChecked() ? std::optional<QChar>(chosenLetter()) : std::nullopt;
  // The new tag is made from the row's present tag, so trials build on one another; mSavedTag is
  // what leads back to the start.
  tab.setTag(*row, tagWithPositionAndAlignment(tab.rows[*row].tag, place, letter));
  const int t = Subtitles.CurIdx;
  // The main window's own click handler is reused to show the row again. The current item exists,
  // since currentRow has just found it.
  form_->ListView1_ItemClick(t, form_->ListView1[t]->currentItem());
}

void Form3::optionClicked() {
  chkIn->setChecked(true);
  tryOnCurrentRow();
}

void Form3::Option1_Click() { optionClicked(); }
void Form3::Option2_Click() { optionClicked(); }
void Form3::Option3_Click() { optionClicked(); }

// Moving the slider checks "Vertical position" by itself, so a chosen place is not left out of the
// command.
void Form3::Slider1_Scroll() {
  lblPos->setText(QString::number(Slider1->value()));
  chkVer->setChecked(true);
}

// valueChanged also fires for keys, the wheel and setValue, so this handler, not the drag signal,
// runs the trial.
void Form3::Slider1_Change() {
  Slider1_Scroll();
  tryOnCurrentRow();
}

void Form3::restoreSavedTag() {
  if (ForBatch || !savedRow_) return;
  SubtitleTab& tab = Subtitles.active();
  // The row number is tested again because the rows may have become fewer since it was saved.
  if (*savedRow_ < tab.rows.size()) tab.setTag(*savedRow_, mSavedTag);
}

void Form3::Command2_Click() {
  // With neither box checked there is nothing to apply, so the dialog shows a message and stays
  // open.
  if (!chkIn->isChecked() && !chkVer->isChecked()) {
    msgBox(GetModuleString(MessageOwner::Form3, 1), QLatin1String(kAppTitle));
    return;
  }
  PosAlignmentCommand command;
  // A field is filled only when its box is checked; the other keeps its default in the command.
  if (chkVer->isChecked()) command.position = Slider1->value();
  if (chkIn->isChecked()) command.letter = chosenLetter();
  if (ForBatch) {
    BatchCommand = posAlignmentCommandLine(command);
  } else {
    // The trial goes first, so the current row is rewritten from its own tag like the others.
    restoreSavedTag();
    if (form_) form_->RunPosAlCommand(command);
  }
  DialogOK = true;
  accept();
}

void Form3::Command1_Click() { reject(); }

// The tag goes back before QDialog::reject, which ends in done and gives control back to the
// opener.
void Form3::reject() {
  restoreSavedTag();
  QDialog::reject();
}

// Both accept and reject end here, so ForBatch has to be read before either is called, as
// Command2_Click does.
void Form3::done(int result) {
  // The next opener that does not ask for batch mode gets list mode.
  ForBatch = false;
  QDialog::done(result);
}

}  // namespace kestrava
