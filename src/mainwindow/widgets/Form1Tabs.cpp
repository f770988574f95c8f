/*
 * Keeps the strip of subtitle tabs, the two lists of a tab and the style controls in step with the
 * records in Subtitles. Subtitles.CurIdx is the shared pivot: the style handlers store into the
 * tab it names, so it has to be right before one of them runs. A click on the strip moves CurIdx
 * and then calls LoadCorrectValues, which carries the record into the controls; a control's
 * handler carries a change back into the record. Setting a control from code can set off its
 * handler, hence the markers, the signal blockers and the handlers called by hand.
 */
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRadioButton>
#include <QSet>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "common/NumberText.h"
#include "common/widgets/Info.h"
#include "common/widgets/LabelEx.h"
#include "common/widgets/WidgetLook.h"
#include "lang/widgets/PlainToolTip.h"
#include "documents/SubtitleLists.h"
#include "documents/SubtitleTabs.h"
#include "mainwindow/widgets/ControlValues.h"
#include "mainwindow/widgets/Form1.h"
#include "settings/Options.h"

namespace kestrava {
namespace {

// The selection marker of a list: while its "Tag" is not empty, its handler stores nothing.
constexpr char kTag[] = "Tag";
// A combo that was never given the property yields an empty string too, so it counts as unmarked.
bool marked(const QComboBox* combo) { return !combo->property(kTag).toString().isEmpty(); }

// The fill starts at (1,1) and is 14 pixels wide and high, which leaves a one-pixel black edge
// around the colour, so a white swatch still stands out.
QIcon swatch(OleColor color) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::black);
  QPainter p(&pixmap);
  p.fillRect(1, 1, 14, 14, shownColor(color));
  return QIcon(pixmap);
}

// A font of the record as a control shows it; what the record does not hold (the size of a
// font that has none) stays as the control has it.
QFont shownFont(const FontDescription& font, QFont shown) {
  shown.setFamily(font.Name);
  if (font.Size > 0) shown.setPointSizeF(font.Size);
  shown.setBold(font.Bold);
  shown.setItalic(font.Italic);
  shown.setUnderline(font.Underline);
  shown.setStrikeOut(font.Strikethrough);
  return shown;
}

// The number of the row an item shows (in the outside list, of the row it copies).
constexpr int kRowNumberRole = Qt::UserRole;

// Far more of a row's text than any list column shows: a longer text (a file that is no
// subtitle file can make a row of millions of characters) is shown cut, so the list neither
// copies nor lays out all of it.
constexpr qsizetype kShownTextLength = 1000;

// A list shows its rows: number, show and hide time, text. The text comes from the file and is
// shown as it is written (an item's text is never markup); a row is one line high, so the
// text's line breaks show as "|", as other subtitle tools show them, instead of cutting it off.
void fillList(QTreeWidget* list, const std::vector<SubtitleRow>& rows) {
  list->clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(rows.size()));
  for (const SubtitleRow& row : rows) {
    // Cutting comes before replacing, so the search for line breaks runs over at most 1000
    // characters.
    QString text = row.text.left(kShownTextLength);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
    // The row's own length is tested, because a replaced break shortens the shown text: 1000
    // characters with three breaks show as 997 and are still whole, while 1001 characters get the
    // mark.
    if (row.text.size() > kShownTextLength) text += QChar(0x2026);  // "…"
    auto* item = new QTreeWidgetItem({row.number > 0 ? QString::number(row.number) : QString(), row.show,
                                      row.hide, text});
    // Kept as a number beside the shown cell, so showOutsideRows can match rows without parsing
    // text; a row whose cell is blank still has its number here.
    item->setData(0, kRowNumberRole, row.number);
    items.append(item);
  }
  // The list owns the items from here on. The clear() above deleted the former ones, so no item
  // pointer may be held across a call.
  list->addTopLevelItems(items);
}

}  // namespace

int Form1::tabCount() const { return Subtitles.count(); }

void Form1::selectStripTab(int position) {
  if (TabStrip1->currentIndex() != position) TabStrip1->setCurrentIndex(position);
}

// isHidden() tells whether the list itself was hidden, so the answer holds even while the main
// window is not on screen, when isVisible() would be false for both lists.
QTreeWidget* Form1::visibleList() const {
  return ListView1[Subtitles.CurIdx]->isHidden() ? ListView2[Subtitles.CurIdx] : ListView1[Subtitles.CurIdx];
}

QString Form1::selectedCountText(QTreeWidget* list) const {
  return QString::number(list->selectedItems().size()) + lblSubSelected->text();
}

