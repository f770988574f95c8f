/*
 * Tests how the main window takes in subtitle files and films and keeps its line lists, tabs,
 * style controls and stored data in step. A test usually writes its input to the fixture's folder,
 * calls startQuiet, acts through a menu, a drop or LoadFileToList, and then compares the widgets
 * with the shared state in Subtitles, AviFile, ProgramOptions and SubDib. Dialogs are scripted
 * through dialogs: answers are queued before the command runs, a dialog that finds no answer
 * counts as cancelled, and requests and message boxes are recorded for checking. Settings and
 * language files are put in place before startQuiet.
 */
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include "Form1Fixture.h"
#include "common/widgets/LabelEx.h"
#include "documents/LineTag.h"
#include "mainwindow/SubtitleBitmaps.h"
#include "documents/SubtitleTabs.h"
#include "mainwindow/widgets/RenderStrip.h"

namespace kestrava {
namespace {

// The second cue has markup and two text lines, so it exercises both the joined form in the list
// and the stored text with its line break. The cues span 1 s to 4 s, which a film has to outlast
// if the preview is to show them.
const QByteArray kTwoCues =
    "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\n"
    "<i>World</i>\r\nagain\r\n";
// Ends the refusals that are about time lines. Refusals for NUL bytes, size or a failed read come
// without it.
const QString kTimeLineForm = "A time line reads HH:MM:SS,mmm --> HH:MM:SS,mmm, such as 00:01:02,500 --> 00:01:04,000.";
// Far wider than the canvas at 22 points.
const QByteArray kWideCue = "1\n00:00:05,000 --> 00:00:06,000\n" + QByteArray(90, 'W') + "\n";

class Form1Documents : public test::Form1Fixture {
 protected:
  // The setting is stored first so that it is already there when the window comes up. Tests with
  // settings of their own put them before this call too; later changes go straight to
  // ProgramOptions.
  Form1& startQuiet() {
    putSetting("ShowWelcome", "0");
    return start();
  }
  // Queues one accepted answer with a single path, and one open command uses it up. A second
  // command without a new answer is therefore a cancelled one.
  void answerFile(const QString& path) { dialogs.fileAnswers.push_back({true, {path}, 0}); }
  // Gives the shown texts from top to bottom, so one comparison with a list checks the row count,
  // the order and the content together.
  QStringList column(QTreeWidget* list, int c) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(c);
    return texts;
  }
  // Needs a started window, since the events go to form. The mime data and both events live on the
  // stack, which works because sendEvent delivers them before it returns.
  void drop(const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    data.setUrls(urls);
    // As a file manager drops: the window is entered first, then dropped on.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &enter);
    // The enter has to be accepted even for a folder or a missing file; whether a path can be used
    // is decided at the drop. A failure here leaves only this helper, and the calling test goes
    // on.
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent event(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &event);
  }
};

TEST_F(Form1Documents, OpenThroughTheDialogShowsTheRows) {
  const QString srt = folder.write("Films/film.srt", kTwoCues);
  Form1& f = startQuiet();
  answerFile(srt);
  f.mnuOpenSrt->trigger();
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_TRUE(dialogs.fileRequests[0].mustExist);
  ASSERT_EQ(dialogs.fileRequests[0].filters.size(), 1u);
  // One filter with both patterns, so .srt and .idx files are listed together without changing the
  // file type.
  EXPECT_EQ(dialogs.fileRequests[0].filters[0].patterns, QStringList({"*.srt", "*.idx"}));

  EXPECT_EQ(Subtitles.SrtFiles(0), srt);
  EXPECT_EQ(f.Text1->text(), srt);
  EXPECT_EQ(f.windowTitle(), "film.srt - Kestrava ver. 3.5.0 by Fenwold");
  // ListView1 holds all rows of a tab and ListView2 those outside the safe viewing area. The index
  // of both is the tab's, counted from 0.
  QTreeWidget* all = f.ListView1[0];
  EXPECT_EQ(all->headerItem()->text(0), "A/A");
  EXPECT_EQ(column(all, 0), QStringList({"1", "2"}));
  EXPECT_EQ(column(all, 1), QStringList({"00:00:01,000", "00:00:03,000"}));
  EXPECT_EQ(column(all, 2), QStringList({"00:00:02,500", "00:00:04,000"}));
  EXPECT_EQ(column(all, 3), QStringList({"Hello", "<i>World</i>|again"}));  // one line a row
  // Only the list puts "|" in place of the line break; the stored row keeps the break as the file
  // has it.
  EXPECT_EQ(Subtitles.tab(0).rows[1].text, "<i>World</i>\r\nagain");
  ASSERT_EQ(Subtitles.tab(0).rows.size(), 2u);
  EXPECT_EQ(f.ListView2[0]->topLevelItemCount(), 0);
  EXPECT_EQ(f.lblStatus2->text(), "0 subtitle(s) outside safe viewing area");
  EXPECT_TRUE(dialogs.messages.empty());

  // The next open starts where the last file was; a cancelled dialog changes nothing.
  f.toolbarButton(f.Toolbar2, "OpenSrt")->trigger();
  // No answer was queued for this second request, so it counts as cancelled, yet it is still
  // recorded with the file name it started from.
  ASSERT_EQ(dialogs.fileRequests.size(), 2u);
  EXPECT_EQ(dialogs.fileRequests[1].fileName, srt);
  EXPECT_EQ(Subtitles.SrtFiles(0), srt);
  EXPECT_EQ(all->topLevelItemCount(), 2);
}

TEST_F(Form1Documents, LoadingASubtitleFileOpensTheAviOfItsName) {
  test::AviFixture small;
  small.seconds = 1;
  small.audio = false;
  QString error;
  ASSERT_TRUE(test::makeAvi(folder.file("Films/film.avi"), small, &error)) << error.toStdString();
  ASSERT_TRUE(test::makeAvi(folder.file("Videos/other.avi"), small, &error)) << error.toStdString();
  const QString film = folder.write("Films/film.srt", kTwoCues);
  // This subtitle file lies in another folder than other.avi, so the film can be found only
  // through LoadAviAutoFolderText.
  const QString other = folder.write("Subs/other.srt", kTwoCues);
  Form1& f = startQuiet();
  ASSERT_TRUE(f.LoadFileToList(film, false));
  EXPECT_EQ(AviFile, folder.file("Films/film.avi"));
  EXPECT_EQ(Subtitles.SrtFiles(0), film);  // the AVI was opened without touching the tabs
  EXPECT_EQ(Subtitles.count(), 1);

  // With an AVI loaded no other is opened; without one, the chosen folder is looked in too.
  ASSERT_TRUE(f.LoadFileToList(other, false));
  EXPECT_EQ(AviFile, folder.file("Films/film.avi"));
  // A film counts as loaded while AviFile holds a name, so it has to be cleared before a load will
  // look for another one.
  AviFile.clear();
  ProgramOptions.LoadAviAutoFolder = true;
  ProgramOptions.LoadAviAutoFolderText = folder.file("Videos");
  ASSERT_TRUE(f.LoadFileToList(other, false));
  EXPECT_EQ(AviFile, folder.file("Videos/other.avi"));

  // The film's name is matched without regard to case, the one spelt exactly first, beside the
  // file and in the chosen folder alike.
  const QByteArray aviBytes = test::readBytes(folder.file("Films/film.avi"));
  // films are the files written for the case and opened is the one that must be chosen. For "Both"
  // three spellings lie side by side, which needs a file system that tells case apart;
  // Films/Both.avi wins because it repeats the subtitle file's name exactly.
  const struct {
    const char* subtitles;
    std::vector<const char*> films;
    const char* opened;
  } cases[] = {
      {"Films/Upper.srt", {"Films/UPPER.AVI"}, "Films/UPPER.AVI"},
      {"Films/Both.srt", {"Films/BOTH.avi", "Films/Both.avi", "Films/both.AVI"}, "Films/Both.avi"},
      {"Subs/Third.srt", {"Videos/THIRD.Avi"}, "Videos/THIRD.Avi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.subtitles);
    // The films are written before the subtitle file is loaded, because the search happens during
    // the load. The chosen folder set above stays in force, and the "Third" case depends on it.
    for (const char* name : c.films) folder.write(name, aviBytes);
    AviFile.clear();
    ASSERT_TRUE(f.LoadFileToList(folder.write(c.subtitles, kTwoCues), false));
    EXPECT_EQ(AviFile, folder.file(c.opened));
  }

  AviFile.clear();
  // film.avi still lies beside the file and the chosen folder is still set, so only this switch
  // can keep AviFile empty.
  ProgramOptions.LoadAviAuto = false;
  ASSERT_TRUE(f.LoadFileToList(film, false));
  EXPECT_EQ(AviFile, "");
}

TEST_F(Form1Documents, DroppingTwoFilesLoadsTheFirst) {
  const QString a = folder.write("a.srt", kTwoCues);
  const QString b = folder.write("b.srt", kWideCue);
  Form1& f = startQuiet();
  EXPECT_TRUE(f.acceptDrops());
  drop({folder.path()});  // a folder is no file
  // A path that names nothing is passed over like the folder: the tab stays without a file.
  drop({folder.file("gone.srt")});
  EXPECT_EQ(Subtitles.SrtFiles(0), "");
  drop({a, b});
  EXPECT_EQ(Subtitles.SrtFiles(0), a);
  // b.srt came in the same drop but gets no tab of its own.
  EXPECT_EQ(f.tabCount(), 1);
  EXPECT_EQ(f.ListView1[0]->topLevelItemCount(), 2);
}

TEST_F(Form1Documents, ADroppedFilmOpensAsTheFilmAndOtherFilesAreRefused) {
  test::AviFixture small;
  small.seconds = 5;  // the preview shows the cues, 1 s to 4 s
  small.audio = false;
  QString error;
  const QString film = folder.file("Films/Film.AVI");
  ASSERT_TRUE(test::makeAvi(film, small, &error)) << error.toStdString();
  const QString srt = folder.write("Films/Film.srt", kTwoCues);
  // The same bytes under another name are no film and no subtitle file: refused with the reason.
  const QString clip = folder.write("Films/clip.mkv", test::readBytes(film));
  Form1& f = startQuiet();
  drop({clip});
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, clip + "\r\nNot a subtitle file: it holds NUL bytes, so it is no text.");
  EXPECT_EQ(Subtitles.SrtFiles(0), "");
  EXPECT_EQ(AviFile, "");

  // The extension is taken without regard to case, and opening the film also brings in the
  // subtitle file of its name beside it. The message count stays at 1, the one box being the
  // refusal of the clip.
  drop({film});
  EXPECT_EQ(AviFile, film);
  EXPECT_EQ(Subtitles.SrtFiles(0), srt);  // opened as the open command opens a film
  EXPECT_EQ(f.ListView1[0]->topLevelItemCount(), 2);
  EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(Form1Documents, LoadSubManyTimesFillsTabsAndStopsAtTheLastFreeOne) {
  const QString srt = folder.write("film.srt", kTwoCues);
  putSetting("LoadSubManyTimes", "3");
  Form1& f = startQuiet();
  answerFile(srt);
  f.mnuOpenSrt_Click();
  EXPECT_EQ(f.tabCount(), 3);
  // CurIdx counts from 0: the three copies fill tabs 0, 1 and 2, and the one loaded last is left
  // active.
  EXPECT_EQ(Subtitles.CurIdx, 2);
  for (int t = 0; t < 3; ++t) {
    EXPECT_EQ(Subtitles.SrtFiles(t), srt) << t;
    EXPECT_EQ(Subtitles.tab(t).rows.size(), 2u) << t;
    EXPECT_EQ(f.ListView1[t]->topLevelItemCount(), 2) << t;
  }
  // The strip shows an entry after the loaded tabs that starts a new one. The tests reach it as
  // the strip's last entry.
  EXPECT_EQ(f.TabStrip1->tabText(3), "<New>");

  // Eight full tabs and tab 2 active: only tab 2 is loaded, the eighth is not loaded again and again.
  const QString other = folder.write("other.srt", kWideCue);
  // Three tabs are loaded already, so five more rounds make eight. LoadSubManyTimes is set to 1 in
  // the loop so that each open adds a single tab instead of three.
  for (int i = 0; i < 5; ++i) {
    answerFile(srt);
    f.selectStripTab(f.TabStrip1->count() - 1);
    ProgramOptions.LoadSubManyTimes = 1;
    f.mnuOpenSrt_Click();
  }
  ASSERT_EQ(f.tabCount(), 8);
  ProgramOptions.LoadSubManyTimes = 3;
  // Strip positions count from 0, so 1 is the second tab, and CurIdx must still be 1 after the
  // load.
  f.selectStripTab(1);
  answerFile(other);
  f.mnuOpenSrt_Click();
  EXPECT_EQ(Subtitles.SrtFiles(1), other);
  // The option asks for three copies, but there is no free tab for the other two. The last tab
  // keeping its old file shows that they were not written over it.
  EXPECT_EQ(Subtitles.SrtFiles(7), srt);
  EXPECT_EQ(Subtitles.CurIdx, 1);
}

TEST_F(Form1Documents, IdxFileGetsItsPlaceholderRowsAndNoStyleControls) {
  // The extension is in capitals although the dialog's pattern is in small letters; the tab must
  // become an Idx one all the same.
  const QString idx = folder.write("film.IDX", "# VobSub index file\n");
  Form1& f = startQuiet();
  answerFile(idx);
  f.mnuOpenSrt_Click();
  EXPECT_EQ(Subtitles.tab(0).kind(), SubtitleKind::Idx);
  // Both lists get the same single row, with the text in the third column, so a tab of this kind
  // has no subtitle lines to select in either list.
  for (QTreeWidget* list : {f.ListView1[0], f.ListView2[0]}) {
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "");
    EXPECT_EQ(list->topLevelItem(0)->text(2), "idx file");
  }
  EXPECT_FALSE(f.toolbarButton(f.Toolbar1, "font")->isEnabled());
  EXPECT_FALSE(f.mnuFont->isEnabled());
  EXPECT_FALSE(f.optLeft->isEnabled());
  // Blank, unlike an .srt tab with nothing outside, which reads "0 subtitle(s) outside safe
  // viewing area".
  EXPECT_EQ(f.lblStatus2->text(), "");
  EXPECT_TRUE(dialogs.messages.empty());
  // No line menu on an ".idx" tab.
  f.ListView1_MouseUp(0, Qt::RightButton, f.ListView1[0]->visualItemRect(f.ListView1[0]->topLevelItem(0)).center());
  EXPECT_FALSE(f.mnuForList->isVisible());
}

TEST_F(Form1Documents, LinesOutsideTheSafeAreaAreCountedAndTold) {
  const QString srt = folder.write("wide.srt", kWideCue);
  Form1& f = startQuiet();
  // The wording of the message depends on this option, so its state at the start is checked before
  // the load.
  ASSERT_TRUE(f.mnuFitFont->isChecked());
  // The second argument is the silent flag: false lets the load report the lines outside the area
  // in a box, true holds that box back.
  ASSERT_TRUE(f.LoadFileToList(srt, false));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            "1 subtitle(s) are outside safe viewing area, but program will fit these subtitles by decreasing "
            "font size.");
  EXPECT_EQ(dialogs.messages[0].title, "Kestrava");
  EXPECT_EQ(f.ListView2[0]->topLevelItemCount(), 1);
  EXPECT_EQ(f.lblStatus2->text(), "1 subtitle(s) outside safe viewing area");

