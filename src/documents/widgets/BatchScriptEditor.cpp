#include "documents/widgets/BatchScriptEditor.h"

#include <QAction>
#include <QCursor>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "common/widgets/CdlgEx.h"
#include "common/widgets/WidgetLook.h"
#include "documents/SubRipReader.h"
#include "lang/ControlArray.h"
#include "lang/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/UiService.h"

namespace kestrava {
namespace {

const QString kScriptFilter = QStringLiteral("*.kvx|*.kvx");

void tell(const QString& text) { msgBox(text, QLatin1String(kAppTitle)); }

void nothingToSave() { tell(GetModuleString(MessageOwner::Form2, 1)); }

QPushButton* button(const char* name, const QString& text, QWidget* parent) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  // A button as wide as its caption needs, never narrower than the design's buttons.
  b->setMinimumWidth(60);
  return b;
}

// A comment box `lines` lines tall. Line breaks typed into it are written as blanks, so a
// comment stays the script's one comment line.
QPlainTextEdit* commentBox(int index, int lines, QWidget* parent) {
  auto* box = new QPlainTextEdit(parent);
  box->setObjectName(QStringLiteral("txtComment"));
  setControlIndex(box, index);
  box->setTabChangesFocus(true);
  const int margins = 2 * (box->frameWidth() + static_cast<int>(box->document()->documentMargin()));
  box->setFixedHeight(box->fontMetrics().lineSpacing() * lines + margins);
  if (lines == 1) {
    // A box of one line scrolls sideways with the text, as a line box does.
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  return box;
}

QListWidget* commandList(int index, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(QStringLiteral("List1"));
  setControlIndex(list, index);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setMinimumHeight(list->fontMetrics().lineSpacing() * 4 + 2 * list->frameWidth());
  list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // The commands are shown with the blanks they have, on one line each.
  list->setWordWrap(false);
  return list;
}

}  // namespace

BatchScriptEditor::BatchScriptEditor(BatchCommandAsker askSelectCommand, BatchCommandAsker askPosAlignmentCommand,
                                     QWidget* parent)
    : QWidget(parent),
      askSelectCommand_(std::move(askSelectCommand)),
      askPosAlignmentCommand_(std::move(askPosAlignmentCommand)) {
  auto* page = new QVBoxLayout(this);

  // The script that runs after each SubRip load.
  auto* toRun = new QGridLayout;
  toRun->setColumnStretch(0, 1);
  Label4 = plainLabel("Label4", "After opening an .srt file run this batch", this);
  toRun->addWidget(Label4, 0, 0, 1, 2);
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  toRun->addWidget(Text1, 1, 0);
  Command9 = button("Command9", "...", this);
  toRun->addWidget(Command9, 1, 1);
  Label6 = plainLabel("Label6", "Commands in above batch file", this);
  toRun->addWidget(Label6, 2, 0, 1, 2);
  List1[1] = commandList(1, this);
  toRun->addWidget(List1[1], 3, 0, 3, 1);
  cmdAddComm[1] = button("cmdAddComm", "Add", this);
  cmdDel[1] = button("cmdDel", "Del", this);
  toRun->addWidget(cmdAddComm[1], 3, 1);
  toRun->addWidget(cmdDel[1], 4, 1);
  Label8 = plainLabel("Label8", "Comment", this);
  toRun->addWidget(Label8, 6, 0, 1, 2);
  txtComment[1] = commentBox(1, 3, this);
  toRun->addWidget(txtComment[1], 7, 0, 2, 1);
  Command10 = button("Command10", "Save", this);
  Command6 = button("Command6", "Clear", this);
  toRun->addWidget(Command10, 7, 1);
  toRun->addWidget(Command6, 8, 1);
  page->addLayout(toRun, 1);

  // A new script put together from commands.
  Frame4 = new QGroupBox("Create new batch", this);
  Frame4->setObjectName(QStringLiteral("Frame4"));
  auto* create = new QGridLayout(Frame4);
  create->setColumnStretch(0, 1);
  Label5 = plainLabel("Label5", "Comment", Frame4);
  create->addWidget(Label5, 0, 0, 1, 2);
  txtComment[0] = commentBox(0, 1, Frame4);
  create->addWidget(txtComment[0], 1, 0, 1, 2);
  Label7 = plainLabel("Label7", "Commands", Frame4);
  create->addWidget(Label7, 2, 0, 1, 2);
  List1[0] = commandList(0, Frame4);
  create->addWidget(List1[0], 3, 0, 4, 1);
  cmdAddComm[0] = button("cmdAddComm", "Add", Frame4);
  cmdDel[0] = button("cmdDel", "Del", Frame4);
  Command8 = button("Command8", "Create...", Frame4);
  create->addWidget(cmdAddComm[0], 3, 1);
  create->addWidget(cmdDel[0], 4, 1);
  create->addWidget(Command8, 6, 1);
  create->setRowStretch(5, 1);
  page->addWidget(Frame4, 1);

  // The popup of the Add buttons; it never shows anywhere else.
  mnuHidden = new QMenu("Hidden", this);
  mnuHidden->setObjectName(QStringLiteral("mnuHidden"));
  // A menu pops up as a window of its own, which takes no font from the page.
  mnuHidden->setFont(font());
  mnuSelect = mnuHidden->addAction("Select command");
  mnuSelect->setObjectName(QStringLiteral("mnuSelect"));
  mnuPosAl = mnuHidden->addAction("Pos and alignment command");
  mnuPosAl->setObjectName(QStringLiteral("mnuPosAl"));

  for (int i = 0; i < 2; ++i) {
    setControlIndex(cmdAddComm[i], i);
    setControlIndex(cmdDel[i], i);
    connect(cmdAddComm[i], &QPushButton::clicked, this, [this, i] { cmdAddComm_Click(i); });
    connect(cmdDel[i], &QPushButton::clicked, this, [this, i] { cmdDel_Click(i); });
    connect(txtComment[i], &QPlainTextEdit::textChanged, this, [this, i] { txtComment_Change(i); });
  }
  connect(mnuSelect, &QAction::triggered, this, &BatchScriptEditor::mnuSelect_Click);
  connect(mnuPosAl, &QAction::triggered, this, &BatchScriptEditor::mnuPosAl_Click);
  connect(Command8, &QPushButton::clicked, this, &BatchScriptEditor::Command8_Click);
  connect(Command9, &QPushButton::clicked, this, &BatchScriptEditor::Command9_Click);
  connect(Command10, &QPushButton::clicked, this, &BatchScriptEditor::Command10_Click);
  connect(Command6, &QPushButton::clicked, this, &BatchScriptEditor::Command6_Click);
}

void BatchScriptEditor::loadScriptToRun(const QString& BatchToRun) {
  enableScriptToRun(false);
  if (!BatchToRun.isEmpty() && QFileInfo::exists(BatchToRun)) {
    Text1->setText(BatchToRun);
    const BatchScriptRead read = readBatchScript(BatchToRun);
    if (read.lines) {
      showScriptToRun(batchScriptText(*read.lines));
      enableScriptToRun(true);
    }
  }
  Command10->setEnabled(false);
}

BatchScriptText BatchScriptEditor::scriptOf(int Index) const {
  BatchScriptText script;
  script.comment = txtComment[Index]->toPlainText();
  for (int row = 0; row < List1[Index]->count(); ++row) script.commands.append(List1[Index]->item(row)->text());
  return script;
}

void BatchScriptEditor::enableScriptToRun(bool enable) {
  for (QWidget* control : std::initializer_list<QWidget*>{cmdAddComm[1], cmdDel[1], txtComment[1], Label6, Label8}) {
    control->setEnabled(enable);
  }
}

void BatchScriptEditor::showScriptToRun(const BatchScriptText& script) {
  List1[1]->clear();
  List1[1]->addItems(script.commands);
  // Setting the comment counts as a change of it, as typing does.
  txtComment[1]->setPlainText(script.comment);
}

void BatchScriptEditor::cmdAddComm_Click(int Index) {
  CommandListIndex = static_cast<std::int16_t>(Index);
  mnuHidden->popup(QCursor::pos());
}

void BatchScriptEditor::mnuSelect_Click() { appendCommand(askSelectCommand_); }

void BatchScriptEditor::mnuPosAl_Click() { appendCommand(askPosAlignmentCommand_); }

void BatchScriptEditor::appendCommand(const BatchCommandAsker& ask) {
  if (!ask || CommandListIndex < 0 || CommandListIndex > 1) return;
  const std::optional<QString> command = ask();
  if (!command) return;
  List1[CommandListIndex]->addItem(*command);
  if (CommandListIndex == 1) Command10->setEnabled(true);
}

void BatchScriptEditor::cmdDel_Click(int Index) {
  QListWidget* list = List1[Index];
  const int row = list->currentRow();
  if (row < 0) return;
  delete list->takeItem(row);
  // No entry is chosen afterwards, so a second "Del" removes nothing the user did not choose.
  list->setCurrentRow(-1);
  if (Index == 1) Command10->setEnabled(true);
}

void BatchScriptEditor::txtComment_Change(int Index) {
  (void)Index;
  Command10->setEnabled(true);
}

void BatchScriptEditor::Command8_Click() {
  if (List1[0]->count() == 0) return nothingToSave();
  CdlgEx dialog;
  dialog.setFileName(Text1->text());
  dialog.setInitDir(Text1->text());
  dialog.setCancelError(true);
  dialog.setFilter(kScriptFilter);
  // Ask before replacing; "must exist" means nothing to a save dialog, which names new files.
  dialog.setFlags(kOfnFileMustExist | kOfnOverwritePrompt);
  dialog.sethOwner(window());
  try {
    dialog.ShowSave();
  } catch (const DialogCancelled&) {
    return;
  }
  QString path = dialog.FileName();
  if (!hasBatchScriptSuffix(path)) {
    // The dialog asked about the name as typed; the name written is another one.
    path = withBatchScriptSuffix(path);
    if (QFileInfo::exists(path) &&
        msgBox(path + GetModuleString(MessageOwner::Form2, 2), QLatin1String(kAppTitle), MsgButtons::YesNo) !=
            MsgResult::Yes) {
      return;
    }
  }
  QString error;
  if (!writeBatchScript(path, scriptOf(0), &error)) return tell(error);
  if (Text1->text() == path) showScriptToRun(scriptOf(0));
  BatchesChanged = true;
}

void BatchScriptEditor::Command9_Click() {
  const std::optional<QString> path = showOpenExisting(window(), Text1->text(), kScriptFilter, Text1->text());
  if (!path) return;
  // A script that cannot be read leaves the page as it was, so "Save" never writes over a
  // file whose commands were not shown.
  const BatchScriptRead read = readBatchScript(*path);
  if (!read.lines) return tell(read.error);
  Text1->setText(*path);
  showScriptToRun(batchScriptText(*read.lines));
  enableScriptToRun(true);
  Command10->setEnabled(false);
}

void BatchScriptEditor::Command10_Click() {
  if (List1[1]->count() == 0) return nothingToSave();
  const QString path = trimSpaces(Text1->text()).toString();
  if (path.isEmpty()) return;
  QString error;
  if (!writeBatchScript(path, scriptOf(1), &error)) return tell(error);
  Command10->setEnabled(false);
}

void BatchScriptEditor::Command6_Click() {
  enableScriptToRun(false);
  txtComment[1]->clear();
  Text1->clear();
  List1[1]->clear();
  Command10->setEnabled(false);
}

}  // namespace kestrava
