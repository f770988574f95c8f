/*
 * Shows a LanguageEditor as a dialog: editor_ holds the state, and the widgets display it. A
 * handler that changes the editor passes the event to it and then calls showEditor, which copies
 * the editor's state back to the widgets. Typing in Text2 and txtCreator and toggling
 * chkAutoCreate go straight into editor_, so it is current when a command runs. Signals of the
 * connected widgets are blocked during showing, so that a refresh isn't taken for user input.
 * Layout is computed in twips in geom_ and converted to pixels when the widgets are placed.
 */
#include "lang/widgets/frmCreateLang.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeWidget>
#include <cmath>

#include "common/widgets/WidgetLook.h"
#include "lang/widgets/PlainToolTip.h"
#include "platform/UiService.h"

namespace kestrava {
namespace {

QPushButton* button(const char* name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a field such as
  // txtCreator would then press one of them.
  b->setAutoDefault(false);
  return b;
}

QTreeWidget* tree(const char* name, QWidget* parent) {
  auto* t = new QTreeWidget(parent);
  t->setObjectName(QLatin1String(name));
  t->setHeaderHidden(true);
  t->setColumnCount(1);
  // Long texts scroll sideways instead of being cut off.
  t->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // The single column is also the last one; stretched, it would follow the view's width instead of
  // its contents.
  t->header()->setStretchLastSection(false);
  t->setExpandsOnDoubleClick(true);
  return t;
}

QPlainTextEdit* textBox(const char* name, QWidget* parent) {
  auto* t = new QPlainTextEdit(parent);
  t->setObjectName(QLatin1String(name));
  t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves to the next control instead of putting a tab character into the text.
  t->setTabChangesFocus(true);
  return t;
}

double twips(int pixels) { return pixels * kTwipsPerPixel; }
// Rounds to the nearest pixel rather than cutting off, so a whole pixel count converted to twips
// and back stays the same.
int pixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

// Only the width and height carry information; the position is zero because the layout decides it
// later.
TwipBox neededBox(const QWidget* widget) {
  const QSize hint = widget->sizeHint();
  return {0, 0, twips(hint.width()), twips(hint.height())};
}

}  // namespace

// The order matters: the widgets exist before they are measured and connected, and geom_ is fitted
// before the first showEditor, because a changed version text makes that call run Form_Resize,
// which works on geom_.
frmCreateLang::frmCreateLang(const QString& programVersion, QWidget* parent)
    : QDialog(parent), editor_(programVersion) {
  setObjectName(QStringLiteral("frmCreateLang"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  setSizeGripEnabled(true);
  setFont(designFont());

  // Created in their tab order.
  Tree1 = tree("Tree1", this);
  Label1 = plainLabel("Label1", QStringLiteral("<< Original language text"), this);
  Text1 = textBox("Text1", this);
  Label2 = plainLabel("Label2", QStringLiteral("New language text >>"), this);
  Label2->setAlignment(Qt::AlignRight | Qt::AlignTop);
  Text2 = textBox("Text2", this);
  Text2->setToolTip(toolTipFromPlain(QStringLiteral("Enter to update and move next")));
  Command2 = button("Command2", QStringLiteral("Update <Enter>"), this);
  Command2->setToolTip(toolTipFromPlain(QStringLiteral("Hit <Enter> at above textbox")));
  Tree2 = tree("Tree2", this);
  Combo1 = new QComboBox(this);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  Combo1->setToolTip(toolTipFromPlain(QStringLiteral("Original Language file")));
  Command1 = button("Command1", QStringLiteral("Save new Language file"), this);
  Combo2 = new QComboBox(this);
  Combo2->setObjectName(QStringLiteral("Combo2"));
  Combo2->setToolTip(toolTipFromPlain(QStringLiteral("New Language file")));
  chkAutoCreate = new QCheckBox(QStringLiteral("Auto create missing items"), this);
  chkAutoCreate->setObjectName(QStringLiteral("chkAutoCreate"));
  lblCreator = plainLabel("lblCreator", QStringLiteral("Creator"), this);
  txtCreator = new QLineEdit(this);
  txtCreator->setObjectName(QStringLiteral("txtCreator"));
  Command3 = button("Command3", QStringLiteral("?"), this);
  Command3->setToolTip(toolTipFromPlain(QStringLiteral("If you want to update an existing language file")));
  Label3 = plainLabel("Label3", QStringLiteral("<< Language file for version >>"), this);
  lblVersion = plainLabel("lblVersion", editor_.lblVersion, this);
  lblVersionEdit = plainLabel("lblVersionEdit", editor_.lblVersionEdit, this);
  lblVersionEdit->setAlignment(Qt::AlignRight | Qt::AlignTop);
  // Set before neededSizes runs, since the label widths are measured with this font.
  for (QLabel* label : {lblVersion, lblVersionEdit}) label->setFont(designFont(8.25, true));
  lblStatus = plainLabel("lblStatus", editor_.lblStatus, this);
  lblStatus->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  lblStatus->setIndent(4);
  // The size hint then follows a minimum of eight characters instead of the longest file name, so
  // the space the layout reserves does not depend on the entries.
  for (QComboBox* combo : {Combo1, Combo2}) {
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
  }

  // The activated signal comes from a choice by the user, not from setCurrentIndex, and also when
  // the entry already shown is chosen again.
  connect(Combo1, &QComboBox::activated, this, &frmCreateLang::Combo1_Click);
  connect(Combo2, &QComboBox::activated, this, &frmCreateLang::Combo2_Click);
  connect(Tree1, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) { Tree1_NodeClick(current); });
  connect(Tree2, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current, QTreeWidgetItem*) { Tree2_NodeClick(current); });
  // With the mouse an entry is chosen to be translated; with the arrow keys the tree is walked
  // (the help's way of finding new entries), so only the mouse sends the keys on.
  for (QTreeWidget* view : {Tree1, Tree2}) connect(view, &QTreeWidget::itemPressed, this, [this] { nodePressed(); });
  connect(Command1, &QPushButton::clicked, this, &frmCreateLang::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &frmCreateLang::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &frmCreateLang::Command3_Click);
  // Only the editor's copy is updated here; showEditor isn't called, so the cursor and selection
  // stay put while the user types.
  connect(Text2, &QPlainTextEdit::textChanged, this,
          [this] { editor_.Text2 = Text2->toPlainText(); });
  connect(txtCreator, &QLineEdit::textChanged, this,
          [this](const QString& text) { editor_.txtCreator = text; });
  connect(chkAutoCreate, &QCheckBox::toggled, this,
          [this](bool checked) { editor_.chkAutoCreate = checked; });
  Text2->installEventFilter(this);

  geom_ = fitCreateLangToText(neededSizes());
  // The status line's height is added because Form_Resize takes it off again before laying out the
  // columns.
  resize(pixels(kCreateLangDesignWidth), pixels(createLangFittingHeight(geom_)) + statusHeight());
  setWindowTitle(editor_.caption());
  editor_.Form_Load();
  showEditor();
}

// Measures what each control needs for its text with the current font and style. The trees and
// text boxes are left as CreateLangGeometry constructs them.
CreateLangGeometry frmCreateLang::neededSizes() const {
  CreateLangGeometry needed;
  needed.Combo1 = neededBox(Combo1);
  needed.Combo2 = neededBox(Combo2);
  needed.Label1 = neededBox(Label1);
  needed.Label2 = neededBox(Label2);
  needed.Label3 = neededBox(Label3);
  needed.lblVersion = neededBox(lblVersion);
  needed.lblVersionEdit = neededBox(lblVersionEdit);
  needed.lblCreator = neededBox(lblCreator);
  needed.txtCreator = neededBox(txtCreator);
  needed.chkAutoCreate = neededBox(chkAutoCreate);
  // A button needs its caption, margins and frame, not the style's wider default width.
  for (auto [member, widget] : {std::pair{&CreateLangGeometry::Command1, Command1},
                                std::pair{&CreateLangGeometry::Command2, Command2},
                                std::pair{&CreateLangGeometry::Command3, Command3}}) {
    // Margin and frame occur on both sides: with a button margin of 6 and a frame of 2 this is 2 *
    // (6 + 2) = 16, so a caption 40 pixels wide needs 56.
    const int margins = 2 * (widget->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, widget) +
                             widget->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget));
    const int width = widget->fontMetrics().horizontalAdvance(widget->text()) + margins;
    needed.*member = {0, 0, twips(width), twips(widget->sizeHint().height())};
  }
  return needed;
}