  // The handler flips the check mark itself, so calling it directly has the same effect on the
  // option as choosing the menu item.
  f.mnuFitFont_Click();
  ASSERT_FALSE(f.mnuFitFont->isChecked());
  ASSERT_TRUE(f.LoadFileToList(srt, false));
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[1].text,
            "1 subtitle(s) are outside safe viewing area and program will NOT fit these subtitles by "
            "decreasing font size.");
  // Silent: no box, the count still shows.
  ASSERT_TRUE(f.LoadFileToList(srt, true));
  EXPECT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(f.lblStatus2->text(), "1 subtitle(s) outside safe viewing area");

  // The outside list shows the row with its fitted size as its tooltip.
  f.toolbarButton(f.Toolbar2, "OnlyOut")->trigger();
  QTreeWidget* outside = f.ListView2[0];
  ASSERT_FALSE(outside->isHidden());
  const QString tag = Subtitles.tab(0).outside[0].tag;
  // Fitting was switched off above, yet the tag must still carry a fitted size: the option changes
  // the message, not whether the size is worked out.
  EXPECT_TRUE(readLineTag(tag).fittedSize.has_value()) << tag.toStdString();
  f.ListView2_MouseMove(0, outside->visualItemRect(outside->topLevelItem(0)).center());
  QTextDocument shown;
  // The tooltip is set as HTML. QTextDocument turns it back into the text a user sees, so escaped
  // characters in the tag do not upset the comparison.
  shown.setHtml(outside->toolTip());
  EXPECT_EQ(shown.toPlainText(), "Fit font size: " + tag);
}

