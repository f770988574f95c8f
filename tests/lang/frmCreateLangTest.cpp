/*
 * Drives the language editor window through its widgets and compares them with the state held by
 * editor(). Tree1 shows the original, Tree2 the new file, and the text boxes between them the
 * chosen entry in both. Most tests open the English original with a small German file, choose an
 * entry by call, key or mouse, and then look at texts, focus, questions and the saved file.
 * Questions go to the scripted ui, which records them and replies from its answers, so a test sets
 * these before the action that asks.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QScrollBar>
#include <QTreeWidget>

#include "LangTestSupport.h"
#include "TestSupport.h"
#include "lang/widgets/frmCreateLang.h"
#include "platform/UiService.h"

namespace kestrava {
namespace {

using test::languageXml;

const QString kEnglish = QStringLiteral("English.Kestrava.exe.xml");
const QString kGerman = QStringLiteral("German.Kestrava.exe.xml");

QByteArray germanFile(bool longTexts) {
  const char* welcome =
      longTexts ? "Nachdem Sie Ihre .srt- oder .idx-Datei geladen haben (Menü Datei - Srt/Idx "
                  "öffnen), klicken Sie zuerst auf den Reiter <New>, wenn Sie eine weitere "
                  "Untertiteldatei laden möchten, damit das Programm weiß, dass Sie noch einen "
                  "Untertitel verwenden wollen. Danach wählen Sie die Datei wie gewohnt aus."
                : "Laden Sie Ihre Datei.";
  return languageXml({{"Private", "Creator", "Hans"},
                      {"Private", "ProgramVersion", "3.4.0"},
                      {"Form1_Design", "mnuFile", "Datei"},
                      {"Form1_Design", "mnuOpenSrt", "<New> Srt/Idx öffnen..."},
                      {"frmWelcome_Design", "Label4", welcome},
                      // A window the program does not have (any more): no section of the original.
                      {"frmGone_Design", "frmGone", "Ein altes Fenster"}});
}

class frmCreateLangTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The original is the shipped file, so the English texts expected below, such as "Open
    // srt/idx...", change with it.
    folder.write(kEnglish, test::readBytes(QStringLiteral(KESTRAVA_LANG_SOURCE_DIR "/") + kEnglish));
    folder.write(kGerman, germanFile(false));
  }
  // The editor with the English original and the German file open, its first entry chosen.
  std::unique_ptr<frmCreateLang> openBoth() {
    auto window = std::make_unique<frmCreateLang>(QStringLiteral("3.5.0"));
    window->show();
    // Only the new file has to be chosen, and it must be in the folder by now for findText to find
    // it.
    window->Combo2_Click(window->Combo2->findText(kGerman));
    return window;
  }
  QTreeWidgetItem* originalItem(frmCreateLang& w, const char* section, const char* key) {
    return viewItem(w.Tree1, w.editor().Tree1, section, key);
  }
  QTreeWidgetItem* newItem(frmCreateLang& w, const char* section, const char* key) {
    return viewItem(w.Tree2, w.editor().Tree2, section, key);
  }
  // Finds the widget item for an entry by position, because the tree model gives numbers and not
  // items. Numbers start at 1 and count a node before its children: the root is 1, its first
  // section 2, that section's first entry 3. This works only while view and model hold the same
  // nodes in the same order; a number that no node reaches gives null.
  static QTreeWidgetItem* viewItem(QTreeWidget* view, const LanguageTree& tree, const char* section,
                                   const char* key) {
    const int number = tree.findItem(section, key);
    QTreeWidgetItem* item = nullptr;
    // Walk the view in its own order: the number is the position in that order.
    int n = 0;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* i) {
      if (++n == number) item = i;
      for (int c = 0; c < i->childCount(); ++c) walk(i->child(c));
    };
    for (int r = 0; r < view->topLevelItemCount(); ++r) walk(view->topLevelItem(r));
    return item;
  }

  // Both are members while each window is a local of its test, so they outlive the window.
  test::TempProgramFolder folder;
  ScriptedUi ui;
};

// Every control of the window lies inside it and shows its whole text; none overlaps another.
void expectReadable(frmCreateLang& w) {
  const QList<QWidget*> controls = {w.Combo1, w.Tree1, w.Label1, w.Text1, w.Command3, w.Label2,
                                    w.Text2, w.Command2, w.chkAutoCreate, w.lblVersion, w.Label3,
                                    w.lblVersionEdit, w.lblCreator, w.txtCreator, w.Command1,
                                    w.Combo2, w.Tree2, w.lblStatus};
  for (QWidget* c : controls) {
    SCOPED_TRACE(c->objectName().toStdString());
    // geometry() is relative to the parent, so this comparison holds only for controls placed
    // directly in the window.
    EXPECT_TRUE(w.rect().contains(c->geometry()));
    if (auto* b = qobject_cast<QAbstractButton*>(c)) {
      EXPECT_GT(c->width(), b->fontMetrics().horizontalAdvance(b->text()));
    }
    if (qobject_cast<QLabel*>(c) || qobject_cast<QCheckBox*>(c)) {
      EXPECT_GE(c->width(), c->sizeHint().width());
    }
    // Trees and text boxes can scroll, so they may be lower than their preferred height; the other
    // controls would be cut off.
    if (!qobject_cast<QAbstractScrollArea*>(c)) {
      EXPECT_GE(c->height(), c->sizeHint().height());
    }
    for (QWidget* other : controls) {
      if (other != c) {
        EXPECT_FALSE(c->geometry().intersects(other->geometry())) << other->objectName().toStdString();
      }
    }
  }
}

TEST_F(frmCreateLangTest, ScreenshotWithTwoFilesOpen) {
  for (const bool longTexts : {false, true}) {
    SCOPED_TRACE(longTexts);
    // Has to be written before openBoth, since the window reads the file when it is chosen there.
    folder.write(kGerman, germanFile(longTexts));
    auto w = openBoth();
    w->Tree1->setCurrentItem(originalItem(*w, "frmWelcome_Design", "Label4"));
    w->Tree1->expandAll();
    w->Tree2->expandAll();
    // Lets the pending layout work finish, as the scroll bar's visibility is settled only then.
    QCoreApplication::processEvents();
    // A text longer than its column scrolls sideways.
    EXPECT_EQ(w->Tree2->horizontalScrollBar()->isVisible(), longTexts);
    EXPECT_EQ(w->Text2->toPlainText(), w->editor().Text2);
    // The width adds up from three columns with gaps of 8: 8 + 263 + 8 = 279, 279 + 263 + 8 = 550,
    // and 550 + 263 + 8 = 821.
    EXPECT_EQ(w->width(), 821);
    // Three columns of 263 pixels at 8, 279 and 550.
    for (QWidget* column : {static_cast<QWidget*>(w->Combo1), static_cast<QWidget*>(w->Text1),
                            static_cast<QWidget*>(w->Combo2)}) {
      EXPECT_EQ(column->width(), 263);
    }
    EXPECT_EQ(w->Combo1->x(), 8);
    EXPECT_EQ(w->Text1->x(), 279);
    EXPECT_EQ(w->Tree2->x(), 550);
    expectReadable(*w);
    // The status line runs along the bottom edge, under the trees.
    EXPECT_EQ(w->lblStatus->geometry(), QRect(0, w->height() - w->lblStatus->height(), w->width(),
                                              w->lblStatus->height()));
    EXPECT_LT(w->Tree1->geometry().bottom(), w->lblStatus->y());
    const QString name = longTexts ? "language-editor-long-texts.png" : "language-editor.png";
    ASSERT_TRUE(w->grab().save(QDir(test::testOutputDir()).filePath(name)));
    EXPECT_TRUE(ui.messages.empty());
  }
}

TEST_F(frmCreateLangTest, TallerWindowLengthensTheTreesAndMovesTheSaveButton) {
  auto w = openBoth();
  // Taken before resizing: the extra 100 pixels of height must go to the trees alone, while the
  // new text box keeps its place and height.
  const QRect text2 = w->Text2->geometry();
  const int treeHeight = w->Tree1->height();
  w->resize(w->width() + 200, w->height() + 100);
  EXPECT_EQ(w->Tree1->height(), treeHeight + 100);
  EXPECT_EQ(w->Tree2->height(), treeHeight + 100);
  EXPECT_EQ(w->Command1->geometry().bottom(), w->Tree1->geometry().bottom());
  EXPECT_EQ(w->Text2->y(), text2.y());
  EXPECT_EQ(w->Text2->height(), text2.height());
  expectReadable(*w);
}

TEST_F(frmCreateLangTest, ChoosingAnOriginalNodeChoosesTheNewOneWithoutItsHandler) {
  auto w = openBoth();
  QSignalSpy newChoices(w->Tree2, &QTreeWidget::currentItemChanged);
  QTreeWidgetItem* item = originalItem(*w, "Form1_Design", "mnuOpenSrt");
  ASSERT_NE(item, nullptr);
  w->Tree1->setCurrentItem(item);
  EXPECT_EQ(w->Tree1->currentItem()->text(0), "mnuOpenSrt = Open srt/idx...");
  // Tree2's current item does change, as the next lines show, yet its signal is not sent. The
  // choice therefore does not run the handler of the second tree and come back to the first.
  EXPECT_EQ(newChoices.count(), 0);
  ASSERT_NE(w->Tree2->currentItem(), nullptr);
  EXPECT_EQ(w->Tree2->currentItem()->text(0), "mnuOpenSrt = <New> Srt/Idx öffnen...");
  // Plain text boxes: "<New>" is no markup.
  EXPECT_EQ(w->Text1->toPlainText(), "Open srt/idx...");
  EXPECT_EQ(w->Text2->toPlainText(), "<New> Srt/Idx öffnen...");
  // The whole new text is selected, so typing replaces it.
  EXPECT_EQ(w->Text2->textCursor().selectedText(), "<New> Srt/Idx öffnen...");
  EXPECT_TRUE(ui.messages.empty());
  // A section only the new file has leads nowhere.
  w->Tree2->setCurrentItem(w->Tree2->topLevelItem(0)->child(2));
  EXPECT_EQ(w->Tree2->currentItem()->text(0), "frmGone_Design");
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Original item not found");
}

TEST_F(frmCreateLangTest, ArrowKeysChooseEachNodeAndStarExpandsAll) {
  auto w = openBoth();
  w->chkAutoCreate->setChecked(true);
  w->Tree1->setFocus();
  w->Tree1->setCurrentItem(w->Tree1->topLevelItem(0));
  // In a Qt tree view this key opens everything below the current item. The Down presses rely on
  // it, since a closed section would be stepped over without visiting its entries.
  QTest::keyClick(w->Tree1, Qt::Key_Asterisk);
  QTreeWidgetItem* first = w->Tree1->topLevelItem(0)->child(0);
  EXPECT_TRUE(first->isExpanded());
  EXPECT_TRUE(w->Tree1->topLevelItem(0)->child(1)->isExpanded());
  QTest::keyClick(w->Tree1, Qt::Key_Down);  // the first section
  QTest::keyClick(w->Tree1, Qt::Key_Down);  // its first entry
  EXPECT_EQ(w->Tree1->currentItem(), first->child(0));
  EXPECT_EQ(w->Text1->toPlainText(), "File");
  EXPECT_EQ(w->Text2->toPlainText(), "Datei");
  QTest::keyClick(w->Tree1, Qt::Key_Down);
  EXPECT_EQ(w->Text1->toPlainText(), "Open avi...");
  // Created without a question, since auto create is checked.
  EXPECT_EQ(w->Text2->toPlainText(), "Open avi...");
  EXPECT_TRUE(ui.messages.empty());
  // Choosing by key must not move the focus as a mouse click does, or the next Down would go to
  // the text box.
  EXPECT_EQ(w->focusWidget(), w->Tree1) << "the keys walk on in the tree";
}

// An entry chosen with the mouse, in either tree, sends the keys to its new text, so that
// typing translates it; a section chosen, or an entry the new file lacks, leaves them in the
// tree.
TEST_F(frmCreateLangTest, ChoosingAnEntryWithTheMouseSendsTheKeysToItsNewText) {
  auto w = openBoth();
  w->activateWindow();
  // A widget has the focus only while its window is active, so the focus checks below would fail
  // without this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  w->Tree1->expandAll();
  w->Tree2->expandAll();
  const auto press = [](QTreeWidget* tree, QTreeWidgetItem* item) {
    // Starts with the focus in the tree, so that the checks after the click show whether the
    // choice moved it or left it there.
    tree->setFocus();
    tree->scrollToItem(item);
    QCoreApplication::processEvents();
    // On the item's text, which starts at its left edge (the row runs on beyond the view).
    const QRect row = tree->visualItemRect(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 8, row.center().y()));
    EXPECT_EQ(tree->currentItem(), item);
  };
  QTreeWidgetItem* mnuFile = originalItem(*w, "Form1_Design", "mnuFile");
  press(w->Tree1, mnuFile->parent());
  EXPECT_TRUE(w->Tree1->hasFocus()) << "a section";
  press(w->Tree1, mnuFile);
  EXPECT_TRUE(w->Text2->hasFocus());
  // Goes to whatever widget has the focus, as real typing would. The old text is selected, so
  // "Dateien" replaces "Datei" instead of being added to it.
  QTest::keyClicks(QApplication::focusWidget(), "Dateien");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(w->editor().m_NewDoc.text(u"Form1_Design", u"mnuFile"), QString("Dateien"));
  press(w->Tree2, newItem(*w, "Form1_Design", "mnuOpenSrt"));
  EXPECT_TRUE(w->Text2->hasFocus()) << "the new file's tree";
  // Return above also walked on to "mnuOpenAvi", which the German file lacks, and so could record
  // a question. Clearing the list makes the count below cover only the next press.
  ui.messages.clear();
  ui.answers = {MsgResult::No};
  press(w->Tree1, originalItem(*w, "Form1_Design", "mnuCloseSrt"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].text.endsWith("not found. Create it?"));
  EXPECT_TRUE(w->Tree1->hasFocus()) << "an entry the new file lacks";
}

// Saving says so in the status line, with the file's name, until the next change.
TEST_F(frmCreateLangTest, SavingSaysSoInTheStatusLine) {
  auto w = openBoth();
  EXPECT_TRUE(w->lblStatus->text().isEmpty());
  w->Tree1->setCurrentItem(originalItem(*w, "Form1_Design", "mnuFile"));
  w->Text2->setPlainText("Dateien");
  // The two buttons work in order: Command2 takes the typed text into the document, and Command1
  // writes the document to disk. The typed text alone is not yet a change to save.
  w->Command2->click();
  w->Command1->click();
  EXPECT_EQ(w->lblStatus->text(), "Language file German.Kestrava.exe.xml saved");
  EXPECT_TRUE(w->lblStatus->isVisible());
  EXPECT_GE(w->lblStatus->width(), w->lblStatus->sizeHint().width());
  ASSERT_TRUE(w->grab().save(QDir(test::testOutputDir()).filePath("language-editor-saved.png")));
  w->Text2->setPlainText("Datei");
  w->Command2->click();
  EXPECT_TRUE(w->editor().m_Dirty);
  EXPECT_TRUE(w->lblStatus->text().isEmpty());
  // Saved through the question on closing, it says so as well.
  ui.answers = {MsgResult::Yes};
  w->close();
  // Asks the editor's own state, because the window has been closed by now.
  EXPECT_EQ(w->editor().lblStatus, "Language file German.Kestrava.exe.xml saved");
  // The one message is the question on closing; saving itself opens no box.
  EXPECT_TRUE(ui.messages.size() == 1u);
}

TEST_F(frmCreateLangTest, EnterInTheNewTextUpdatesAndWalksOnWithoutALineBreak) {
  auto w = openBoth();
  w->Tree1->setCurrentItem(originalItem(*w, "Form1_Design", "mnuFile"));
  w->Text2->setFocus();
  w->Text2->selectAll();
  QTest::keyClicks(w->Text2, "Dateien");
  // Shift with Return would normally put a line break into a plain text box, so this is the harder
  // case for the key handling.
  QTest::keyClick(w->Text2, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(w->editor().m_NewDoc.text(u"Form1_Design", u"mnuFile"), QString("Dateien"));
  EXPECT_EQ(w->Tree1->currentItem(), originalItem(*w, "Form1_Design", "mnuOpenAvi"));
  // The next entry is missing from the new file: asked, and created on Yes.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Value/Node \"mnuOpenAvi = Open avi...\" not found. Create it?");
  EXPECT_EQ(w->Text2->toPlainText(), "Open avi...");
  EXPECT_FALSE(w->Text2->toPlainText().contains('\n'));
}

TEST_F(frmCreateLangTest, VersionLabelsAreRedUnlessTheyNameTheProgramsVersion) {
  auto w = openBoth();
  EXPECT_EQ(w->lblVersion->text(), "3.5.0");
  EXPECT_EQ(w->lblVersionEdit->text(), "3.4.0");
  EXPECT_NE(w->lblVersion->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_EQ(w->lblVersionEdit->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_TRUE(w->lblVersionEdit->font().bold());
  // Saving marks the new file as made for the original's version.
  w->txtCreator->setText("Grete");
  w->Command1->click();
  EXPECT_EQ(w->lblVersionEdit->text(), "3.5.0");
  EXPECT_NE(w->lblVersionEdit->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  // Reads the file back from disk, so the new creator is shown to be saved and not just displayed.
  LanguageDocument saved;
  ASSERT_TRUE(saved.load(folder.file(kGerman)));
  EXPECT_EQ(saved.text(u"Private", u"Creator"), QString("Grete"));
}

TEST_F(frmCreateLangTest, HelpButtonShowsTheHelpText) {
  auto w = openBoth();
  w->Command3->click();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, LanguageEditor::helpText());
  EXPECT_EQ(ui.messages[0].buttons, MsgButtons::Ok);
}

TEST_F(frmCreateLangTest, ClosingWithUnsavedChangesAsksAndCancelKeepsItOpen) {
  auto w = openBoth();
  // With auto create checked, choosing the missing entry adds it without asking. That makes the
  // file unsaved and leaves the question on closing as the only message.
  w->chkAutoCreate->setChecked(true);
  w->Tree1->setCurrentItem(originalItem(*w, "Form1_Design", "mnuOpenAvi"));
  ASSERT_TRUE(w->editor().m_Dirty);
  ui.answers = {MsgResult::Cancel};
  w->close();
  EXPECT_TRUE(w->isVisible());
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Language file German.Kestrava.exe.xml is not saved. Save it now?");
  // The cancelled close kept the change, so the second attempt asks again; No closes the window
  // without saving.
  ui.answers = {MsgResult::No};
  w->close();
  EXPECT_FALSE(w->isVisible());
}

TEST_F(frmCreateLangTest, CreateNewAsksForTheNameAndListsTheCopy) {
  auto w = openBoth();
  ui.inputAnswers = {QStringLiteral("Dansk")};
  // The last row is "<create new>". Only the bare name is typed in, and ".Kestrava.exe.xml" is
  // added to it.
  w->Combo2_Click(w->Combo2->count() - 1);
  EXPECT_EQ(w->Combo2->currentText(), "Dansk.Kestrava.exe.xml");
  EXPECT_EQ(w->Combo2->itemText(w->Combo2->count() - 1), "<create new>");
  EXPECT_EQ(w->Combo1->findText("Dansk.Kestrava.exe.xml"), -1);
  // The copy starts without a creator and with the original's version, not with "Hans" and 3.4.0
  // from the German file that was open.
  EXPECT_EQ(w->txtCreator->text(), "");
  EXPECT_EQ(w->lblVersionEdit->text(), "3.5.0");
  // A refused name puts the list back.
  ui.inputAnswers = {QStringLiteral("../x")};
  // The index is worked out afresh because the list has grown by one. Without putting the choice
  // back, the box would go on showing "<create new>" with no such file open.
  w->Combo2_Click(w->Combo2->count() - 1);
  EXPECT_EQ(w->Combo2->currentText(), "Dansk.Kestrava.exe.xml");
}

}  // namespace
}  // namespace kestrava