int frmCreateLang::statusHeight() const { return lblStatus->sizeHint().height(); }

void frmCreateLang::place(QWidget* widget, const TwipBox& box) {
  widget->setGeometry(pixels(box.left), pixels(box.top), pixels(box.width), pixels(box.height));
}

void frmCreateLang::Form_Resize() {
  // The labels size themselves to their texts; the rule then places them by those widths.
  const CreateLangGeometry needed = neededSizes();
  // Only the widths of the five labels are taken from this new fit; the other sizes in geom_ carry
  // on from the constructor and earlier layouts.
  const CreateLangGeometry fitted = fitCreateLangToText(needed);
  for (auto member : {&CreateLangGeometry::Label1, &CreateLangGeometry::Label2,
                      &CreateLangGeometry::Label3, &CreateLangGeometry::lblVersion,
                      &CreateLangGeometry::lblVersionEdit}) {
    (geom_.*member).width = (fitted.*member).width;
  }
  // The three columns take the window above the status line.
  const int status = statusHeight();
  // In a window 400 pixels high with a status line of 20, the columns get 380 and the status line
  // starts at 380.
  layoutCreateLang(geom_, twips(width()), twips(height() - status));
  lblStatus->setGeometry(0, height() - status, width(), status);
  place(Combo1, geom_.Combo1);
  place(Tree1, geom_.Tree1);
  place(Label1, geom_.Label1);
  place(Text1, geom_.Text1);
  place(Command3, geom_.Command3);
  place(Label2, geom_.Label2);
  place(Text2, geom_.Text2);
  place(Command2, geom_.Command2);
  place(chkAutoCreate, geom_.chkAutoCreate);
  place(lblVersion, geom_.lblVersion);
  place(Label3, geom_.Label3);
  place(lblVersionEdit, geom_.lblVersionEdit);
  place(lblCreator, geom_.lblCreator);
  place(txtCreator, geom_.txtCreator);
  place(Command1, geom_.Command1);
  place(Combo2, geom_.Combo2);
  place(Tree2, geom_.Tree2);
}