TEST_F(Form1Documents, UnreadableTimeLineLeavesTheTabEmptyAndSaysWhere) {
  const QString good = folder.write("good.srt", kTwoCues);
  const QString bad = folder.write("bad.srt", "1\n00:00:01,000 --> 00:00:02,000\nA\n\n2\n00:00:03.000 --> 00:00:04,000\nB\n");
  Form1& f = startQuiet();
  ASSERT_TRUE(f.LoadFileToList(good, false));
  EXPECT_FALSE(f.LoadFileToList(bad, false));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, bad + "\r\nNot a time line at line 6: \"00:00:03.000 --> 00:00:04,000\"\r\n" +
                                          kTimeLineForm);
  // good.srt was loaded before and the first cue of bad.srt is readable, but neither may remain: a
  // refused file leaves no rows, no name and the plain window title.
  EXPECT_EQ(Subtitles.SrtFiles(0), "");
  EXPECT_TRUE(Subtitles.tab(0).rows.empty());
  EXPECT_EQ(f.ListView1[0]->topLevelItemCount(), 0);
  EXPECT_EQ(f.windowTitle(), "Kestrava ver. 3.5.0 by Fenwold");
  // With the silent flag the refusal is told only by the return value, so the message count stays
  // at 1.
  EXPECT_FALSE(f.LoadFileToList(bad, true));
  EXPECT_EQ(dialogs.messages.size(), 1u);
  // A blank or missing name changes nothing and says nothing.
  EXPECT_FALSE(f.LoadFileToList("   ", false));
  EXPECT_FALSE(f.LoadFileToList(folder.file("none.srt"), false));
  EXPECT_EQ(dialogs.messages.size(), 1u);
}