QString Form1::outsideCountText() const {
  return QString::number(Subtitles.active().outside.size()) + lblSubOut->text();
}

// A position can mean a switch to an existing tab, a redirection to a tab that is still empty, or
// a new tab in place of the trailing entry. Whichever it was, the lines after the branches bring
// status, caption and right-to-left state in line with CurIdx as it then stands.
void Form1::TabStrip1_Click() {
  // The trailing "<New>" is known by its place: a language file may give it any caption.
  const TabChoice choice = chooseStripTab(TabStrip1->currentIndex(), Subtitles);

  if (choice.kind == TabChoice::Switch) {
    // The lists are found through CurIdx, so the old pair has to be hidden before the index moves;
    // afterwards this would hide the new pair and leave the old one showing.
    ListView1[Subtitles.CurIdx]->hide();
    ListView2[Subtitles.CurIdx]->hide();
    Subtitles.CurIdx = static_cast<std::int16_t>(choice.index);
    LoadCorrectValues();
    EnableButtons(!Subtitles.active().isIdx());
  } else if (choice.kind == TabChoice::SelectOther) {
    // The last tab is still empty: it is chosen instead, which switches to it.
    TabStrip1->setCurrentIndex(choice.index);
  } else {
    EnableButtons(true);
    const int made = choice.index;
    // The record must exist before CurIdx names it. The new index is the last one: made = 2 gives
    // three tabs.
    Subtitles.resize(made + 1);
    ListView1[Subtitles.CurIdx]->hide();
    ListView2[Subtitles.CurIdx]->hide();
    Subtitles.CurIdx = static_cast<std::int16_t>(made);
    TabStrip1->setTabText(made, tabCaption(made));
    // The trailing entry has just become the tab itself, so another is appended, except when this
    // tab has the last permitted index, kMaxSubtitleTabs - 1.
    if (Subtitles.CurIdx < kMaxSubtitleTabs - 1) {
      const QSignalBlocker quiet(TabStrip1);
      TabStrip1->addTab(kNewTabCaption);
    }
    // A new tab starts from tab 0's fonts; its settings then give what they hold.
    Subtitles.tab(made).style.Font = Subtitles.tab(0).style.Font;
    Subtitles.tab(made).style.ListFont = Subtitles.tab(0).style.ListFont;
    // Has to come before the lines below, which look up the new tab's lists by CurIdx.
    createTabControls(made);
    setFullRowSelect(ListView1[Subtitles.CurIdx]);
    setFullRowSelect(ListView2[Subtitles.CurIdx]);
    // The record is filled first and shown second; the other way round the controls would show,
    // and their handlers store, values from before the settings were read.
    LoadValuesForIndex(Subtitles.CurIdx);
    LoadCorrectValues();
  }

  lblStatus3->setText(selectedCountText(visibleList()));
  // setChecked() does not emit clicked(), so the handler is called by hand. It writes the same
  // value back and refreshes the selected line.
  chkRightToLeft->setChecked(Subtitles.UseRightToLeftLang[Subtitles.CurIdx]);
  chkRightToLeft_Click();
  // A label has no signal for a changed text, so lblStatus2_Change has to follow wherever this
  // text is set.
  lblStatus2->setText(Subtitles.active().isIdx() ? QString() : outsideCountText());
  lblStatus2_Change();
  setWindowTitle(windowCaption(Subtitles.SrtFiles(Subtitles.CurIdx)));
  RefreshSelectedLine();
}

void Form1::mnuCloseSrt_Click() { UnloadAllSrts(); }

void Form1::UnloadAllSrts() {
  // Tab 0 keeps its controls. The loop relies on tabCount() and on the arrays still having their
  // full length, so it runs before both are cut down.
  for (int i = 1; i < tabCount(); ++i) destroyTabControls(i);
  for (auto* array : {&lblColor1, &lblColorOutline, &lblFont, &lblShadowColor}) array->resize(1);
  ListView1.resize(1);
  ListView2.resize(1);
  Subtitles.keepFirstTabOnly();
  Subtitles.CurIdx = 0;
  showRows(0);
  // Read before the strip is rebuilt, since afterwards position 0 is current in any case.
  const bool wasFirst = TabStrip1->currentIndex() == 0;
  {
    // Removing the current tab would otherwise announce a new current one for every step, while
    // the strip and the records do not match yet.
    const QSignalBlocker quiet(TabStrip1);
    while (TabStrip1->count() >= 2) TabStrip1->removeTab(1);
    TabStrip1->addTab(kNewTabCaption);
    TabStrip1->setCurrentIndex(0);
  }
  // The blocker swallowed the change of tab, so the switch to tab 0 is run by hand; it also shows
  // that tab's lists, which were hidden while another tab was active.
  if (!wasFirst) TabStrip1_Click();
  setWindowTitle(baseCaption());
}

