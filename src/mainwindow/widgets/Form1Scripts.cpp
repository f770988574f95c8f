// Batch command scripts on the main window: the runner's window side, the batch menu, and the
// two line-menu dialogs whose commands the scripts hold.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QItemSelection>
#include <QLabel>
#include <QTreeWidget>
#include <algorithm>

#include "common/PathHelpers.h"
#include "documents/BatchScriptRunner.h"
#include "documents/LineTag.h"
#include "lang/Messages.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/Form3.h"
#include "mainwindow/widgets/ModalDialogs.h"
#include "mainwindow/widgets/frmSelectSubs.h"
#include "platform/ProgramFolder.h"
#include "platform/UiService.h"

namespace kestrava {
namespace {

// What a running script asks of the window: the commands on the active tab's all-lines list,
// its messages in a message box.
class ListScriptHost : public BatchScriptHost {
 public:
  explicit ListScriptHost(Form1& form) : form_(form) {}
  void runSelect(const SelectCriteria& criteria) override { form_.RunSelectCommand(criteria); }
  void runPosAlignment(const PosAlignmentCommand& command) override { form_.RunPosAlCommand(command); }
  void showBatchMessage(const QString& text) override { msgBox(text, QLatin1String(kAppTitle)); }

 private:
  Form1& form_;
};

// The rows of the active tab that its all-lines list shows.
int shownRowCount(const QTreeWidget* list, const SubtitleTab& tab) {
  return std::min(list->topLevelItemCount(), static_cast<int>(tab.rows.size()));
}

}  // namespace

Form1* Form1::mainWindowOf(QWidget* widget) {
  for (QWidget* w = widget; w; w = w->parentWidget()) {
    if (auto* form = qobject_cast<Form1*>(w)) return form;
  }
  return nullptr;
}

void Form1::RunSelectCommand(const SelectCriteria& Criteria) {
  QTreeWidget* list = ListView1[Subtitles.CurIdx];
  const SubtitleTab& tab = Subtitles.active();
  const SelectRules rules = activeRules(Criteria);
  // One new selection for the whole list: the list tells of it once, however many rows it has.
  QItemSelection chosen;
  const int rows = shownRowCount(list, tab);
  int runStart = -1;  // the first row of the matching rows just before r
  for (int r = 0; r <= rows; ++r) {
    const bool match = r < rows && rowMatches(tab.rows[static_cast<std::size_t>(r)].text, Criteria, rules);
    if (match && runStart < 0) runStart = r;
    if (!match && runStart >= 0) {
      chosen.select(list->model()->index(runStart, 0), list->model()->index(r - 1, 0));
      runStart = -1;
    }
  }
  list->selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void Form1::RunPosAlCommand(const PosAlignmentCommand& Command) {
  const QTreeWidget* list = ListView1[Subtitles.CurIdx];
  SubtitleTab& tab = Subtitles.active();
  // The lists show no tags (their tooltips read the record), so only the record changes.
  for (int r = 0; r < shownRowCount(list, tab); ++r) {
    if (!list->topLevelItem(r)->isSelected()) continue;
    const auto row = static_cast<std::size_t>(r);
    tab.setTag(row, tagWithPositionAndAlignment(tab.rows[row].tag, Command.position, Command.letter));
  }
}

void Form1::RunBatch(const QString& FileName) {
  ListScriptHost host(*this);
  if (!runBatchScript(FileName, host)) return;
  postStatus(lblBatch->text() + GetFileNameOnly(FileName));
  lblStatus3->setText(selectedCountText(ListView1[Subtitles.CurIdx]));
  RefreshSelectedLine();
}

void Form1::mnuBatch_Click(int Index) {
  const QString name = Index >= 0 && Index < static_cast<int>(mnuBatch.size())
                           ? mnuBatch[static_cast<std::size_t>(Index)]->property("file").toString()
                           : QString();
  const QString path = QDir(programFolder()).filePath(name);
  // Whatever is at the name runs or is reported by it (a folder or a FIFO cannot be read);
  // only a name with nothing there is gone.
  if (name.isEmpty() || !namesScript(path)) {
    msgBox(GetModuleString(MessageOwner::Form1, 1), QLatin1String(kAppTitle));
    return;
  }
  RunBatch(path);
}

bool Form1::namesScript(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && !info.isHidden();
}

void Form1::mnuSelectSub_Click() {
  frmSelectSubs dialog(this, false);
  runModal(dialog);
  lblStatus3->setText(selectedCountText(ListView1[Subtitles.CurIdx]));
}

void Form1::mnuSetPosAlign_Click() {
  {
    Form3 dialog(this, false);
    runModal(dialog);
  }
  ListView1_ItemClick(Subtitles.CurIdx, ListView1[Subtitles.CurIdx]->currentItem());
}

}  // namespace kestrava