// Text from the file and its name are shown as written, never as markup.
TEST_F(Form1Documents, FileTextAndNameShowAsWritten) {
  // If the name or the text were taken as markup, the tags would vanish and &amp; would turn into
  // a plain ampersand.
  const QString srt = folder.write("<b>x&amp;.srt", "1\n00:00:01,000 --> 00:00:02,000\n<u>&amp;</u>\n");
  Form1& f = startQuiet();
  ASSERT_TRUE(f.LoadFileToList(srt, false));
  EXPECT_EQ(f.windowTitle(), "<b>x&amp;.srt - Kestrava ver. 3.5.0 by Fenwold");
  EXPECT_EQ(f.ListView1[0]->topLevelItem(0)->text(3), "<u>&amp;</u>");
  // A text far longer than a column is shown cut: a file that is no subtitle file can make a
  // row of millions of characters, which the list would copy and lay out whole.
  QByteArray lines;
  while (lines.size() < 3000) lines += "Line\r\n";
  // Each added line is 6 bytes, so the loop stops after 500 of them at 3000 bytes, and the closing
  // "end" takes the text past 3000.
  ASSERT_TRUE(f.LoadFileToList(folder.write("long.srt", "1\n00:00:01,000 --> 00:00:02,000\n" + lines + "end\n"), true));
  // The stored text stays whole; only the text shown in the list is cut.
  ASSERT_GT(Subtitles.tab(0).rows[0].text.size(), 3000);
  const QString shownText = f.ListView1[0]->topLevelItem(0)->text(3);
  EXPECT_TRUE(shownText.startsWith("Line|Line|")) << shownText.left(20).toStdString();
  EXPECT_TRUE(shownText.endsWith(QChar(0x2026)));
  // At most 1000 characters of the row and then the ellipsis, which is one character itself.
  EXPECT_LE(shownText.size(), 1001);
  const QString bad = folder.write("<i>y.srt", "1\n1:00 --> 2:00\n");
  EXPECT_FALSE(f.LoadFileToList(bad, false));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, bad + "\r\nNot a time line at line 2: \"1:00 --> 2:00\"\r\n" + kTimeLineForm);
}