// The combo's signal still goes out, but its handler sees the marker and returns, so showing a
// value does not store it again. The marker must be cleared afterwards, or the user's own choices
// would be ignored too.
void Form1::selectWithMarker(QComboBox* combo, int index) {
  combo->setProperty(kTag, QStringLiteral("loading"));
  combo->setCurrentIndex(index);
  combo->setProperty(kTag, QString());
}

// Shows the record of one tab, the active one by default, in the shared controls. Several handlers
// run on the way and store into CurIdx, which is why it is pointed at tab i for that stretch and
// put back afterwards.
void Form1::LoadCorrectValues(std::optional<int> Index) {
  const int i = Index.value_or(Subtitles.CurIdx);
  ListView1[i]->setGeometry(ListView1[0]->geometry());
  ListView2[i]->setGeometry(ListView2[0]->geometry());
  // The button's state is shared by all tabs: a tab opened while it is down shows its outside list
  // at once.
  if (toolbarButton(Toolbar2, "OnlyOut")->isChecked()) {
    ListView2[i]->show();
  } else {
    ListView1[i]->show();
  }
  ListView1[i]->raise();
  ListView2[i]->raise();

  // Until the render strip is prepared, every handler below stores into tab i.
  const std::int16_t active = Subtitles.CurIdx;
  Subtitles.CurIdx = static_cast<std::int16_t>(i);

  int language = Combo2->findText(Subtitles.Language(i), Qt::MatchExactly | Qt::MatchCaseSensitive);
  // A language the combo does not offer is replaced in the record as well, so what is stored and
  // what is shown agree.
  if (language < 0) {
    Subtitles.Language(i) = QStringLiteral("en ENGLISH");
    language = Combo2->findText(Subtitles.Language(i), Qt::MatchExactly | Qt::MatchCaseSensitive);
  }
  selectWithMarker(Combo2, language);

  // SubType counts from 1 and the combo from 0, so type 3 selects entry 2. Zero, negative and too
  // large values take the other branch.
  if (Subtitles.SubType(i) >= 1 && Subtitles.SubType(i) <= cmbType->count()) {
    selectWithMarker(cmbType, Subtitles.SubType(i) - 1);
  } else {
    // Chosen without the marker, so the handler stores the fallback, entry 1 as type 2. The direct
    // call covers the case where entry 1 was current already and no signal came.
    cmbType->setCurrentIndex(1);
    cmbType_Click();
  }

  toolbarButton(Toolbar1, "color")->setToolTip(rgbTooltip(Subtitles.Colors(i)[1]));
  toolbarButton(Toolbar1, "outcolor")->setToolTip(rgbTooltip(Subtitles.Colors(i)[2]));
  toolbarButton(Toolbar1, "shadowcolor")->setToolTip(rgbTooltip(Subtitles.Colors(i)[3]));
  CreateColorButtons(entryColor(Subtitles.Colors(i)[1]), entryColor(Subtitles.Colors(i)[2]),
                     entryColor(Subtitles.Colors(i)[3]));

  setTextRunningHandler(txtShadowBevel, QString::number(Subtitles.ShadowBevel(i)), [this] { txtShadowBevel_Change(); });

  for (int entry = 0; entry < Combo1->count(); ++entry) {
    // Entries are compared as numbers, not by their text. If none matches the stored width, the
    // combo and the menu marks stay as they were.
    if (readNumber(Combo1->itemText(entry)) != Subtitles.OutlineWidth(i)) continue;
    selectWithMarker(Combo1, entry);
    mnuOutlineWidthValue[entry]->setChecked(false);
    // The marker is gone by now, so this call runs through to Combo1_Click, which stores the width
    // into tab i.
    mnuOutlineWidthValue_Click(Subtitles.OutlineWidth(i));
    if (QAction* out = toolbarButton(Toolbar1, QStringLiteral("out%1").arg(Subtitles.OutlineWidth(i)))) {
      out->setChecked(true);
    }
    break;
  }

  showFontDescription(Subtitles.tab(i).style.Font);

  // A slider clamps what it is given. With a maximum of 10, a stored 14 would become 10 and the
  // handler would write 10 back, so the range is widened first.
  if (Subtitles.VertPos(i) > Slider1->maximum()) Slider1->setMaximum(Subtitles.VertPos(i));
  setValueRunningHandler(Slider1, Subtitles.VertPos(i), [this] { Slider1_Change(); });
  // The horizontal range is fixed, so here the record gives way instead: on a slider ending at
  // 100, a stored 130 becomes 100.
  Subtitles.HorPos(i) = std::clamp(Subtitles.HorPos(i), Slider2->minimum(), Slider2->maximum());
  setValueRunningHandler(Slider2, Subtitles.HorPos(i), [this] { Slider2_Change(); });

  // The alignment handlers run as if clicked; the flag is up just for that call, so code they
  // reach can tell loading from a user's choice.
  LoadingValues = true;
  pressAlignment(Subtitles.InAlign(i));
  LoadingValues = false;

  Subtitles.CurIdx = active;
  SetDibProp(true, Subtitles.CurIdx, 2);

  // Set directly, because mnuFitFont_Click flips the mark and would store the opposite of what the
  // tab holds.
  mnuFitFont->setChecked(Subtitles.FitFont(i));
  toolbarButton(Toolbar2, "FitFont")->setChecked(Subtitles.FitFont(i));
}