void frmCreateLang::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Form_Resize();
}

// ---- Showing the editor ----

void frmCreateLang::showTree(QTreeWidget* view, const LanguageTree& tree,
                             std::vector<QTreeWidgetItem*>& items, int& generation) {
  // Clearing the view or setting its current item would otherwise emit currentItemChanged, whose
  // handler calls showEditor and would enter this function again.
  const QSignalBlocker blocker(view);
  // A new generation, or fewer nodes than items, means that the items no longer match the node
  // numbers.
  const bool rebuilt =
      generation != tree.generation() || tree.count() < static_cast<int>(items.size());
  if (rebuilt) {
    // Clearing the view deletes its items, so the pointers kept in items must go with them.
    view->clear();
    items.clear();
    generation = tree.generation();
  }
  // The editor only adds nodes to a tree it has not rebuilt.
  for (int number = static_cast<int>(items.size()) + 1; number <= tree.count(); ++number) {
    // Node numbers count from 1 and items from 0: with 3 items and 5 nodes, nodes 4 and 5 are
    // added. A parent needs a lower number than its children, because its item is looked up here;
    // parent 0 means top level.
    const LanguageTreeNode& node = tree.node(number);
    QTreeWidgetItem* item = node.parent == 0 ? new QTreeWidgetItem(view)
                                             : new QTreeWidgetItem(items[node.parent - 1]);
    items.push_back(item);
  }
  // The sections show at once; their entries open with a click or "*".
  if (rebuilt && !items.empty()) items.front()->setExpanded(true);
  // Older nodes are compared too, so a text that changed without a rebuild is still refreshed.
  for (int number = 1; number <= tree.count(); ++number) {
    const QString text = tree.node(number).text();
    if (items[number - 1]->text(0) != text) items[number - 1]->setText(0, text);
  }
  // A chosen number of 0 gives a null item, which leaves the view without a current one.
  QTreeWidgetItem* chosen = tree.chosen > 0 ? items[tree.chosen - 1] : nullptr;
  // Scrolling happens only when the choice differs, so a refresh does not undo the user's own
  // scrolling.
  if (view->currentItem() != chosen) {
    view->setCurrentItem(chosen);
    if (chosen) view->scrollToItem(chosen);
  }
}

void frmCreateLang::showVersion(QLabel* label, const QString& text, bool red) {
  QPalette palette = label->palette();
  // The normal colour comes from the dialog, because the label's own palette may still be red from
  // an earlier call. The local variable hides the palette() function, hence the explicit this.
  palette.setColor(QPalette::WindowText, red ? QColor(255, 0, 0) : this->palette().color(QPalette::ButtonText));
  label->setPalette(palette);
  if (label->text() != text) {
    label->setText(text);
    // Placed by its new width at once, so a longer version never runs into the tree.
    Form_Resize();
  }
}