// Each refusal names the file and says what is wrong with it, and what a time line must look like
// where that is the fault.
TEST_F(Form1Documents, FilesThatAreNotSubtitlesAreRefusedWithTheirReason) {
  using namespace Qt::Literals::StringLiterals;
  // reason is what the message says after the path and a line break.
  struct Case {
    const char* name;
    // The entry with NUL bytes is written as a _ba literal, which keeps its full length. A
    // QByteArray made from a plain char pointer would end at the first NUL.
    QByteArray bytes;
    QString reason;
  };
  // In the long line the tab and the \x01 are dropped from the quote. What is left before the dots
  // is 40 characters: 12 + 5 + 12 for the times and the arrow, 6 for the {\an8} tag and 5 for "
  // and ". The last entry shows that an arrow alone makes no time line, and that a file without
  // any gets a reason with no line number.
  const Case cases[] = {
      {"no milliseconds", "1\n00:01:39 --> 00:01:41\nHi\n", "Not a time line at line 2: \"00:01:39 --> 00:01:41\"\r\n" + kTimeLineForm},
      {"a long line, quoted in part and without its control characters",
       "1\r\n00:00:01.000 --> 00:00:02.000\t\x01{\\an8} and a long tail of text\r\nHi\r\n",
       "Not a time line at line 2: \"00:00:01.000 --> 00:00:02.000{\\an8} and ...\"\r\n" + kTimeLineForm},
      {"NUL bytes", "RIFF\x10\0\0\0AVI LIST\0\0\0\0hdrlavih"_ba,
       "Not a subtitle file: it holds NUL bytes, so it is no text."},
      {"text without a time line", "Dear Sir,\nthe film --> is late.\n",
       "Not a subtitle file: none of its lines is a time line.\r\n" + kTimeLineForm},
  };
  Form1& f = startQuiet();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so that a count of 1 means this file was refused with exactly one
    // box.
    dialogs.messages.clear();
    const QString path = folder.write("refused.srt", c.bytes);
    EXPECT_FALSE(f.LoadFileToList(path, false));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, path + "\r\n" + c.reason);
    EXPECT_EQ(Subtitles.SrtFiles(0), "");
    EXPECT_EQ(f.ListView1[0]->topLevelItemCount(), 0);
  }

  // Too large to be a subtitle file: refused before it is read (the file takes no room on disk).
  dialogs.messages.clear();
  const QString huge = folder.file("huge.srt");
  {
    // The block closes the file before it is loaded.
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 33 * 1024 * 1024 is 34603008 bytes, one megabyte above the limit named in the message.
    // resize sets the length without writing any content.
    ASSERT_TRUE(file.resize(33 * 1024 * 1024));
  }
  EXPECT_FALSE(f.LoadFileToList(huge, false));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, huge + "\r\nNot a subtitle file: it is larger than 32 MB.");

  // A file no read succeeds on.
  if (QFile::exists("/proc/self/mem")) {
    dialogs.messages.clear();
    const QString unreadable = folder.file("unreadable.srt");
    // On Linux this file opens, but a read from its start fails because nothing is mapped at
    // address 0. The link gives it an .srt name in the test folder; on systems without the file
    // the check is left out.
    ASSERT_TRUE(QFile::link("/proc/self/mem", unreadable));
    EXPECT_FALSE(f.LoadFileToList(unreadable, false));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, unreadable + "\r\nThe file can not be read.");
  }
}

TEST_F(Form1Documents, RefusalsAreTranslated) {
  // s13 ends in a space because the line number follows it directly. s14 is the form text shared
  // by both time line refusals; its arrow is escaped because a bare ">" is written as an entity in
  // this XML.
  folder.write("English.Kestrava.exe.xml",
               "<Language><Form1_Module s13=\"Keine Zeitzeile in Zeile \" s14=\"Form: HH:MM:SS,mmm --&gt; HH:MM:SS,mmm\" "
               "s15=\"NUL!\" s16=\"Keine Zeitzeile.\" s17=\"Zu gross.\"/></Language>");
  const QString bad = folder.write("bad.srt", "1\n00:00:01.000 --> 00:00:02,000\nHi\n");
  const QString none = folder.write("none.srt", "Hi\n");
  // The length is given because the array would otherwise end at the NUL and hold just "a".
  const QString nul = folder.write("nul.srt", QByteArray("a\0b", 3));
  Form1& f = startQuiet();
  EXPECT_FALSE(f.LoadFileToList(bad, false));
  EXPECT_FALSE(f.LoadFileToList(none, false));
  EXPECT_FALSE(f.LoadFileToList(nul, false));
  ASSERT_EQ(dialogs.messages.size(), 3u);
  EXPECT_EQ(dialogs.messages[0].text,
            bad + "\r\nKeine Zeitzeile in Zeile 2: \"00:00:01.000 --> 00:00:02,000\"\r\nForm: HH:MM:SS,mmm --> HH:MM:SS,mmm");
  EXPECT_EQ(dialogs.messages[1].text, none + "\r\nKeine Zeitzeile.\r\nForm: HH:MM:SS,mmm --> HH:MM:SS,mmm");
  // This refusal uses s15 alone; the form text of s14 is not added, as no time line is at fault.
  EXPECT_EQ(dialogs.messages[2].text, nul + "\r\nNUL!");
}

