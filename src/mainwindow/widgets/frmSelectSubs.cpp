/*
 * Lets the user describe which subtitles to select, by number of lines and by the characters they
 * start or end with. Form_Load fills the three lists, and the start and end lists show or hide
 * their text boxes as their choice changes. On OK, criteria gathers the controls into one value,
 * which is refused when it holds no rule. It then becomes a command text in batch mode, or is run
 * by the main window, followed by a message with the number of selected rows. DialogOK tells the
 * opener that the choice was confirmed.
 */
#include "mainwindow/widgets/frmSelectSubs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/DialogConvention.h"
#include "common/widgets/WidgetLook.h"
#include "documents/BatchCommands.h"
#include "lang/Messages.h"
#include "lang/widgets/ApplyLanguage.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/Icons.h"
#include "platform/ProgramFolder.h"
#include "platform/UiService.h"

namespace kestrava {
namespace {

// The design size, 4950 by 2310 twips.
const QSize kDesignSize(330, 154);

// The list is not editable, so its index always names one of the items added in Form_Load, and
// criteria can rely on it.
QComboBox* dropDownList(const char* name, QWidget* parent) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QLatin1String(name));
  list->setEditable(false);
  list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  return list;
}

// A text box that keeps its place while hidden, so the dialog does not change its shape when
// a list shows or hides it.
QLineEdit* charactersBox(const char* name, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QLatin1String(name));
  QSizePolicy policy = box->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  box->setSizePolicy(policy);
  box->setMinimumWidth(90);
  // Hidden from the start, matching the first item that the start and end lists open on.
  box->hide();
  return box;
}

}  // namespace

frmSelectSubs::frmSelectSubs(QWidget* parent, bool forBatch)
    : QDialog(parent), ForBatch(forBatch), form_(Form1::mainWindowOf(parent)) {
  setObjectName(QStringLiteral("frmSelectSubs"));
  setWindowTitle("Select subtitles that have");
  setWindowIcon(programIcon());
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(designFont());

  Label1 = plainLabel("Label1", "Number of lines", this);
  cmbNumOfLines = dropDownList("cmbNumOfLines", this);
  Label2 = plainLabel("Label2", "Start with", this);
  cmbStart = dropDownList("cmbStart", this);
  Text1 = charactersBox("Text1", this);
  Label3 = plainLabel("Label3", "End with", this);
  cmbEnd = dropDownList("cmbEnd", this);
  Text2 = charactersBox("Text2", this);
  OKButton = new QPushButton("OK", this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  // Enter presses OK wherever the focus is; Esc closes the dialog as Cancel does.
  for (QPushButton* button : {OKButton, CancelButton}) {
    button->setAutoDefault(false);
    button->setMinimumWidth(80);
  }
  OKButton->setDefault(true);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(6);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(cmbNumOfLines, 0, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(cmbStart, 1, 1);
  grid->addWidget(Text1, 1, 2);
  grid->addWidget(Label3, 2, 0);
  grid->addWidget(cmbEnd, 2, 1);
  grid->addWidget(Text2, 2, 2);
  grid->setColumnStretch(2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  buttons->addStretch(1);
  buttons->addWidget(OKButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  layout->setSpacing(10);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(buttons);

  connect(cmbStart, &QComboBox::currentIndexChanged, this, &frmSelectSubs::cmbStart_Click);
  connect(cmbEnd, &QComboBox::currentIndexChanged, this, &frmSelectSubs::cmbEnd_Click);
  connect(OKButton, &QPushButton::clicked, this, &frmSelectSubs::OKButton_Click);
  connect(CancelButton, &QPushButton::clicked, this, &frmSelectSubs::CancelButton_Click);
  // The items must be in the lists before the dialog is fitted, since the lists take their width
  // from them.
  Form_Load();
  // The lists take the width of their longest item; a translation may ask for more room.
  fitToTexts(this, kDesignSize);
}

void frmSelectSubs::Form_Load() {
  // The items are the program's own and are not translated.
  cmbNumOfLines->addItems({"<any number>", "1", "2", "3"});
  // The order of the items matters: the start and end choices are passed on by index, and index 0
  // is the one that needs no characters.
  for (QComboBox* list : {cmbStart, cmbEnd}) list->addItems({"<anything>", "These chars", "All lines with these chars"});
  for (QComboBox* list : {cmbNumOfLines, cmbStart, cmbEnd}) list->setCurrentIndex(0);
  // setCurrentIndex emits nothing when the index is already 0, so both handlers are called
  // directly to put the text boxes in step.
  cmbStart_Click();
  cmbEnd_Click();
  DialogOK = false;
  kestrava::ApplyLanguage(this);
}

// Hiding the box does not clear it, so characters typed earlier come back when the user picks
// another item again.
void frmSelectSubs::cmbStart_Click() { Text1->setVisible(cmbStart->currentIndex() != 0); }

void frmSelectSubs::cmbEnd_Click() { Text2->setVisible(cmbEnd->currentIndex() != 0); }

// The number of lines goes in as the item's text, such as "2" or "<any number>", while start and
// end go in as an index with their characters. Changing an item's wording in the first list
// therefore changes what is passed here.
SelectCriteria frmSelectSubs::criteria() const {
  return selectDialogCriteria(cmbNumOfLines->currentText(), cmbStart->currentIndex(), Text1->text(),
                              cmbEnd->currentIndex(), Text2->text());
}

void frmSelectSubs::OKButton_Click() {
  const SelectCriteria chosen = criteria();
  // With every list left at its first item there is nothing to select by, so message 1 appears and
  // the dialog stays open.
  if (!hasAnyRule(chosen)) {
    msgBox(GetModuleString(MessageOwner::frmSelectSubs, 1), QLatin1String(kAppTitle));
    return;
  }
  if (ForBatch) {
    // Batch mode leaves the current selection alone and only stores the command's text for the
    // opener.
    BatchCommand = selectCommandLine(chosen);
  } else if (form_) {
    form_->RunSelectCommand(chosen);
    // The count is read after the command has run, so it tells how many rows are selected in the
    // current tab's list at that point.
    const QTreeWidget* list = form_->ListView1[Subtitles.CurIdx];
    // The number is joined straight to the message text with no space added, so any space between
    // them has to be in the message itself.
    msgBox(QString::number(list->selectedItems().size()) + GetModuleString(MessageOwner::frmSelectSubs, 2),
           QLatin1String(kAppTitle));
  }
  DialogOK = true;
  accept();
}

void frmSelectSubs::CancelButton_Click() { reject(); }

// Both accept and reject end here, so OKButton_Click reads ForBatch before it calls accept.
void frmSelectSubs::done(int result) {
  // The next opener that does not ask for batch mode gets list mode.
  ForBatch = false;
  QDialog::done(result);
}

}  // namespace kestrava
