#include "authoring/widgets/frmBatch.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>
#include <algorithm>

#include "authoring/AuthoringState.h"
#include "common/DialogConvention.h"
#include "common/widgets/CdlgEx.h"
#include "common/widgets/WidgetLook.h"
#include "platform/ProgramFolder.h"
#include "platform/Twips.h"
#include "platform/UiService.h"

namespace kestrava {
namespace {

// The design: the client area 8745 by 3795 twips, the list 7455 by 2985.
constexpr QSize kClientTwips(8745, 3795);
constexpr QSize kListTwips(7455, 2985);

QSize pixels(QSize twips) { return QSize(int(twips.width() / kTwipsPerPixel), int(twips.height() / kTwipsPerPixel)); }

// A button whose caption takes two lines, broken at the blank that makes it narrowest, so
// a long caption fits a column of short ones.
class TwoLineButton : public QPushButton {
 public:
  TwoLineButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

  QSize sizeHint() const override {
    const QFontMetrics metrics(font());
    const QStringList words = text().split(QLatin1Char(' '));
    int widest = metrics.horizontalAdvance(text());
    for (qsizetype k = 1; k < words.size(); ++k) {
      widest = std::min(widest, std::max(metrics.horizontalAdvance(words.mid(0, k).join(QLatin1Char(' '))),
                                         metrics.horizontalAdvance(words.mid(k).join(QLatin1Char(' ')))));
    }
    QStyleOptionButton option;
    initStyleOption(&option);
    // A pixel to spare: the wrapping measures the same words again.
    const QSize content(widest + 1, 2 * metrics.lineSpacing());
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, content, this);
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect inside = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    painter.drawItemText(inside, Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(), caption,
                         QPalette::ButtonText);
  }
};

QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  // Enter presses OK, wherever the focus is.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

frmBatch::frmBatch(const QString& openFolder, QWidget* parent) : QDialog(parent), openFolder_(openFolder) {
  setObjectName(QStringLiteral("frmBatch"));
  setWindowTitle(QStringLiteral("Batch convert"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFont(designFont());

  List1 = new QListWidget(this);
  List1->setObjectName(QStringLiteral("List1"));
  List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  List1->setMinimumSize(pixels(kListTwips));
  Command1 = button("Command1", QStringLiteral("Add"), this);
  Command4 = new TwoLineButton(QStringLiteral("All .avi files in folder"), this);
  Command4->setObjectName(QStringLiteral("Command4"));
  Command4->setAutoDefault(false);
  Command2 = button("Command2", QStringLiteral("Delete"), this);
  Command3 = button("Command3", QStringLiteral("Clear"), this);
  OKButton = button("OKButton", QStringLiteral("OK"), this);
  OKButton->setDefault(true);
  CancelButton = button("CancelButton", QStringLiteral("Cancel"), this);
  for (QPushButton* b : {OKButton, CancelButton}) b->setMinimumWidth(80);

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 8, 8, 8);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(8);
  auto* column = new QVBoxLayout;
  column->setSpacing(6);
  for (QPushButton* b : {Command1, Command4, Command2, Command3}) column->addWidget(b);
  column->addStretch(1);
  auto* bottom = new QHBoxLayout;
  bottom->setSpacing(8);
  bottom->addStretch(1);
  bottom->addWidget(OKButton);
  bottom->addWidget(CancelButton);
  grid->addWidget(List1, 0, 0);
  grid->addLayout(column, 0, 1);
  grid->addLayout(bottom, 1, 0, 1, 2);
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(0, 1);

  connect(Command1, &QPushButton::clicked, this, &frmBatch::Command1_Click);
  connect(Command4, &QPushButton::clicked, this, &frmBatch::Command4_Click);
  connect(Command2, &QPushButton::clicked, this, &frmBatch::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &frmBatch::Command3_Click);
  connect(OKButton, &QPushButton::clicked, this, &frmBatch::OKButton_Click);
  connect(CancelButton, &QPushButton::clicked, this, &frmBatch::CancelButton_Click);

  // The design size is the least; a font that needs more room gets it, and the user may make
  // the dialog larger for long paths.
  grid->activate();
  setMinimumSize(pixels(kClientTwips).expandedTo(grid->totalMinimumSize()));
  resize(minimumSize());
}

void frmBatch::Command1_Click() {
  CdlgEx dialog;
  dialog.setFileName(AviFile);
  dialog.setCancelError(true);
  dialog.setFilter(QStringLiteral("*.avi;*.divx|*.avi;*.divx"));
  dialog.setInitDir(openFolder_);
  dialog.setFlags(kOfnExplorer | kOfnFileMustExist | kOfnAllowMultiSelect);
  dialog.sethOwner(this);
  try {
    dialog.ShowOpen();
  } catch (const DialogCancelled&) {
    return;
  }
  // The chosen files as the dialog lists them, however many and however long.
  for (const QString& path : dialog.FileNames()) list_.add(path);
  showList();
}

void frmBatch::Command4_Click() {
  CdlgEx dialog;
  dialog.sethOwner(this);
  dialog.setInitDir(QString());
  dialog.ShowFolder();
  const QString folder = dialog.InitDir();
  if (folder.isEmpty()) return;
  list_.addFolder(folder);
  showList();
}

void frmBatch::Command2_Click() {
  std::vector<int> rows;
  for (const QModelIndex& index : List1->selectionModel()->selectedRows()) rows.push_back(index.row());
  list_.removeRows(rows);
  showList();
}

void frmBatch::Command3_Click() {
  list_.clear();
  showList();
}

void frmBatch::OKButton_Click() {
  if (list_.count() == 0) {
    msgBox(QStringLiteral("Plaese add some files"), QLatin1String(kAppTitle));
    return;
  }
  DialogOK = true;
  // Hidden, not unloaded: the caller reads the list and then unloads the dialog.
  accept();
}

void frmBatch::CancelButton_Click() { reject(); }

void frmBatch::reject() {
  DialogOK = false;
  QDialog::reject();
}

void frmBatch::showList() {
  List1->clear();
  List1->addItems(list_.paths());
  // The list as wide as its longest path with room for a vertical scroll bar, which a longer
  // list brings; never narrower than the design, nor the dialog wider than most of the screen.
  const int wanted =
      List1->sizeHintForColumn(0) + 2 * List1->frameWidth() + List1->verticalScrollBar()->sizeHint().width();
  const int rest = layout()->totalMinimumSize().width() - List1->minimumWidth();
  int room = wanted;
  if (const QScreen* s = screen()) room = s->availableGeometry().width() * 9 / 10 - rest;
  List1->setMinimumWidth(std::max(pixels(kListTwips).width(), std::min(wanted, room)));
  layout()->activate();
  const QSize least = pixels(kClientTwips).expandedTo(layout()->totalMinimumSize());
  setMinimumSize(least);
  if (width() < least.width()) resize(least.width(), height());
}

}  // namespace kestrava