TEST_F(Form1Documents, LineListsCountTagAndAlignTheSelectedRows) {
  const QString srt = folder.write("film.srt",
                                   "1\n00:00:01,000 --> 00:00:02,000\na\n\n2\n00:00:03,000 --> 00:00:04,000\nb\n\n"
                                   "3\n00:00:05,000 --> 00:00:06,000\nc\n");
  Form1& f = startQuiet();
  ASSERT_TRUE(f.LoadFileToList(srt, false));
  QTreeWidget* all = f.ListView1[0];
  selectRows(all, {0, 1, 2});
  EXPECT_EQ(f.lblStatus3->text(), "3 subtitle(s) selected");

  Subtitles.tab(0).rows[0].tag = "|120c";
  selectRows(all, {0, 1});
  // An alignment command changes the letter and keeps the rest of the tag: "|120c" becomes
  // "|120r", while a row without a tag gets "|r". Row 2 is not selected and keeps its empty tag.
  f.mnuRightAl->trigger();
  EXPECT_EQ(Subtitles.tab(0).rows[0].tag, "|120r");
  EXPECT_EQ(Subtitles.tab(0).rows[1].tag, "|r");
  EXPECT_EQ(Subtitles.tab(0).rows[2].tag, "");
  // The selection outlives the command, so the next ones act on the same two rows.
  f.mnuLeftAl->trigger();
  EXPECT_EQ(Subtitles.tab(0).rows[1].tag, "|l");
  f.mnuCenterAl->trigger();
  EXPECT_EQ(Subtitles.tab(0).rows[1].tag, "|c");

  // Tooltips: the tag of the row under the pointer; an empty tag clears it, empty space leaves it.
  const QPoint first = all->visualItemRect(all->topLevelItem(0)).center();
  f.ListView1_MouseMove(0, first);
  QTextDocument shown;
  shown.setHtml(all->toolTip());
  // The last command centred the row, so its tag is back to "|120c".
  EXPECT_EQ(shown.toPlainText(), "Font size and pos: |120c");
  // Two pixels above the bottom of the viewport lies below the three rows, so no row is under the
  // pointer.
  f.ListView1_MouseMove(0, QPoint(5, all->viewport()->height() - 2));
  EXPECT_FALSE(all->toolTip().isEmpty());
  f.ListView1_MouseMove(0, all->visualItemRect(all->topLevelItem(2)).center());
  EXPECT_TRUE(all->toolTip().isEmpty());

  // The line menu opens on a row with the right button only.
  f.ListView1_MouseUp(0, Qt::LeftButton, first);
  EXPECT_FALSE(f.mnuForList->isVisible());
  f.ListView1_MouseUp(0, Qt::RightButton, QPoint(5, all->viewport()->height() - 2));
  EXPECT_FALSE(f.mnuForList->isVisible());
  f.ListView1_MouseUp(0, Qt::RightButton, first);
  EXPECT_TRUE(f.mnuForList->isVisible());
  f.mnuForList->hide();

  // Overlapping matches count: "aa" is found in "aaa" at positions 0 and 1. An empty search text
  // gives 0.
  EXPECT_EQ(Form1::StrCount("aaa", "aa"), 2);
  EXPECT_EQ(Form1::StrCount("abc", "x"), 0);
  EXPECT_EQ(Form1::StrCount("abc", ""), 0);
}

// "Right alignment" on a row outside the safe area: its outside copy takes the new tag, so
// the line previews the same from either list.
TEST_F(Form1Documents, AnAlignmentCommandReachesTheOutsideCopy) {
  // The second cue has a long and a short line. Alignment moves the short one against the long
  // one, so a right-aligned and a centred picture differ.
  const QString srt = folder.write("wide.srt", "1\n00:00:01,000 --> 00:00:02,000\nfits\n\n2\n00:00:03,000 --> 00:00:04,000\n" +
                                                   QByteArray(90, 'W') + "\nshort\n");
  Form1& f = startQuiet();
  ASSERT_TRUE(f.LoadFileToList(srt, true));
  // A reference to the live tab, so the later checks see what the commands change, while fitted is
  // a copy of the tag from before.
  const SubtitleTab& tab = Subtitles.tab(0);
  ASSERT_EQ(tab.outside.size(), 1u);
  const QString fitted = tab.rows[1].tag;
  ASSERT_TRUE(readLineTag(fitted).fittedSize.has_value());
  selectRows(f.ListView1[0], {1});
  f.mnuRightAl->trigger();
  // The fitted size stays in front and the alignment is added behind it, in the row and in its
  // outside copy alike.
  EXPECT_EQ(tab.rows[1].tag, fitted + "|r");
  EXPECT_EQ(tab.outside[0].tag, fitted + "|r");
  const QImage fromAll = SubDib.image();
  // The click draws the line from the outside list's copy. The picture matches the one drawn from
  // the full list only if both hold the same tag.
  f.ListView2_ItemClick(0, f.ListView2[0]->topLevelItem(0));
  EXPECT_EQ(SubDib.image(), fromAll);
  // Shows that the comparison above means something: a different alignment does give a different
  // picture.
  f.mnuCenterAl->trigger();
  EXPECT_NE(SubDib.image(), fromAll) << "the two lines need an alignment that shows";
}

