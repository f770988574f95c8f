/*
 * Drives the batch dialog through its real buttons, with scripted answers in place of the file,
 * folder and message dialogs. Each test queues answers, clicks, and then compares the list widget,
 * the dialog's own list, the DialogOK global and the recorded requests. An answer must be queued
 * before the click that uses it; a click with nothing queued stands for a cancelled dialog. The
 * last test shows the window and measures its layout, so it depends on the fonts and on events
 * being processed.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "common/DialogConvention.h"
#include "TestSupport.h"
#include "authoring/AuthoringState.h"
#include "authoring/widgets/frmBatch.h"
#include "platform/UiService.h"

using namespace kestrava;
using test::TempProgramFolder;

namespace {

// Reads the paths back from the widget in row order, so comparisons with it check the order as
// well as the content.
QStringList shown(const frmBatch& dialog) {
  QStringList items;
  for (int i = 0; i < dialog.List1->count(); ++i) items << dialog.List1->item(i)->text();
  return items;
}

// AviFile and DialogOK are globals that outlive a dialog, so state is reset on both sides of each
// test; otherwise one test's film or result would reach the next.
class frmBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetAuthoringState();
    DialogOK = false;
  }
  void TearDown() override { resetAuthoringState(); }
  // Queues one accepted answer, which the next click on Command1 consumes.
  void choose(const QStringList& files) { dialogs.fileAnswers.push_back({true, files, 0}); }

  TempProgramFolder dir;
  ScriptedUi dialogs;
};

}  // namespace

// "Add" takes every file the open dialog chose, however long the selection (the old dialog
// failed past 255 characters), once each: a second path to a listed film adds nothing, a film
// whose name differs only in case is another film.
TEST_F(frmBatchTest, AddListsTheChosenFilmsOnce) {
  // The loaded film becomes the name the open dialog proposes, while the constructor's argument
  // becomes its start folder.
  AviFile = dir.file("loaded.avi");
  frmBatch dialog("/films/start");
  QStringList films;
  for (int i = 1; i <= 6; ++i) films << dir.write(QString("films/%1 a film with a long name of its own.avi").arg(i), "f");
  choose(films);
  dialog.Command1->click();
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  const FileDialogRequest& asked = dialogs.fileRequests[0];
  EXPECT_EQ(asked.kind, FileDialogKind::Open);
  EXPECT_EQ(asked.fileName, dir.file("loaded.avi"));
  EXPECT_EQ(asked.folder, "/films/start");
  EXPECT_TRUE(asked.multiSelect);
  EXPECT_TRUE(asked.mustExist);
  ASSERT_EQ(asked.filters.size(), 1u);
  EXPECT_EQ(asked.filters[0].patterns, QStringList({"*.avi", "*.divx"}));
  // Guards the test's own premise: the six paths together must really exceed 255 characters.
  EXPECT_GT(films.join(QString()).size(), 255);
  EXPECT_EQ(shown(dialog), films);

  // The link has a different path but leads to films[0], so comparing path texts alone would list
  // that film twice. With films[2] a plain repeat, only the name in other case is new, which makes
  // 6 + 1 = 7 entries.
  ASSERT_EQ(::symlink(QFile::encodeName(films[0]).constData(), QFile::encodeName(dir.file("link.avi")).constData()), 0);
  const QString cased = dir.write("films/1 A FILM with a long name of its own.avi", "another film");
  choose({dir.file("link.avi"), films[2], cased});
  dialog.Command1->click();
  EXPECT_EQ(shown(dialog), films + QStringList{cased});
  // A cancelled dialog adds nothing.
  dialog.Command1->click();
  EXPECT_EQ(dialog.list().count(), 7);
}

TEST_F(frmBatchTest, TheFolderButtonAddsTheFoldersAviFilms) {
  const QString f = dir.file("f");
  // Of the folder's entries only a.avi is added: b.AVI is already listed, notes.txt and film.divx
  // have other endings, and folder.avi is a directory despite its name.
  for (const char* name : {"b.AVI", "a.avi", "notes.txt", "film.divx"}) dir.write(QString("f/") + name, name);
  QDir().mkpath(dir.file("f/folder.avi"));
  frmBatch dialog{QString()};
  choose({f + "/b.AVI"});
  dialog.Command1->click();
  dialogs.folderAnswers.push_back({true, f});
  dialog.Command4->click();
  ASSERT_EQ(dialogs.folderRequests.size(), 1u);
  EXPECT_EQ(dialogs.folderRequests[0].startFolder, "");
  EXPECT_EQ(shown(dialog), QStringList({f + "/b.AVI", f + "/a.avi"}));
  // Cancelled: nothing more.
  dialog.Command4->click();
  EXPECT_EQ(dialog.list().count(), 2);
}

TEST_F(frmBatchTest, DeleteRemovesTheSelectedAndKeepsTheOrderOfTheRest) {
  frmBatch dialog{QString()};
  QStringList films;
  for (const char* name : {"a", "b", "c", "d", "e"}) films << dir.write(QString(name) + ".avi", name);
  choose(films);
  dialog.Command1->click();
  // Rows 3 and 1 are d and b. Removing one row shifts those below it, so a deletion that kept
  // using the old numbers could take the wrong film; a, c and e must remain.
  for (int row : {3, 1}) dialog.List1->item(row)->setSelected(true);
  dialog.Command2->click();
  EXPECT_EQ(shown(dialog), QStringList({films[0], films[2], films[4]}));
  // The widget and the dialog's own list are separate, and a deletion has to change both alike.
  EXPECT_EQ(dialog.list().paths(), shown(dialog));
  dialog.Command3->click();
  EXPECT_EQ(dialog.List1->count(), 0);
  EXPECT_EQ(dialog.list().count(), 0);
}

TEST_F(frmBatchTest, OkWithAnEmptyListSaysSoAndStaysOpen) {
  frmBatch dialog{QString()};
  // Shown first, because the later checks that it stays open and then closes mean nothing for a
  // window that was never visible.
  dialog.show();
  dialog.OKButton->click();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "Plaese add some files");
  EXPECT_EQ(dialogs.messages[0].title, "Kestrava");
  EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::None);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(DialogOK);
  choose({dir.write("a.avi", "a")});
  dialog.Command1->click();
  dialog.OKButton->click();
  EXPECT_TRUE(DialogOK);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.list().count(), 1);  // hidden, the list is there to be read
}

TEST_F(frmBatchTest, CancelEscAndTheCloseBoxClearDialogOk) {
  const std::function<void(frmBatch&)> ways[] = {[](frmBatch& d) { d.CancelButton->click(); },
                                                 [](frmBatch& d) { QTest::keyClick(&d, Qt::Key_Escape); },
                                                 [](frmBatch& d) { d.close(); }};
  // Each way gets a new dialog with a film in it, so that leaving is tested with something to
  // lose; the check after the loop shows that no question is asked.
  for (const auto& cancel : ways) {
    frmBatch dialog{QString()};
    choose({dir.write("a.avi", "a")});
    dialog.Command1->click();
    dialog.show();
    // Set to true by hand, since the fixture starts it at false and a cancel that left it alone
    // would pass.
    DialogOK = true;
    cancel(dialog);
    EXPECT_FALSE(DialogOK);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

// The design size is the least; every caption shows whole, the folder button's in two lines,
// and long paths widen the dialog so that they show whole too.
TEST_F(frmBatchTest, EveryTextShowsWhole) {
  frmBatch dialog{QString()};
  dialog.show();
  // Sizes are final only once the window is exposed, so the comparison with the minimum size waits
  // for that.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.size(), dialog.minimumSize());
  ASSERT_TRUE(dialog.grab().save(QDir(test::testOutputDir()).filePath("frmBatch.png")));
  const QString deep = dir.file("Films of the summer holidays/Our trip along the coast in the old camper van");
  QStringList films;
  for (const char* name : {"Day 1 - leaving home early in the morning.avi", "Day 2 - the lighthouse.AVI",
                           "Day 3 - rain, rain and a museum of very old fishing boats.avi"}) {
    // The write helper takes a path relative to the program folder, so the folder's own path and
    // the slash after it are cut from deep.
    films << dir.write(deep.mid(dir.path().size() + 1) + "/" + name, "f");
  }
  choose(films);
  dialog.Command1->click();
  // Lets pending layout and resize events run before the new width is measured.
  QTest::qWait(20);
  EXPECT_GE(dialog.width(), 583);
  EXPECT_GE(dialog.height(), 253);
  for (QPushButton* b : {dialog.Command1, dialog.Command4, dialog.Command2, dialog.Command3, dialog.OKButton,
                         dialog.CancelButton}) {
    SCOPED_TRACE(b->objectName().toStdString());
    EXPECT_GE(b->width(), b->sizeHint().width());
    EXPECT_GE(b->height(), b->sizeHint().height());
  }
  EXPECT_EQ(dialog.Command4->text(), "All .avi files in folder");
  const QFontMetrics metrics(dialog.Command4->font());
  // At least two line heights tall and narrower than the caption on one line: together these show
  // that the caption is wrapped.
  EXPECT_GE(dialog.Command4->height(), 2 * metrics.lineSpacing());
  EXPECT_LT(dialog.Command4->width(), metrics.horizontalAdvance(dialog.Command4->text()));
  int widest = 0;
  for (const QString& film : films) widest = std::max(widest, metrics.horizontalAdvance(film));
  // Guards the premise: if the paths fitted the design width, the dialog would not have to grow
  // and the next checks would prove nothing.
  EXPECT_GT(widest, 497);  // wider than the design's list
  EXPECT_GE(dialog.List1->viewport()->width(), widest);
  EXPECT_FALSE(dialog.List1->horizontalScrollBar()->isVisible());
  const QString path = QDir(test::testOutputDir()).filePath("frmBatch-long-paths.png");
  ASSERT_TRUE(dialog.grab().save(path)) << path.toStdString();
}