// Can be called at any time, as it mostly writes only what differs and so keeps cursors and scroll
// positions. Focus is handled last, once the widgets hold their new contents.
void frmCreateLang::showEditor() {
  auto showList = [](QComboBox* combo, const LanguageFileList& list) {
    const QSignalBlocker blocker(combo);
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
    // Refilled only when the entries differ, but the index is set on each call, since clear and
    // addItems change it and the editor may have chosen another entry.
    if (shown != list.entries) {
      combo->clear();
      combo->addItems(list.entries);
    }
    combo->setCurrentIndex(list.listIndex);
  };
  showList(Combo1, editor_.Combo1);
  showList(Combo2, editor_.Combo2);
  showTree(Tree1, editor_.Tree1, items1_, generation1_);
  showTree(Tree2, editor_.Tree2, items2_, generation2_);
  if (Text1->toPlainText() != editor_.Text1) Text1->setPlainText(editor_.Text1);
  // Comparing texts would not do here: the user's typing is already in editor_.Text2, and an entry
  // with the same text must still be selected anew. The revision tells when the editor itself has
  // put a text there.
  if (text2Revision_ != editor_.Text2Revision) {
    text2Revision_ = editor_.Text2Revision;
    const QSignalBlocker blocker(Text2);
    Text2->setPlainText(editor_.Text2);
    if (editor_.Text2SelectAll) Text2->selectAll();
  }
  // Setting an equal text would still move the cursor to the end while the creator is being typed.
  if (txtCreator->text() != editor_.txtCreator) {
    const QSignalBlocker blocker(txtCreator);
    txtCreator->setText(editor_.txtCreator);
  }
  {
    const QSignalBlocker blocker(chkAutoCreate);
    chkAutoCreate->setChecked(editor_.chkAutoCreate);
  }
  if (lblStatus->text() != editor_.lblStatus) lblStatus->setText(editor_.lblStatus);
  showVersion(lblVersion, editor_.lblVersion, editor_.lblVersionRed);
  showVersion(lblVersionEdit, editor_.lblVersionEdit, editor_.lblVersionEditRed);
  // The request is cleared as it is read, so one request moves the focus once and later refreshes
  // leave it alone.
  switch (std::exchange(editor_.focusRequest, LanguageEditor::Focus::None)) {
    case LanguageEditor::Focus::Combo1: Combo1->setFocus(); break;
    case LanguageEditor::Focus::Combo2: Combo2->setFocus(); break;
    case LanguageEditor::Focus::Text2: Text2->setFocus(); break;
    case LanguageEditor::Focus::None: break;
  }
}

// Turns an item back into the editor's node number: the item at position 2 is node 3. A null or
// unknown item gives 0, the number for no node.
int frmCreateLang::numberOf(const std::vector<QTreeWidgetItem*>& items, QTreeWidgetItem* node) const {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i] == node) return static_cast<int>(i) + 1;
  }
  return 0;
}

// ---- Handlers ----

void frmCreateLang::Combo1_Click(int index) {
  editor_.Combo1_Click(index);
  showEditor();
}

void frmCreateLang::Combo2_Click(int index) {
  editor_.Combo2_Click(index);
  showEditor();
}

void frmCreateLang::Tree1_NodeClick(QTreeWidgetItem* node) {
  // The current item may be null, in which case the editor receives 0.
  editor_.Tree1_NodeClick(numberOf(items1_, node));
  showEditor();
}

void frmCreateLang::Tree2_NodeClick(QTreeWidgetItem* node) {
  editor_.Tree2_NodeClick(numberOf(items2_, node));
  showEditor();
}

// Runs on itemPressed, which follows the change of current item, so the editor already knows the
// new choice. Pressing the current item again changes nothing in the editor but can still move the
// focus.
void frmCreateLang::nodePressed() {
  // An entry of the original with its counterpart in the new file: Text2 holds that text.
  const LanguageTree& original = editor_.Tree1;
  const LanguageTree& made = editor_.Tree2;
  const auto isItem = [](const LanguageTree& tree) {
    return tree.chosen > 0 && tree.node(tree.chosen).kind == LanguageTreeNode::Kind::Item;
  };
  // The two kind checks come first, so node() is not asked for number 0. If the counterpart isn't
  // the chosen entry of the new file, the focus stays in the tree.
  if (isItem(original) && isItem(made) && made.findLike(original.node(original.chosen)) == made.chosen) {
    Text2->setFocus(Qt::MouseFocusReason);
  }
}

void frmCreateLang::Command1_Click() {
  editor_.Command1_Click();
  showEditor();
}

void frmCreateLang::Command2_Click() {
  editor_.Command2_Click();
  showEditor();
}

// The help leaves the editor unchanged, so no refresh follows.
void frmCreateLang::Command3_Click() { msgBox(LanguageEditor::helpText(), QString()); }

// Escape and the window's close button both arrive here, so this one check covers them; when
// Form_Unload returns false the dialog stays open.
void frmCreateLang::reject() {
  if (editor_.Form_Unload()) QDialog::reject();
}

bool frmCreateLang::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Text2 && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter, alone or with Shift, Ctrl or Alt, updates and walks on; it puts no line break.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // The editor works with its own copy of the text, which textChanged has kept up to date.
      editor_.Text2_Enter();
      showEditor();
      // Reports the key as handled, so the text box never receives it.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace kestrava
