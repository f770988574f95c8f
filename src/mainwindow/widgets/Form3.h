#pragma once

#include <QChar>
#include <QDialog>
#include <QString>
#include <cstddef>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

namespace kestrava {

class Form1;

// "Pos and alignment for selected subtitles": gives the selected rows of the active tab's
// all-lines list their own vertical position, their own alignment, or both. It opens on the
// place and alignment of the list's current row (its own, else the tab's). In list mode every
// change is tried at once on the current row, which the main window redraws, and OK then writes
// every selected row; Cancel, Esc and the close box put the current row's tag back exactly as
// it was. In batch mode it touches no row and leaves the `PosAlignment` command line in
// BatchCommand. OK sets DialogOK. Made for one showing: ForBatch is what the opener gives and
// is false again once the dialog has closed, however it closed.
class Form3 : public QDialog {
  Q_OBJECT
 public:
  Form3(QWidget* parent, bool ForBatch);

  bool ForBatch = false;
  // The current row's tag as it was when the dialog opened in list mode; the trial is undone
  // with it.
  QString mSavedTag;

  QGroupBox* Frame1 = nullptr;
  QWidget* Picture1 = nullptr;  // holds the three options
  QRadioButton* Option1 = nullptr;  // "Left"
  QRadioButton* Option2 = nullptr;  // "Center"
  QRadioButton* Option3 = nullptr;  // "Right"
  QCheckBox* chkIn = nullptr;       // "Inside Alignment"
  QCheckBox* chkVer = nullptr;      // "Vertical position"
  QSlider* Slider1 = nullptr;       // the position, on the main window's vertical scale
  QLabel* lblPos = nullptr;         // the slider's value
  QPushButton* Command2 = nullptr;  // "Ok"
  QPushButton* Command1 = nullptr;  // "Cancel"

  void Option1_Click();
  void Option2_Click();
  void Option3_Click();
  void Slider1_Scroll();
  void Slider1_Change();
  void Command2_Click();
  void Command1_Click();

  // Cancel, Esc and the close box: the trial is undone before the dialog closes.
  void reject() override;
  void done(int result) override;

 private:
  void Form_Load();
  // The list's current row (its place in the tab's rows), if the dialog belongs to a main
  // window and its active tab has one.
  std::optional<std::size_t> currentRow() const;
  // The letter of the chosen option: "l", "c", else "r" (also with none chosen).
  QChar chosenLetter() const;
  // An option's click: "Inside Alignment" checked, then the trial.
  void optionClicked();
  // In list mode: the current row takes the tag that OK would give it, and is redrawn.
  void tryOnCurrentRow();
  void restoreSavedTag();

  Form1* form_ = nullptr;
  std::optional<std::size_t> savedRow_;  // the row mSavedTag belongs to
};

}  // namespace kestrava