void Form1::EnableButtons(bool Enable) {
  // The result of toolbarButton is used unchecked here and below, so a key in these lists must
  // belong to a button of that toolbar.
  for (const char* key : {"FitFont", "OnlyOut"}) toolbarButton(Toolbar2, key)->setEnabled(Enable);
  for (const char* key : {"font", "color", "outcolor", "shadowcolor", "out0", "out1", "out2", "out3", "out4"}) {
    toolbarButton(Toolbar1, key)->setEnabled(Enable);
  }
  chkRightToLeft->setEnabled(Enable);
  // An engraved label greys its caption only; its highlight copy keeps its look.
  for (LabelEx* label : {Text2, Text3, Text4, Text5, Text6, LabelEx2}) label->setEnabled(Enable);
  Slider1->setEnabled(Enable);
  Label5->setEnabled(Enable);
  for (LabelEx* label : {LabelEx3, LabelEx4, LabelEx5}) label->setEnabled(Enable);
  for (QWidget* w : std::initializer_list<QWidget*>{optLeft, optCenter, optRight, txtShadowBevel}) {
    w->setEnabled(Enable);
  }
  // A submenu is greyed through its menuAction(), the entry that opens it.
  for (QAction* a : {mnuFitFont, mnuFont, mnuForeColor, mnuOutlineColor, mnuOutlineWidth->menuAction(),
                     mnuShadowColor}) {
    a->setEnabled(Enable);
  }
}

// The button is set as well because LoadCorrectValues reads it on the next tab switch. The count
// is taken last, when visibleList() already finds the list now shown.
void Form1::ShowEditOnly(bool OnlyOut) {
  toolbarButton(Toolbar2, "OnlyOut")->setChecked(OnlyOut);
  ListView1[Subtitles.CurIdx]->setVisible(!OnlyOut);
  ListView2[Subtitles.CurIdx]->setVisible(OnlyOut);
  lblStatus3->setText(selectedCountText(visibleList()));
  RefreshSelectedLine();
}

void Form1::AddLanguages() { Combo2->addItems(subtitleLanguages()); }

// The order of these entries is part of the stored data, since SubType is an entry's index plus 1.
void Form1::LoadTypes() { cmbType->addItems(subtitleTypes()); }

void Form1::CreateColorButtons(OleColor Fore, OleColor Outline, OleColor Shadow) {
  toolbarButton(Toolbar1, "color")->setIcon(swatch(Fore));
  toolbarButton(Toolbar1, "outcolor")->setIcon(swatch(Outline));
  toolbarButton(Toolbar1, "shadowcolor")->setIcon(swatch(Shadow));
}

void Form1::showTabColors(int tab) {
  const TabColors& colors = Subtitles.Colors(tab);
  setShownColor(lblColor1[tab], QPalette::Window, entryColor(colors[1]));
  setShownColor(lblColorOutline[tab], QPalette::Window, entryColor(colors[2]));
  setShownColor(lblShadowColor[tab], QPalette::Window, entryColor(colors[3]));
}

