// The line menu's two dialogs, "Select subtitles that have" (frmSelectSubs) and "Pos and
// alignment for selected subtitles" (Form3), in list mode and in batch mode.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <functional>

#include "common/DialogConvention.h"
#include "WidgetChecks.h"
#include "Form1Fixture.h"
#include "documents/BatchCommands.h"
#include "documents/LineTag.h"
#include "lang/LangDoc.h"
#include "mainwindow/SubtitleBitmaps.h"
#include "mainwindow/widgets/Form3.h"
#include "mainwindow/widgets/frmSelectSubs.h"

namespace kestrava {
namespace {

// Rows for every rule: line counts, starts with and without tags, dashes and question marks on
// one or every line.
const QByteArray kRows =
    "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello there\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,000\r\nhe said\r\nno\r\n\r\n"
    "3\r\n00:00:05,000 --> 00:00:06,000\r\n<i>He</i> left\r\n\r\n"
    "4\r\n00:00:07,000 --> 00:00:08,000\r\n- Yes?\r\n- No?\r\n\r\n"
    "5\r\n00:00:09,000 --> 00:00:10,000\r\n- Maybe\r\nsure?\r\n\r\n"
    "6\r\n00:00:11,000 --> 00:00:12,000\r\nWho?\r\n\r\n"
    "7\r\n00:00:13,000 --> 00:00:14,000\r\nOne\r\nTwo\r\nThree\r\n";

class SelectionDialogs : public test::Form1Fixture {
 protected:
  Form1& startWithRows() {
    putSetting("ShowWelcome", "0");
    Form1& f = start();
    ProgramOptions.LoadAviAuto = false;
    EXPECT_TRUE(f.LoadFileToList(folder.write("film.srt", kRows), true));
    EXPECT_EQ(Subtitles.tab(0).rows.size(), 7u);
    return f;
  }
  QTreeWidget* list() { return form->ListView1[0]; }
  std::vector<int> selected() {
    std::vector<int> rows;
    for (int r = 0; r < list()->topLevelItemCount(); ++r) {
      if (list()->topLevelItem(r)->isSelected()) rows.push_back(r);
    }
    return rows;
  }
  void selectAll() {
    for (int r = 0; r < list()->topLevelItemCount(); ++r) list()->topLevelItem(r)->setSelected(true);
  }
  void setCurrent(int row) {
    list()->setCurrentItem(row < 0 ? nullptr : list()->topLevelItem(row), 0, QItemSelectionModel::NoUpdate);
  }
  QString& tag(int row) { return Subtitles.tab(0).rows[static_cast<std::size_t>(row)].tag; }
  QStringList messageTexts() const {
    return dialogs.messageTexts();
  }
  // What a click on the current row draws now.
  QImage freshRender() {
    form->ListView1_ItemClick(0, list()->currentItem());
    return SubDib.image();
  }
};

// The choices of the selection dialog: the line-count item, then for start and end the list's
// item (0 "<anything>", 1 "These chars", 2 "All lines with these chars") and the typed text.
struct Choice {
  int lines = 0;
  int start = 0;
  const char* startText = "";
  int end = 0;
  const char* endText = "";
};

void choose(frmSelectSubs& dialog, const Choice& c) {
  dialog.cmbNumOfLines->setCurrentIndex(c.lines);
  dialog.cmbStart->setCurrentIndex(c.start);
  dialog.Text1->setText(QString::fromUtf8(c.startText));
  dialog.cmbEnd->setCurrentIndex(c.end);
  dialog.Text2->setText(QString::fromUtf8(c.endText));
}

TEST_F(SelectionDialogs, SelectionDialogOpensWithNothingChosen) {
  Form1& f = startWithRows();
  frmSelectSubs dialog(&f, false);
  EXPECT_EQ(dialog.windowTitle(), "Select subtitles that have");
  EXPECT_EQ(dialog.parentWidget(), &f);
  EXPECT_FALSE(dialog.ForBatch);
  const auto items = [](const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    return texts;
  };
  EXPECT_EQ(items(dialog.cmbNumOfLines), QStringList({"<any number>", "1", "2", "3"}));
  for (const QComboBox* list : {dialog.cmbStart, dialog.cmbEnd}) {
    EXPECT_EQ(items(list), QStringList({"<anything>", "These chars", "All lines with these chars"}));
    EXPECT_EQ(list->currentIndex(), 0);
  }
  EXPECT_EQ(dialog.cmbNumOfLines->currentIndex(), 0);
  EXPECT_TRUE(dialog.OKButton->isDefault());
  // The text boxes show while their list asks for characters; a hidden box keeps its text.
  EXPECT_TRUE(dialog.Text1->isHidden());
  EXPECT_TRUE(dialog.Text2->isHidden());
  dialog.cmbStart->setCurrentIndex(2);
  EXPECT_FALSE(dialog.Text1->isHidden());
  dialog.Text1->setText("kept");
  dialog.cmbStart->setCurrentIndex(0);
  EXPECT_TRUE(dialog.Text1->isHidden());
  EXPECT_EQ(dialog.Text1->text(), "kept");
  dialog.cmbEnd->setCurrentIndex(1);
  EXPECT_FALSE(dialog.Text2->isHidden());
}

// In list mode OK selects the matching rows at once, deselects the others, and says how many.
TEST_F(SelectionDialogs, SelectionDialogSelectsTheMatchingRows) {
  startWithRows();
  const struct {
    const char* name;
    Choice choice;
    std::vector<int> rows;
  } cases[] = {
      {"two lines", {2, 0, "", 0, ""}, {1, 3, 4}},
      // The row is lower-cased; a tag counts as characters.
      {"starts with he", {0, 1, "he", 0, ""}, {0, 1}},
      {"typed in capitals", {0, 1, "HE", 0, ""}, {0, 1}},
      {"first line starts with a dash", {0, 1, "-", 0, ""}, {3, 4}},
      {"every line starts with a dash", {0, 2, "-", 0, ""}, {3}},
      {"ends with a question mark", {0, 0, "", 1, "?"}, {3, 4, 5}},
      {"every line ends with one", {0, 0, "", 2, "?"}, {3, 5}},
      {"two lines starting with a dash", {2, 1, "-", 0, ""}, {3, 4}},
      {"three lines", {3, 0, "", 0, ""}, {6}},
      // No characters to start with is no start rule: the line count alone chooses.
      {"two lines, no characters typed", {2, 1, "", 0, ""}, {1, 3, 4}},
      {"nothing matches", {0, 1, "zzz", 0, ""}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    selectAll();
    dialogs.messages.clear();
    frmSelectSubs dialog(form.get(), false);
    choose(dialog, c.choice);
    dialog.OKButton->click();
    EXPECT_EQ(selected(), c.rows);
    EXPECT_EQ(messageTexts(), QStringList{QString::number(c.rows.size()) + " subtitles selected"});
    EXPECT_TRUE(DialogOK);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
}

// OK with nothing to select by stays open with "Please set something". "These chars" with no
// characters is nothing: it used to select every row while the command it wrote deselected
// every row.
TEST_F(SelectionDialogs, SelectionDialogAsksForSomethingToSelectBy) {
  startWithRows();
  for (const Choice& nothing : {Choice{0, 0, "", 0, ""}, Choice{0, 1, "", 0, ""}, Choice{0, 2, "", 1, ""},
                                Choice{0, 0, "typed, then hidden", 0, "too"}}) {
    for (bool batch : {false, true}) {
      SCOPED_TRACE(std::string(nothing.startText) + (batch ? " batch" : " list"));
      selectAll();
      BatchCommand = "earlier";
      dialogs.messages.clear();
      frmSelectSubs dialog(form.get(), batch);
      choose(dialog, nothing);
      dialog.show();
      dialog.OKButton->click();
      EXPECT_EQ(messageTexts(), QStringList{"Please set something"});
      EXPECT_EQ(dialogs.messages.at(0).title, "Kestrava");
      EXPECT_FALSE(DialogOK);
      EXPECT_TRUE(dialog.isVisible()) << "still open";
      EXPECT_EQ(selected().size(), 7u);
      EXPECT_EQ(BatchCommand, "earlier");
    }
  }
}

// In batch mode OK leaves the command line and touches no row; the line reads back as the
// dialog's choice.
TEST_F(SelectionDialogs, SelectionDialogInBatchModeWritesTheCommand) {
  startWithRows();
  const struct {
    const char* name;
    Choice choice;
    const char* command;
  } cases[] = {
      {"two lines", {2, 0, "", 0, ""}, "Select 2, \"\", \"\""},
      {"start lower-cased", {1, 1, "Hi", 0, ""}, "Select 1, \"hi\", \"\""},
      {"end reversed and lower-cased", {0, 0, "", 1, "ABC"}, "Select , \"\", \"cba\""},
      {"every line", {0, 2, "-", 2, "?"}, "Select , \"-\"A, \"?\"A"},
      {"comma and quotes", {0, 1, "say \"hi\", ok", 0, ""}, "Select , \"say \"\"hi\"\", ok\", \"\""},
      {"two lines, no characters typed", {2, 1, "", 0, ""}, "Select 2, \"\", \"\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    list()->clearSelection();
    list()->topLevelItem(6)->setSelected(true);
    frmSelectSubs dialog(form.get(), true);
    choose(dialog, c.choice);
    dialog.OKButton->click();
    EXPECT_TRUE(DialogOK);
    EXPECT_EQ(BatchCommand, QString::fromUtf8(c.command));
    const BatchLine read = readBatchLine(BatchCommand);
    ASSERT_TRUE(std::holds_alternative<SelectCriteria>(read));
    EXPECT_EQ(std::get<SelectCriteria>(read), dialog.criteria());
    EXPECT_EQ(selected(), std::vector<int>{6});
    EXPECT_FALSE(dialog.ForBatch);
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

// However the dialog closes, it is in list mode afterwards, and only OK confirms: a Cancel
// after an earlier confirmed dialog leaves DialogOK cleared, so the editor adds nothing.
TEST_F(SelectionDialogs, BothDialogsLeaveBatchModeHoweverTheyClose) {
  startWithRows();
  setCurrent(1);
  const struct {
    const char* name;
    std::function<void(QDialog&)> close;
    bool confirmed;
  } ways[] = {
      {"OK", [](QDialog& d) {
         if (auto* s = qobject_cast<frmSelectSubs*>(&d)) s->OKButton->click();
         if (auto* p = qobject_cast<Form3*>(&d)) p->Command2->click();
       }, true},
      {"Cancel", [](QDialog& d) {
         if (auto* s = qobject_cast<frmSelectSubs*>(&d)) s->CancelButton->click();
         if (auto* p = qobject_cast<Form3*>(&d)) p->Command1->click();
       }, false},
      {"Esc", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, false},
      {"close box", [](QDialog& d) { d.close(); }, false},
  };
  for (const auto& way : ways) {
    for (bool position : {false, true}) {
      SCOPED_TRACE(std::string(way.name) + (position ? " Form3" : " frmSelectSubs"));
      DialogOK = true;
      std::unique_ptr<QDialog> dialog;
      if (position) {
        auto made = std::make_unique<Form3>(form.get(), true);
        EXPECT_TRUE(made->ForBatch);
        dialog = std::move(made);
      } else {
        auto made = std::make_unique<frmSelectSubs>(form.get(), true);
        EXPECT_TRUE(made->ForBatch);
        made->cmbNumOfLines->setCurrentIndex(1);
        dialog = std::move(made);
      }
      EXPECT_FALSE(DialogOK) << "cleared when it opens";
      dialog->show();
      way.close(*dialog);
      EXPECT_FALSE(dialog->isVisible());
      EXPECT_EQ(DialogOK, way.confirmed);
      const bool forBatch = position ? static_cast<Form3&>(*dialog).ForBatch
                                     : static_cast<frmSelectSubs&>(*dialog).ForBatch;
      EXPECT_FALSE(forBatch);
    }
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

// "Select subtitles..." opens the dialog over the main window in list mode, also after the
// batch editor used it, and then shows the list's selected count; after a Cancel, the count
// that was selected before.
TEST_F(SelectionDialogs, SelectSubtitlesShowsTheSelectedCountAfterwards) {
  Form1& f = startWithRows();
  frmSelectSubs earlier(&f, true);
  earlier.cmbNumOfLines->setCurrentIndex(1);
  earlier.OKButton->click();
  ASSERT_EQ(BatchCommand, "Select 1, \"\", \"\"");

  bool confirm = true;
  setModalRunner([&](QDialog& dialog) {
    auto& select = dynamic_cast<frmSelectSubs&>(dialog);
    EXPECT_EQ(select.parentWidget(), &f);
    EXPECT_FALSE(select.ForBatch);
    select.cmbEnd->setCurrentIndex(1);
    select.Text2->setText("?");
    if (confirm) {
      select.OKButton->click();
    } else {
      select.CancelButton->click();
    }
    return select.result();
  });
  test::Form1Fixture::selectRows(list(), {0, 1});
  f.mnuSelectSub_Click();
  EXPECT_EQ(selected(), std::vector<int>({3, 4, 5}));
  EXPECT_EQ(f.lblStatus3->text(), "3 subtitle(s) selected");
  EXPECT_EQ(messageTexts(), QStringList{"3 subtitles selected"});

  confirm = false;
  test::Form1Fixture::selectRows(list(), {0, 1, 2, 6});
  f.lblStatus3->clear();
  f.mnuSelectSub_Click();
  EXPECT_EQ(selected(), std::vector<int>({0, 1, 2, 6}));
  EXPECT_EQ(f.lblStatus3->text(), "4 subtitle(s) selected");
}

// The position dialog opens on the current row's own place and alignment and tries it at once;
// every change is tried on the row, which the main window draws anew; Cancel, Esc and the close
// box put the row's tag back exactly.
TEST_F(SelectionDialogs, PositionDialogTriesOnTheCurrentRowAndCancelUndoesIt) {
  Form1& f = startWithRows();
  f.Slider1->setMaximum(300);
  f.Slider1->setValue(40);
  const struct {
    const char* name;
    std::function<void(Form3&)> close;
  } ways[] = {
      {"Cancel", [](Form3& d) { d.Command1->click(); }},
      {"Esc", [](Form3& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
      {"close box", [](Form3& d) { d.close(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    Subtitles.tab(0).setTag(1, "18|55l");
    setCurrent(1);
    const QImage asTagged = freshRender();
    setCurrent(3);  // another row is drawn
    const QImage other = SubDib.image();
    {
      // The row becomes the current one without being drawn: the dialog draws it.
      const QSignalBlocker quiet(list());
      setCurrent(1);
    }
    Form3 dialog(&f, false);
    EXPECT_EQ(dialog.windowTitle(), "Pos and alignment for selected subtitles");
    EXPECT_EQ(dialog.mSavedTag, "18|55l");
    EXPECT_TRUE(dialog.Option1->isChecked());
    EXPECT_EQ(dialog.Slider1->value(), 55);
    EXPECT_EQ(dialog.Slider1->maximum(), 300);
    EXPECT_EQ(dialog.lblPos->text(), "55");
    EXPECT_TRUE(dialog.chkIn->isChecked());
    EXPECT_TRUE(dialog.chkVer->isChecked());
    EXPECT_TRUE(dialog.Command2->isDefault());
    EXPECT_EQ(tag(1), "18|55l");
    EXPECT_EQ(SubDib.image(), asTagged) << "the row is drawn at its place, left";
    EXPECT_NE(SubDib.image(), other);

    dialog.show();
    dialog.Slider1->setValue(30);
    EXPECT_EQ(dialog.lblPos->text(), "30");
    EXPECT_EQ(tag(1), "18|30l");
    dialog.Option2->click();
    EXPECT_EQ(tag(1), "18|30c");
    EXPECT_EQ(SubDib.image(), freshRender());
    EXPECT_NE(SubDib.image(), asTagged) << "the trial is drawn";
    way.close(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(tag(1), "18|55l");
    EXPECT_FALSE(DialogOK);
  }
  // A row at its own place 0: the slider stands there already, and the trial is still what OK
  // would write, the place included.
  Subtitles.tab(0).setTag(1, "18|");
  Form3 atZero(&f, false);
  EXPECT_EQ(atZero.Slider1->value(), 0);
  EXPECT_TRUE(atZero.chkVer->isChecked());
  EXPECT_EQ(tag(1), "18|00c");
  atZero.Command1->click();
  EXPECT_EQ(tag(1), "18|");
  EXPECT_TRUE(dialogs.messages.empty());
}

// OK writes every selected row from its own tag: its size kept, its old place and letter gone.
TEST_F(SelectionDialogs, PositionDialogWritesEverySelectedRow) {
  Form1& f = startWithRows();
  f.Slider1->setMaximum(300);
  Subtitles.tab(0).setTag(0, "20");
  Subtitles.tab(0).setTag(2, "18|120c");
  Subtitles.tab(0).setTag(6, "|7l");
  test::Form1Fixture::selectRows(list(), {2, 0, 1});
  Form3 dialog(&f, false);
  EXPECT_TRUE(dialog.Option2->isChecked());
  EXPECT_EQ(dialog.Slider1->value(), 120);
  // "Inside Alignment" only, and Right.
  dialog.Option3->click();
  dialog.chkVer->setChecked(false);
  EXPECT_EQ(tag(2), "18|120r") << "the trial keeps the place until OK";
  dialog.Command2->click();
  EXPECT_TRUE(DialogOK);
  EXPECT_EQ(tag(0), "20|r");
  EXPECT_EQ(tag(1), "|r");
  EXPECT_EQ(tag(2), "18|r");
  EXPECT_EQ(tag(6), "|7l") << "not selected";
  EXPECT_TRUE(dialogs.messages.empty());

  // Both, at a small place: written with two digits, so it reads back as a place.
  Form3 again(&f, false);
  again.Slider1->setValue(5);
  again.Option1->click();
  again.Command2->click();
  for (int r : {0, 1, 2}) EXPECT_EQ(readLineTag(tag(r)).ownPosition, 5.0) << r;
  EXPECT_EQ(tag(0), "20|05l");
}

// A row above the main slider's range (a script put it there): the dialog's slider reaches it,
// so OK does not write the clamped place to every selected row.
TEST_F(SelectionDialogs, PositionDialogReachesARowAboveTheMainRange) {
  Form1& f = startWithRows();
  f.Slider1->setMaximum(200);
  Subtitles.tab(0).setTag(1, "|300c");
  test::Form1Fixture::selectRows(list(), {1, 3, 4});
  Form3 dialog(&f, false);
  EXPECT_EQ(dialog.Slider1->maximum(), 300);
  EXPECT_EQ(dialog.Slider1->value(), 300);
  EXPECT_EQ(dialog.lblPos->text(), "300");
  dialog.Command2->click();
  for (int r : {1, 3, 4}) EXPECT_EQ(tag(r), "|300c") << r;
  // A row within the range leaves the main window's range as it is.
  Subtitles.tab(0).setTag(1, "|150");
  Form3 within(&f, false);
  EXPECT_EQ(within.Slider1->maximum(), 200);
  EXPECT_EQ(within.Slider1->value(), 150);
}

// Without a current row nothing is tried and nothing is chosen; OK asks for something to
// update, and "Inside Alignment" checked by hand with no option writes "r".
TEST_F(SelectionDialogs, PositionDialogWithoutACurrentRow) {
  Form1& f = startWithRows();
  f.Slider1->setMaximum(300);
  test::Form1Fixture::selectRows(list(), {0, 5});
  setCurrent(-1);
  Form3 dialog(&f, false);
  dialog.show();
  for (QRadioButton* option : {dialog.Option1, dialog.Option2, dialog.Option3}) EXPECT_FALSE(option->isChecked());
  EXPECT_EQ(dialog.Slider1->value(), 0);
  EXPECT_EQ(dialog.lblPos->text(), "0");
  EXPECT_FALSE(dialog.chkIn->isChecked());
  EXPECT_FALSE(dialog.chkVer->isChecked());
  dialog.Command2->click();
  EXPECT_EQ(messageTexts(), QStringList{"Select something to update"});
  EXPECT_FALSE(DialogOK);
  EXPECT_TRUE(dialog.isVisible()) << "still open";
  dialog.chkIn->setChecked(true);
  dialog.Command2->click();
  EXPECT_TRUE(DialogOK);
  EXPECT_EQ(tag(0), "|r");
  EXPECT_EQ(tag(5), "|r");
  EXPECT_EQ(tag(1), "");
}

// In batch mode the dialog starts from the current row as well, but touches no row.
TEST_F(SelectionDialogs, PositionDialogInBatchModeWritesTheCommand) {
  Form1& f = startWithRows();
  f.Slider1->setMaximum(300);
  Subtitles.tab(0).setTag(1, "18|55l");
  test::Form1Fixture::selectRows(list(), {1, 2});
  const struct {
    const char* name;
    bool inside, vertical;
    QRadioButton* Form3::*option;
    const char* command;
  } cases[] = {
      {"both, centre", true, true, &Form3::Option2, "PosAlignment 35, c"},
      {"alignment only", true, false, &Form3::Option1, "PosAlignment , l"},
      {"position only", false, true, &Form3::Option3, "PosAlignment 35, "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Form3 dialog(&f, true);
    EXPECT_TRUE(dialog.mSavedTag.isEmpty());
    EXPECT_TRUE(dialog.Option1->isChecked());
    EXPECT_EQ(dialog.Slider1->value(), 55);
    dialog.Slider1->setValue(35);
    (dialog.*c.option)->click();
    dialog.chkIn->setChecked(c.inside);
    dialog.chkVer->setChecked(c.vertical);
    dialog.Command2->click();
    EXPECT_TRUE(DialogOK);
    EXPECT_EQ(BatchCommand, c.command);
    EXPECT_TRUE(std::holds_alternative<PosAlignmentCommand>(readBatchLine(BatchCommand)));
    EXPECT_EQ(tag(1), "18|55l");
    EXPECT_EQ(tag(2), "");
    EXPECT_FALSE(dialog.ForBatch);
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

// "Set pos and alignment..." opens the dialog over the main window in list mode and draws the
// current row anew when it has closed: after a Cancel, as it was before the trial.
TEST_F(SelectionDialogs, SetPosAndAlignmentRedrawsTheRowAfterwards) {
  Form1& f = startWithRows();
  f.Slider1->setMaximum(300);
  test::Form1Fixture::selectRows(list(), {1, 3});
  const QImage centred = freshRender();
  Form3 earlier(&f, true);
  earlier.Command1->click();

  bool confirm = false;
  setModalRunner([&](QDialog& dialog) {
    auto& place = dynamic_cast<Form3&>(dialog);
    EXPECT_EQ(place.parentWidget(), &f);
    EXPECT_FALSE(place.ForBatch);
    place.Option1->click();
    EXPECT_NE(SubDib.image(), centred) << "the trial is drawn";
    if (confirm) {
      place.Command2->click();
    } else {
      place.Command1->click();
    }
    return place.result();
  });
  f.mnuSetPosAlign_Click();
  EXPECT_EQ(tag(1), "");
  EXPECT_EQ(SubDib.image(), centred);

  confirm = true;
  f.mnuSetPosAlign_Click();
  const QString tabPlace = QString("|%1l").arg(f.Slider1->value());
  EXPECT_EQ(tag(1), tabPlace);
  EXPECT_EQ(tag(3), tabPlace);
  const QImage left = SubDib.image();
  EXPECT_NE(left, centred);
  EXPECT_EQ(freshRender(), left);
}

// German texts, each longer than the English one.
QByteArray germanDialogs() {
  return QString(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Kestrava>\n"
             "<frmSelectSubs_Design frmSelectSubs=\"Untertitel auswählen, die Folgendes haben\" "
             "Label1=\"Anzahl der Textzeilen\" Label2=\"Beginnt mit den Zeichen\" Label3=\"Endet mit den Zeichen\" "
             "OKButton=\"Übernehmen\" CancelButton=\"Abbrechen\"/>\n"
             "<Form3_Design Form3=\"Position und Ausrichtung der ausgewählten Untertitel\" "
             "chkIn=\"Ausrichtung innerhalb der Untertitelzeilen\" "
             "chkIn_ToolTipText=\"Ankreuzen, um die Ausrichtung der ausgewählten Untertitel festzulegen\" "
             "Option1=\"Linksbündig\" Option2=\"Zentriert\" Option3=\"Rechtsbündig\" "
             "chkVer=\"Senkrechte Position über dem unteren Bildrand\" Command2=\"Übernehmen\" "
             "Command1=\"Abbrechen\"/>\n</Kestrava>\n")
      .toUtf8();
}

// Both dialogs as the user sees them, in English and in a longer translation: every text whole.
TEST_F(SelectionDialogs, ScreenshotsOfBothDialogsShowEveryTextWhole) {
  Form1& f = startWithRows();
  f.Slider1->setMaximum(300);
  Subtitles.tab(0).setTag(1, "|120l");
  test::Form1Fixture::selectRows(list(), {1, 3});
  for (const char* language : {"english", "german"}) {
    SCOPED_TRACE(language);
    if (QByteArray(language) == "german") {
      ASSERT_TRUE(LangDoc().loadBytes(germanDialogs()));
    }
    frmSelectSubs select(&f, false);
    Form3 place(&f, false);
    if (QByteArray(language) == "german") {
      ASSERT_EQ(select.Label2->text(), "Beginnt mit den Zeichen");
      ASSERT_EQ(place.Option3->text(), "Rechtsbündig");
    }
    select.cmbStart->setCurrentIndex(2);
    select.Text1->setText("- ");
    select.cmbEnd->setCurrentIndex(1);
    select.Text2->setText("?");
    for (QDialog* dialog : {static_cast<QDialog*>(&select), static_cast<QDialog*>(&place)}) {
      SCOPED_TRACE(dialog->objectName().toStdString());
      dialog->show();
      QCoreApplication::processEvents();
      test::expectTextsWhole(dialog);
      for (QComboBox* list : dialog->findChildren<QComboBox*>()) {
        EXPECT_GE(list->width(), list->sizeHint().width()) << list->objectName().toStdString();
      }
      const QString path =
          QDir(test::testOutputDir()).filePath(dialog->objectName() + "-" + QString(language) + ".png");
      EXPECT_TRUE(dialog->grab().save(path)) << path.toStdString();
      dialog->hide();
    }
    place.Command1->click();
  }
  EXPECT_EQ(tag(1), "|120l");
}

}  // namespace
}  // namespace kestrava
