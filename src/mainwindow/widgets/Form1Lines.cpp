/*
 * Answers the mouse and the selection in the two line lists of each tab, ListView1 with all rows
 * and ListView2 with the outside rows. Selection changes arrive as signals and mouse events
 * through the event filter; both find the tab from the list's index in its control array. Items
 * stand in the order of the tab's rows, so an item's place leads to its row and the tag in it,
 * which feeds the tooltip and takes the alignment.
 */
#include <QAction>
#include <QEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>
#include <QTreeWidget>

#include "lang/ControlArray.h"
#include "lang/widgets/PlainToolTip.h"
#include "documents/LineTag.h"
#include "common/PathHelpers.h"
#include "documents/SubtitleTabs.h"
#include "mainwindow/widgets/Form1.h"

namespace kestrava {
namespace {

// The place of an item in its list, which is the place of its row in the tab's record.
int rowIndex(const QTreeWidget* list, const QTreeWidgetItem* item) {
  // The cast is there only because Qt's lookup takes a non-const pointer; the item is not changed.
  return item ? list->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) : -1;
}

}  // namespace

void Form1::connectLineList(QTreeWidget* list, bool allLines) {
  // Without tracking, move events come only while a button is held, and the tooltip would not
  // follow the pointer.
  list->viewport()->setMouseTracking(true);
  // A scrolling view gets its mouse events on the viewport, so the filter sits there and not on
  // the list.
  list->viewport()->installEventFilter(this);
  connect(list, &QTreeWidget::itemSelectionChanged, this, [this, list, allLines] {
    const int index = controlIndex(list).value_or(0);
    if (allLines) {
      ListView1_Click(index);
    } else {
      ListView2_Click(index);
    }
  });
  // The item is null when the list has no current item, for instance once it is emptied;
  // previewRow then paints the frame alone.
  connect(list, &QTreeWidget::currentItemChanged, this, [this, list, allLines](QTreeWidgetItem* item) {
    const int index = controlIndex(list).value_or(0);
    if (allLines) {
      ListView1_ItemClick(index, item);
    } else {
      ListView2_ItemClick(index, item);
    }
  });
}

// `watched` is a viewport, so its parent is the list. Moves and releases are looked at and then
// passed on, which keeps the normal handling of the list working.
bool Form1::eventFilter(QObject* watched, QEvent* event) {
  auto* list = watched->parent() ? qobject_cast<QTreeWidget*>(watched->parent()) : nullptr;
  if (!list) return QMainWindow::eventFilter(watched, event);
  const int index = controlIndex(list).value_or(0);
  // The lists of one tab share an index, so only comparing the pointers tells which of the two
  // this is.
  const bool allLines = index < static_cast<int>(ListView1.size()) && ListView1[index] == list;
  if (event->type() == QEvent::MouseMove) {
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (allLines) {
      ListView1_MouseMove(index, at);
    } else {
      ListView2_MouseMove(index, at);
    }
  } else if (event->type() == QEvent::MouseButtonRelease && allLines) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    ListView1_MouseUp(index, mouse->button(), mouse->position().toPoint());
  } else if (event->type() == QEvent::ToolTip) {
    // The list's tooltip is the row's tag as the pointer last found it.
    const auto* help = static_cast<QHelpEvent*>(event);
    if (list->toolTip().isEmpty()) {
      QToolTip::hideText();
    } else {
      QToolTip::showText(help->globalPos(), list->toolTip(), list->viewport());
    }
    // The event ends here, or the list would go on to its own tooltip handling.
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

void Form1::ListView1_Click(int Index) { lblStatus3->setText(selectedCountText(ListView1[Index])); }

void Form1::ListView2_Click(int Index) { lblStatus3->setText(selectedCountText(ListView2[Index])); }

void Form1::showRowTag(QTreeWidget* list, const std::vector<SubtitleRow>& rows, const QPoint& at,
                       const QString& lead) {
  const int r = rowIndex(list, list->itemAt(at));
  // Off the rows the tooltip stays as it was. The upper bound guards against a list that holds
  // more items than the record.
  if (r < 0 || r >= static_cast<int>(rows.size())) return;
  const QString& tag = rows[static_cast<size_t>(r)].tag;
  list->setToolTip(tag.isEmpty() ? QString() : toolTipFromPlain(lead + tag));
}

void Form1::ListView1_MouseMove(int Index, const QPoint& at) {
  (void)Index;
  const int t = Subtitles.CurIdx;
  showRowTag(ListView1[t], Subtitles.tab(t).rows, at, QStringLiteral("Font size and pos: "));
}

void Form1::ListView2_MouseMove(int Index, const QPoint& at) {
  (void)Index;
  const int t = Subtitles.CurIdx;
  showRowTag(ListView2[t], Subtitles.tab(t).outside, at, QStringLiteral("Fit font size: "));
}

void Form1::ListView1_MouseUp(int Index, Qt::MouseButton Button, const QPoint& at) {
  if (Button != Qt::RightButton) return;
  QTreeWidget* list = ListView1[Index];
  // No menu over blank space or in an idx tab, whose only row is a placeholder.
  if (!list->itemAt(at) || isIdxPath(Subtitles.SrtFiles(Index))) return;
  // popup() returns at once; the command chosen later works on the selected rows, not on the one
  // under the pointer.
  mnuForList->popup(list->viewport()->mapToGlobal(at));
}

void Form1::mnuLeftAl_Click() { SetAlignForSelectedSubs(0); }
void Form1::mnuCenterAl_Click() { SetAlignForSelectedSubs(1); }
void Form1::mnuRightAl_Click() { SetAlignForSelectedSubs(2); }

// Works on the active tab's ListView1 even while the outside list is showing, and changes the tags
// of the selected rows only.
void Form1::SetAlignForSelectedSubs(std::int32_t Align) {
  const int t = Subtitles.CurIdx;
  QTreeWidget* list = ListView1[t];
  SubtitleTab& tab = Subtitles.tab(t);
  for (int r = 0; r < list->topLevelItemCount() && r < static_cast<int>(tab.rows.size()); ++r) {
    if (!list->topLevelItem(r)->isSelected()) continue;
    const auto row = static_cast<std::size_t>(r);
    tab.setTag(row, tagWithAlignment(tab.rows[row].tag, Align));
  }
  // A changed tag raises no signal from the list, so the preview of the current line is asked for
  // here.
  ListView1_ItemClick(t, list->currentItem());
}

std::int32_t Form1::StrCount(const QString& Text, const QString& Find) {
  // An empty text to find occurs nowhere.
  if (Find.isEmpty()) return 0;
  std::int32_t count = 0;
  // The search goes on one character after each find, so overlapping finds count: "aa" in "aaa" is
  // found at 0 and at 1, which gives 2.
  for (qsizetype at = Text.indexOf(Find); at >= 0; at = Text.indexOf(Find, at + 1)) ++count;
  return count;
}

}  // namespace kestrava