TEST_F(Form1Documents, ColourFromTheDialogLandsInColorsAndTheTooltip) {
  Form1& f = startQuiet();
  dialogs.colorAnswers.push_back({true, rgbColor(255, 0, 0)});
  f.toolbarButton(f.Toolbar1, "color")->trigger();
  ASSERT_EQ(dialogs.colorRequests.size(), 1u);
  // The starting colour is white: (255, 0, 0) xor (0, 255, 255) is (255, 255, 255).
  EXPECT_EQ(dialogs.colorRequests[0].color, rgbColor(255, 0, 0) ^ rgbColor(0, 255, 255));  // white was shown
  // RgbQuad starts with blue, so a full red lands in its third field. Entry 1 is the text colour
  // here; the outline command sets entry 2 and the shadow colour is entry 3.
  EXPECT_EQ(Subtitles.Colors(0)[1], (RgbQuad{0, 0, 255, 0}));
  EXPECT_EQ(f.toolbarButton(f.Toolbar1, "color")->toolTip(), "RGB = (255, 0, 0)");
  EXPECT_EQ(f.lblColor1[0]->palette().color(QPalette::Window), QColor(255, 0, 0));
  EXPECT_EQ(f.toolbarButton(f.Toolbar1, "color")->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(255, 0, 0));

  // Cancelled: nothing changes.
  f.mnuShadowColor->trigger();
  // The one queued answer is used up, so this request is recorded and then counts as cancelled.
  EXPECT_EQ(dialogs.colorRequests.size(), 2u);
  EXPECT_EQ(entryColor(Subtitles.Colors(0)[3]), rgbColor(70, 70, 70));
  EXPECT_EQ(f.toolbarButton(f.Toolbar1, "shadowcolor")->toolTip(), "RGB = (70, 70, 70)");

  dialogs.colorAnswers.push_back({true, rgbColor(1, 2, 3)});
  f.mnuOutlineColor->trigger();
  EXPECT_EQ(entryColor(Subtitles.Colors(0)[2]), rgbColor(1, 2, 3));
  EXPECT_EQ(f.toolbarButton(f.Toolbar1, "outcolor")->toolTip(), "RGB = (1, 2, 3)");
}

TEST_F(Form1Documents, FontFromTheDialogShowsInTheFontLabel) {
  const QString srt = folder.write("wide.srt", kWideCue);
  Form1& f = startQuiet();
  ASSERT_TRUE(f.LoadFileToList(srt, true));
  const FontDialogResult chosen = test::chosenFont("Liberation Serif", 10, true);
  dialogs.fontAnswers.push_back(chosen);
  f.toolbarButton(f.Toolbar1, "font")->trigger();
  ASSERT_EQ(dialogs.fontRequests.size(), 1u);
  // The dialog has to open on the font the tab has now, not on the one about to be chosen.
  EXPECT_EQ(dialogs.fontRequests[0].family, "Arial");
  EXPECT_EQ(dialogs.fontRequests[0].pointSize, 22);
  const FontDescription& font = Subtitles.tab(0).style.Font;
  EXPECT_EQ(font.Name, "Liberation Serif");
  EXPECT_DOUBLE_EQ(font.Size, 10);
  EXPECT_TRUE(font.Bold);
  // The "B" at the end stands for the bold font asked for above.
  EXPECT_EQ(f.Text3->Caption(), "Liberation Serif (10), B");
  EXPECT_EQ(f.lblFont[0]->font().family(), "Liberation Serif");
  EXPECT_EQ(f.lblFont[0]->text(), "Liberation Serif");
  EXPECT_EQ(f.Picture1->surface().Font().Name, "Liberation Serif");
  QTextDocument shown;
  shown.setHtml(f.toolbarButton(f.Toolbar1, "font")->toolTip());
  EXPECT_EQ(shown.toPlainText(), "Liberation Serif (10), B");
  // The smaller font brings the wide line back inside: the check ran again.
  EXPECT_EQ(f.lblStatus2->text(), QString::number(Subtitles.tab(0).outside.size()) + " subtitle(s) outside safe viewing area");

  f.mnuFont->trigger();  // cancelled
  EXPECT_EQ(Subtitles.tab(0).style.Font.Name, "Liberation Serif");
}

// The check after a font change builds the outside list anew: the rows chosen in it stay
// chosen while they are still outside, and the current one is drawn in the new font.
TEST_F(Form1Documents, AFontChangeKeepsTheChosenOutsideRows) {
  const QByteArray wide(90, 'W');
  const QString srt = folder.write("wide.srt", "1\n00:00:01,000 --> 00:00:02,000\nfits\n\n2\n00:00:03,000 --> 00:00:04,000\n" +
                                                   wide + "\n\n3\n00:00:05,000 --> 00:00:06,000\n" + wide + "\n");
  Form1& f = startQuiet();
  ASSERT_TRUE(f.LoadFileToList(srt, true));
  f.toolbarButton(f.Toolbar2, "OnlyOut")->trigger();
  QTreeWidget* outside = f.ListView2[0];
  ASSERT_FALSE(outside->isHidden());
  ASSERT_EQ(outside->topLevelItemCount(), 2);
  // Row 1 is expected to be the current one later on. As it is not the top row, a rebuild that
  // merely went back to the first row would be noticed.
  selectRows(outside, {1, 0});
  const FontDialogResult chosen = test::chosenFont("Liberation Serif", 20);
  dialogs.fontAnswers.push_back(chosen);
  f.mnuFont->trigger();
  // At size 20 both lines of 90 letters are still outside, so neither row leaves the list and both
  // can stay chosen.
  ASSERT_EQ(outside->topLevelItemCount(), 2);
  // The item is asked for again because the rebuild makes new items; a pointer kept from before it
  // must not be used.
  EXPECT_EQ(outside->indexOfTopLevelItem(outside->currentItem()), 1);
  EXPECT_TRUE(outside->topLevelItem(0)->isSelected());
  EXPECT_TRUE(outside->topLevelItem(1)->isSelected());
  EXPECT_EQ(f.lblStatus3->text(), "2 subtitle(s) selected");
  // Taken before the click, which draws the current line afresh. Equal pictures show that the font
  // change had already redrawn it.
  const QImage drawn = SubDib.image();
  f.ListView2_ItemClick(0, outside->currentItem());
  EXPECT_EQ(drawn, SubDib.image());
}