void Form1::showFontDescription(const FontDescription& font) {
  const QString description = fontDescription(font.Name, font.Size, font.Bold, font.Italic);
  Text3->setCaption(description);
  placeFontDescription();
  // The font's name comes from the settings file or the font dialog: shown as it is written,
  // never as markup.
  const QString tooltip = toolTipFromPlain(description);
  Text3->setTooltipTextInside(tooltip);
  toolbarButton(Toolbar1, "font")->setToolTip(tooltip);
}

void Form1::showTabFont(int tab) { lblFont[tab]->setFont(shownFont(Subtitles.tab(tab).style.Font, lblFont[tab]->font())); }

void Form1::showListFont(int tab) {
  const FontDescription& stored = Subtitles.tab(tab).style.ListFont;
  // Either list starts from its own font, so a record without a size leaves both at the sizes they
  // have.
  for (QTreeWidget* list : {ListView1[tab], ListView2[tab]}) list->setFont(shownFont(stored, list->font()));
}

void Form1::showRows(int tab) {
  fillList(ListView1[tab], Subtitles.tab(tab).rows);
  showOutsideRows(tab);
}

void Form1::showOutsideRows(int tab) {
  // The outside rows are made anew by every safe-area check; the rows chosen in the list stay
  // chosen while they are still outside, so a style change keeps the line the preview shows.
  QTreeWidget* list = ListView2[tab];
  const auto numberOf = [](const QTreeWidgetItem* item) { return item ? item->data(0, kRowNumberRole).toInt() : -1; };
  QSet<int> chosen;
  // Numbers are collected instead of items, because fillList deletes the items. If rows 4 and 7
  // were chosen and the new rows are 7 and 12, row 7 is chosen again and 4 drops out.
  for (const QTreeWidgetItem* item : list->selectedItems()) chosen.insert(numberOf(item));
  const int current = numberOf(list->currentItem());
  fillList(list, Subtitles.tab(tab).outside);
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = list->topLevelItem(i);
    // NoUpdate moves the current item without touching the selection, which the next line restores
    // by itself.
    if (numberOf(item) == current) list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    if (chosen.contains(numberOf(item))) item->setSelected(true);
  }
}


// --- the style controls store into the active tab -------------------------------------------

void Form1::Combo1_Click() {
  if (marked(Combo1) || Combo1->currentIndex() < 0) return;
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
  const std::int32_t width = clampToInt32(roundHalfEven(readNumber(Combo1->currentText())));
  Subtitles.OutlineWidth(Subtitles.CurIdx) = width;
  for (int i = 0; i < Combo1->count() && i < static_cast<int>(mnuOutlineWidthValue.size()); ++i) {
    // An entry's position in the menu is its width: 3 marks the fourth entry, and a width beyond
    // the last entry clears all marks.
    mnuOutlineWidthValue[i]->setChecked(i == width);
  }
  if (QAction* out = toolbarButton(Toolbar1, QStringLiteral("out%1").arg(width))) out->setChecked(true);
  RefreshSelectedLine();
}

// Index is both the menu position and the width to store.
void Form1::mnuOutlineWidthValue_Click(int Index) {
  for (int i = 0; i < Combo1->count() && i < static_cast<int>(mnuOutlineWidthValue.size()); ++i) {
    mnuOutlineWidthValue[i]->setChecked(i == Index);
  }
  Subtitles.OutlineWidth(Subtitles.CurIdx) = Index;
  for (int entry = 0; entry < Combo1->count(); ++entry) {
    if (readNumber(Combo1->itemText(entry)) == Index) {
      // Blocked so that selecting the entry does not run Combo1_Click; the call at the end runs it
      // once, whether or not the entry changed.
      const QSignalBlocker quiet(Combo1);
      Combo1->setCurrentIndex(entry);
      break;
    }
  }
  Combo1_Click();
}

void Form1::Combo2_Click() {
  if (marked(Combo2) || Combo2->currentIndex() < 0) return;
  Subtitles.Language(Subtitles.CurIdx) = Combo2->currentText();
}

void Form1::cmbType_Click() {
  if (marked(cmbType) || cmbType->currentIndex() < 0) return;
  Subtitles.SubType(Subtitles.CurIdx) = cmbType->currentIndex() + 1;
}

void Form1::txtShadowBevel_Change() {
  Subtitles.ShadowBevel(Subtitles.CurIdx) = readInt32(txtShadowBevel->text());
  RefreshSelectedLine();
}

// Values other than 0 and 1 count as right, and the handler then stores 2, so a stray 7 in the
// record is normalised by being shown.
void Form1::pressAlignment(std::int32_t alignment) {
  if (alignment == 0) {
    optLeft->setChecked(true);
    optLeft_Click();
  } else if (alignment == 1) {
    optCenter->setChecked(true);
    optCenter_Click();
  } else {
    optRight->setChecked(true);
    optRight_Click();
  }
}

