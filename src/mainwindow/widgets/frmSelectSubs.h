#pragma once

#include <QDialog>

#include "documents/SelectCriteria.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrava {

class Form1;

// "Select subtitles that have": chooses rows of the active tab's all-lines list by their
// number of lines and the characters they start and end with. In list mode (from the line
// menu) OK selects the matching rows at once and says how many; in batch mode (from the batch
// script editor) it touches no row and leaves the `Select` command line in BatchCommand. OK
// sets DialogOK; Cancel, Esc and the close box leave it cleared. The dialog is made for one
// showing: ForBatch is what the opener gives and is false again once the dialog has closed,
// however it closed.
class frmSelectSubs : public QDialog {
  Q_OBJECT
 public:
  frmSelectSubs(QWidget* parent, bool ForBatch);

  bool ForBatch = false;

  QLabel* Label1 = nullptr;  // "Number of lines"
  QComboBox* cmbNumOfLines = nullptr;
  QLabel* Label2 = nullptr;  // "Start with"
  QComboBox* cmbStart = nullptr;
  QLineEdit* Text1 = nullptr;  // the start characters, shown while cmbStart asks for some
  QLabel* Label3 = nullptr;    // "End with"
  QComboBox* cmbEnd = nullptr;
  QLineEdit* Text2 = nullptr;  // the end characters
  QPushButton* OKButton = nullptr;
  QPushButton* CancelButton = nullptr;

  void cmbStart_Click();
  void cmbEnd_Click();
  void OKButton_Click();
  void CancelButton_Click();

  // What the controls ask for now. A "These chars" with no characters asks for nothing, so
  // the rows the dialog selects are the rows its command selects when a script runs it.
  SelectCriteria criteria() const;

  void done(int result) override;

 private:
  void Form_Load();

  Form1* form_ = nullptr;
};

}  // namespace kestrava