TEST_F(Form1Documents, OutlineWidthFromMenuToolbarAndListStayInStep) {
  Form1& f = startQuiet();
  f.mnuOutlineWidthValue[3]->trigger();
  // Checks the stored width and the three controls that show it. The menu index is the width
  // itself, and exactly one of the entries 0 to 4 may be ticked.
  auto expectWidth = [&](int width) {
    EXPECT_EQ(Subtitles.OutlineWidth(0), width);
    EXPECT_EQ(f.Combo1->currentText(), QString::number(width));
    EXPECT_TRUE(f.toolbarButton(f.Toolbar1, QString("out%1").arg(width))->isChecked());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(f.mnuOutlineWidthValue[i]->isChecked(), i == width) << i;
  };
  expectWidth(3);
  f.toolbarButton(f.Toolbar1, "out1")->trigger();
  expectWidth(1);
  f.Combo1->setCurrentIndex(4);
  expectWidth(4);
}

TEST_F(Form1Documents, ShadowOffsetIsRoundedAndClamped) {
  Form1& f = startQuiet();
  // Halves go to the even neighbour: 7.5 gives 8 but 6.5 gives 6. Values beyond 32 bits stop at
  // the nearest limit, and text that is no number gives 0. The lowest limit is written as a
  // subtraction because 2147483648 does not fit an int before the minus sign applies.
  const struct {
    const char* typed;
    std::int32_t stored;
  } cases[] = {{"-4", -4}, {"abc", 0}, {"7.5", 8}, {"6.5", 6}, {"99999999999", 2147483647}, {"-1e20", -2147483647 - 1}};
  for (const auto& c : cases) {
    // Changing the text is enough to store the value; no Enter key or loss of focus is needed.
    f.txtShadowBevel->setText(c.typed);
    EXPECT_EQ(Subtitles.ShadowBevel(0), c.stored) << c.typed;
  }
}

TEST_F(Form1Documents, FontTagWarnsAndTakesTheShadowOffset) {
  const QString srt = folder.write("font.srt", "1\n00:00:01,000 --> 00:00:02,000\n<font color=#ff0000>red</font>\n");
  Form1& f = startQuiet();
  // Something other than 0, so that the 0 found afterwards must come from the load.
  f.txtShadowBevel->setText("3");
  // The load is silent, yet the warning appears: the silent flag holds back refusals and the box
  // about lines outside the area, but not this one.
  ASSERT_TRUE(f.LoadFileToList(srt, true));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "This subtitle has a '<font color=...>' tag. Shadow offset will be 0");
  EXPECT_EQ(Subtitles.ShadowBevel(0), 0);
  EXPECT_EQ(f.txtShadowBevel->text(), "0");
  EXPECT_EQ(Subtitles.OutlineWidth(0), 1);

  // During a batch conversion the warning is not shown; the shadow offset still goes.
  BatchRunning = true;
  f.txtShadowBevel->setText("5");
  // Not silent this time, so it is BatchRunning that keeps the box away.
  ASSERT_TRUE(f.LoadFileToList(srt, false));
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(Subtitles.ShadowBevel(0), 0);
}

TEST_F(Form1Documents, ScreenshotWithTwoLoadedTabs) {
  folder.write("English.Kestrava.exe.xml", QByteArray());
  const QString a = folder.write("Films/first film.srt", kTwoCues);
  // kWideCue ends with a line break, so the one that begins the added text makes the blank line
  // between the two cues.
  const QString b = folder.write("Films/second.srt", kWideCue + "\n2\n00:00:07,000 --> 00:00:08,000\nTwo\r\nlines\n");
  putSetting("MainWidth", "11700");
  putSetting("MainHeight", "8700");
  Form1& f = startQuiet();
  ASSERT_TRUE(f.LoadFileToList(a, true));
  f.selectStripTab(f.TabStrip1->count() - 1);
  ASSERT_TRUE(f.LoadFileToList(b, true));
  ASSERT_EQ(f.tabCount(), 2);
  // Picks the cue with two text lines, which the check of the render strip at the end relies on.
  f.ListView1[1]->setCurrentItem(f.ListView1[1]->topLevelItem(1));
  f.activateWindow();
  // Lets the event loop run so that pending layout and painting are done before the picture is
  // taken.
  QTest::qWait(50);
  const QString path = QDir(test::testOutputDir()).filePath("main-window-two-tabs.png");
  ASSERT_TRUE(f.grab().save(path));
  // Names the saved picture in the output if one of the checks below fails.
  SCOPED_TRACE(path.toStdString());
  // Every column header and the strip's tabs show their whole text.
  QTreeWidget* list = f.ListView1[1];
  const QFontMetrics fm(list->header()->font());
  // The fourth column is left out: it holds the subtitle text, which may be longer than any
  // column.
  for (int c = 0; c < 3; ++c) {
    EXPECT_GE(list->columnWidth(c), fm.horizontalAdvance(list->headerItem()->text(c))) << c;
  }
  EXPECT_GE(list->columnWidth(1), fm.horizontalAdvance("00:00:07,000"));
  // The render strip of a two-line subtitle reaches above the preview's bottom: it shows whole.
  ASSERT_GT(f.Picture1->height(), 0);
  // -1 means that no row of the preview is covered by another widget.
  EXPECT_EQ(firstCoveredRow(f, *f.Picture1), -1);
}

}  // namespace
}  // namespace kestrava