void Form1::optLeft_Click() {
  Subtitles.InAlign(Subtitles.CurIdx) = 0;
  RefreshSelectedLine();
  CheckForOwnAlignment();
}

void Form1::optCenter_Click() {
  Subtitles.InAlign(Subtitles.CurIdx) = 1;
  RefreshSelectedLine();
  CheckForOwnAlignment();
}

void Form1::optRight_Click() {
  Subtitles.InAlign(Subtitles.CurIdx) = 2;
  RefreshSelectedLine();
  CheckForOwnAlignment();
}

void Form1::chkRightToLeft_Click() {
  Subtitles.UseRightToLeftLang[Subtitles.CurIdx] = chkRightToLeft->isChecked();
  RefreshSelectedLine();
}

void Form1::mnuFitFont_Click() {
  mnuFitFont->setChecked(!mnuFitFont->isChecked());
  Subtitles.FitFont(Subtitles.CurIdx) = mnuFitFont->isChecked();
  toolbarButton(Toolbar2, "FitFont")->setChecked(Subtitles.FitFont(Subtitles.CurIdx));
  RefreshSelectedLine();
  // The count's colour depends on the menu mark too, so it is worked out again although the text
  // is the same.
  lblStatus2_Change();
}

// --- status line -----------------------------------------------------------------------------

void Form1::postStatus(const QString& text) {
  lblUpdate->setText(text);
  lblUpdate_Change();
}

void Form1::lblUpdate_Change() {
  lblStatus->setText(lblUpdate->text());
  // Starting a running timer begins its interval anew, so a message that replaces another gets its
  // full time.
  Timer1->start();
}

void Form1::Timer1_Timer() {
  lblUpdate->setText(QString());
  lblUpdate_Change();
  lblStatus->setText(QString());
  // Must come last: lblUpdate_Change above has started the timer again, and without this stop it
  // would keep firing on an empty status.
  Timer1->stop();
}

void Form1::lblStatus2_Change() {
  const OleColor face = TranslateColor(kSystemColorFlag | 15);
  const OleColor color = outsideCountColor(lblStatus2->text(), mnuFitFont->isChecked(), face);
  setShownColor(lblStatus2, QPalette::Window, color);
}

void Form1::Info1_LostFocus() {
  Info1->hide();
  toolbarButton(Toolbar2, "AviInfo")->setChecked(false);
}

// --- commands ----------------------------------------------------------------------------------

void Form1::Toolbar2_ButtonClick(QAction* Button) {
  const QString key = Button->property("key").toString();
  if (key == QLatin1String("OnlyOut")) {
    ShowEditOnly(Button->isChecked());
  } else if (key == QLatin1String("FitFont")) {
    // The button has already changed; the menu's mark decides, and the button follows it.
    mnuFitFont_Click();
  } else if (key == QLatin1String("AviInfo")) {
    Info1->setVisible(Button->isChecked());
    if (Info1->isVisible()) {
      Info1->raise();
      // The panel closes itself in Info1_LostFocus, so it needs the focus first in order to lose
      // it.
      Info1->setFocus();
    }
  } else if (key == QLatin1String("OpenSrt")) {
    mnuOpenSrt_Click();
  } else if (key == QLatin1String("OpenAvi")) {
    mnuOpenAvi_Click();
  } else if (key == QLatin1String("CreateDivX")) {
    mnuMakeDivX_Click();
  } else if (key == QLatin1String("Options")) {
    mnuOptions_Click();
  }
}

void Form1::Toolbar1_ButtonClick(QAction* Button) {
  const QString key = Button->property("key").toString();
  for (int i = 0; i < 5; ++i) {
    if (key == QStringLiteral("out%1").arg(i)) {
      const QSignalBlocker quiet(Combo1);
      // The digit in the key is the combo entry: "out3" selects entry 3. With the signal blocked,
      // the direct call stores the width once, even if that entry was already selected.
      Combo1->setCurrentIndex(i);
      Combo1_Click();
      return;
    }
  }
  if (key == QLatin1String("color")) {
    mnuForeColor_Click();
  } else if (key == QLatin1String("font")) {
    mnuFont_Click();
  } else if (key == QLatin1String("outcolor")) {
    mnuOutlineColor_Click();
  } else if (key == QLatin1String("shadowcolor")) {
    mnuShadowColor_Click();
  }
}

}  // namespace kestrava
