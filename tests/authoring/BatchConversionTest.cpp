#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <map>
#include <stdexcept>

#include "TestSupport.h"
#include "ToolFixtures.h"
#include "authoring/AuthoringState.h"
#include "authoring/BatchConversion.h"
#include "authoring/BatchList.h"
#include "platform/UiService.h"

using namespace kestrava;
using test::TempProgramFolder;

namespace {

// A film as the stand-in window treats it.
struct Film {
  bool opens = true;
  QString subtitles;  // the first tab's file once it is open
  bool made = true;
  bool cancelled = false;
  QString output;
  std::function<void()> whileMaking;
};

// The main window's part of batch conversion, from a table of films, recording each step.
class FakeHost : public BatchConversionHost {
 public:
  void closeSubtitles() override {
    steps << "close";
    current_.clear();
  }
  bool openAviSilently(const QString& path) override {
    steps << "open " + QFileInfo(path).fileName();
    running << BatchRunning;
    if (throwOn == path) throw std::runtime_error("out of memory");
    current_ = path;
    return films[path].opens;
  }
  QString firstTabFile() override { return current_.isEmpty() ? QString() : films[current_].subtitles; }
  QuietRoadRun makeDivXQuietly() override {
    steps << "make " + QFileInfo(current_).fileName();
    Film& f = films[current_];
    if (f.whileMaking) f.whileMaking();
    return {f.made, f.cancelled, f.output, refusals[current_]};
  }

  std::map<QString, Film> films;
  std::map<QString, QString> refusals;  // why the road refused a film, by its path
  QStringList steps;
  QList<bool> running;  // BatchRunning as each film was opened
  QString throwOn;

 private:
  QString current_;
};

std::vector<BatchEntry> entriesOf(const QStringList& paths) {
  BatchList list;
  for (const QString& p : paths) list.add(p);
  return list.entries();
}

}  // namespace

TEST(BatchConversion, EveryFilmThatDoesNotGoThroughGetsItsLineInListOrder) {
  TempProgramFolder dir;
  const QString srt = dir.write("good.srt", "1\n");
  FakeHost host;
  const QString good = dir.write("good.avi", "g"), bad = dir.write("bad.avi", "b"), none = dir.write("none.avi", "n"),
                gone = dir.write("gone.avi", "x"), failing = dir.write("failing.avi", "f");
  host.films[good] = {true, srt, true, false, dir.file("good.divx"), {}};
  host.films[bad] = {false, srt, true, false, {}, {}};
  host.films[none] = {true, QString(), true, false, {}, {}};
  host.films[gone] = {true, dir.file("deleted.srt"), true, false, {}, {}};  // a tab whose file is gone
  host.films[failing] = {true, srt, false, false, dir.file("failing.divx"), {}};
  // Films the road refused, saying why: the reason follows the film's line, each of its lines
  // indented by two blanks.
  const QString refused = dir.write("refused.avi", "r"), twice = dir.write("twice.avi", "t");
  host.films[refused] = host.films[twice] = {true, srt, false, false, {}, {}};
  host.refusals[refused] = "A DivX is still being made. Wait until it is done.";
  host.refusals[twice] = "tmp can not be written:\nthe disk is full\n";
  const BatchResult result = runBatchConversion(entriesOf({bad, good, none, gone, failing, refused, twice}), host);
  EXPECT_EQ(result.lines, "Error opening file \"" + bad + "\"\r\n" +                                //
                              "Can not find any subtitles for \"" + none + "\"\r\n" +                  //
                              "Can not find any subtitles for \"" + gone + "\"\r\n" +                  //
                              "Convert failed with file \"" + failing + "\"\r\n" +                     //
                              "Convert failed with file \"" + refused + "\"\r\n" +                     //
                              "  A DivX is still being made. Wait until it is done.\r\n" +             //
                              "Convert failed with file \"" + twice + "\"\r\n" +                       //
                              "  tmp can not be written:\r\n  the disk is full\r\n");
  EXPECT_EQ(result.notConverted, 0);
  EXPECT_EQ(batchResultText(result), result.lines);
  EXPECT_EQ(host.steps, QStringList({"close", "open bad.avi", "close", "open good.avi", "make good.avi", "close",
                                     "open none.avi", "close", "open gone.avi", "close", "open failing.avi",
                                     "make failing.avi", "close", "open refused.avi", "make refused.avi", "close",
                                     "open twice.avi", "make twice.avi", "close"}));
}

TEST(BatchConversion, AllGoodSaysAllSeemsToBeOkInOneMessage) {
  TempProgramFolder dir;
  ScriptedUi ui;
  FakeHost host;
  const QString srt = dir.write("a.srt", "1\n");
  const QString a = dir.write("a.avi", "a"), b = dir.write("b.avi", "b");
  host.films[a] = {true, srt, true, false, dir.file("a.divx"), {}};
  host.films[b] = {true, srt, true, false, dir.file("b.divx"), {}};
  const BatchResult result = runBatchConversion(entriesOf({a, b}), host);
  EXPECT_TRUE(result.lines.isEmpty());
  EXPECT_TRUE(ui.messages.empty());
  showBatchResult(result);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "All seems to be ok");
  // The running program's own name: here the test's.
  EXPECT_EQ(ui.messages[0].title, "Batch results - test_authoring");
  EXPECT_EQ(ui.messages[0].buttons, MsgButtons::Ok);
  EXPECT_EQ(ui.messages[0].icon, MsgIcon::None);
}

// The title names the program as the user named its file, without the extension: a copy under
// another name says that name.
TEST(BatchConversion, TheResultsTitleNamesTheRunningProgram) {
  TempProgramFolder dir;
  const QString program = QDir(QCoreApplication::applicationDirPath()).filePath("kestrava_resulttitle");
  const struct {
    const char* name;
    const char* title;
  } cases[] = {{"Kestrava 2.exe", "Batch results - Kestrava 2"},
               {"kestrava-nightly", "Batch results - kestrava-nightly"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString copy = dir.file(c.name);
    ASSERT_TRUE(QFile::copy(program, copy));
    const test::ProcessResult r = test::runProgram(copy, {});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(r.out).trimmed(), c.title);
  }
}

// A cancelled wait asks whether to stop the whole list, unless it was the last film: Yes gives
// the films after it no line and counts them; No goes on with the next film.
TEST(BatchConversion, ACancelledWaitAsksWhetherToStopTheList) {
  const struct {
    const char* name;
    int cancelled;  // the film whose wait is cancelled
    std::deque<MsgResult> answers;
    int questions;
    QStringList made;
    int notConverted;
  } cases[] = {{"stop", 0, {MsgResult::Yes}, 1, {"make a.avi"}, 2},
               {"go on", 0, {MsgResult::No}, 1, {"make a.avi", "make b.avi", "make c.avi"}, 0},
               {"the last film", 2, {}, 0, {"make a.avi", "make b.avi", "make c.avi"}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempProgramFolder dir;
    ScriptedUi ui;
    ui.answers = c.answers;
    FakeHost host;
    const QString srt = dir.write("s.srt", "1\n");
    QStringList paths;
    for (const char* name : {"a", "b", "c"}) paths << dir.write(QString(name) + ".avi", name);
    for (int i = 0; i < 3; ++i) host.films[paths[i]] = {true, srt, i != c.cancelled, i == c.cancelled, {}, {}};
    const BatchResult result = runBatchConversion(entriesOf(paths), host);
    EXPECT_EQ(int(ui.messages.size()), c.questions);
    if (c.questions) {
      EXPECT_EQ(ui.messages[0].buttons, MsgButtons::YesNo);
      EXPECT_EQ(ui.messages[0].text,
                "Stop converting the list? Yes stops here: the 2 file(s) after this one are not converted. No goes "
                "on with the next file.");
    }
    EXPECT_EQ(host.steps.filter("make "), c.made);
    EXPECT_EQ(result.lines, "Convert failed with file \"" + paths[c.cancelled] + "\"\r\n");
    EXPECT_EQ(result.notConverted, c.notConverted);
    EXPECT_EQ(batchResultText(result),
              result.lines + (c.notConverted ? "Stopped: 2 file(s) of the list not converted\r\n" : ""));
    EXPECT_EQ(host.steps.back(), "close");
    EXPECT_FALSE(BatchRunning);
  }
}

// BatchRunning silences the safe-area check and the frame grab: it is set while the films are
// converted and cleared however the run ends, a run that ends on an exception included.
TEST(BatchConversion, BatchRunningIsClearedHoweverTheRunEnds) {
  TempProgramFolder dir;
  const QString srt = dir.write("s.srt", "1\n");
  const QString a = dir.write("a.avi", "a"), b = dir.write("b.avi", "b");
  {
    FakeHost host;
    host.films[a] = {false, srt, true, false, {}, {}};  // an error
    host.films[b] = {true, srt, false, true, {}, {}};   // a cancelled wait, the last film
    resetAuthoringState();
    runBatchConversion(entriesOf({a, b}), host);
    EXPECT_EQ(host.running, QList<bool>({true, true}));
    EXPECT_FALSE(BatchRunning);
  }
  {
    FakeHost host;
    host.films[a] = {true, srt, true, false, {}, {}};
    host.throwOn = b;
    EXPECT_THROW(runBatchConversion(entriesOf({a, b}), host), std::runtime_error);
    EXPECT_EQ(host.running, QList<bool>({true, true}));
    EXPECT_FALSE(BatchRunning);
  }
}

// With replacing on, "film.avi" writes "film.divx": when that name is listed after it, the
// film listed there is gone, and that entry gets its failure line instead of being converted
// (which would make "film.divx.divx" of the new film). A listed film that no output of the run
// replaced is converted as usual.
TEST(BatchConversion, AFilmThatAnEarlierOutputReplacedIsNotConverted) {
  for (const bool replacing : {true, false}) {
    SCOPED_TRACE(replacing);
    TempProgramFolder dir;
    const QString srt = dir.write("film.srt", "1\n");
    const QString avi = dir.write("film.avi", "the film");
    const QString old = dir.write("film.divx", "an older output");
    const QString output = replacing ? old : dir.file("film_.divx");
    FakeHost host;
    // The muxer writes a new file and renames it over the old one.
    host.films[avi] = {true, srt, true, false, output, [&] {
                         const QString part = dir.write(".film.divx.part", "the new film");
                         QFile::remove(output);
                         ASSERT_TRUE(QFile::rename(part, output));
                       }};
    host.films[old] = {true, srt, true, false, dir.file("film.divx.divx"), {}};
    const BatchResult result = runBatchConversion(entriesOf({avi, old}), host);
    if (replacing) {
      EXPECT_EQ(result.lines, "Convert failed with file \"" + old + "\"\r\n");
      EXPECT_EQ(host.steps, QStringList({"close", "open film.avi", "make film.avi", "close"}));
    } else {
      EXPECT_TRUE(result.lines.isEmpty()) << result.lines.toStdString();
      EXPECT_EQ(host.steps.filter("make "), QStringList({"make film.avi", "make film.divx"}));
    }
  }
}

// The same film is listed once, by file identity: another path to it, a symbolic or a hard
// link adds nothing, while a film whose name differs only in case is another film.
TEST(BatchList, TheSameFilmIsListedOnce) {
  TempProgramFolder dir;
  const QString film = dir.write("films/Film.avi", "one");
  const QString other = dir.write("films/film.avi", "two");
  ASSERT_EQ(::symlink(QFile::encodeName(film).constData(), QFile::encodeName(dir.file("link.avi")).constData()), 0);
  ASSERT_EQ(::link(QFile::encodeName(film).constData(), QFile::encodeName(dir.file("hard.avi")).constData()), 0);
  const struct {
    QString path;
    bool added;
  } cases[] = {{film, true},
               {film, false},
               {dir.file("films/../films/Film.avi"), false},
               {dir.file("link.avi"), false},
               {dir.file("hard.avi"), false},
               {other, true},
               {dir.file("missing.avi"), true},
               {dir.file("missing.avi"), false},
               {dir.file("Missing.avi"), true}};
  BatchList list;
  for (const auto& c : cases) EXPECT_EQ(list.add(c.path), c.added) << c.path.toStdString();
  EXPECT_EQ(list.paths(), QStringList({film, other, dir.file("missing.avi"), dir.file("Missing.avi")}));
}

// The folder button's films: ".avi" in any case, regular files only (no folder, FIFO or hidden
// file), sorted by name; a film listed already, through a link too, is not listed again.
TEST(BatchList, AFoldersFilmsAreItsAviFilesSortedByName) {
  TempProgramFolder dir;
  const QString f = dir.file("f");
  for (const char* name : {"b.AVI", "a.avi", "C.Avi", "notes.txt", "film.divx", "aavi", ".hidden.avi"}) {
    dir.write(QString("f/") + name, name);
  }
  QDir().mkpath(dir.file("f/folder.avi"));
  test::makeFifo(dir.file("f/pipe.avi"));
  ASSERT_EQ(::symlink("a.avi", QFile::encodeName(dir.file("f/link.avi")).constData()), 0);
  EXPECT_EQ(aviFilesIn(f), QStringList({f + "/a.avi", f + "/b.AVI", f + "/C.Avi", f + "/link.avi"}));
  EXPECT_EQ(aviFilesIn(f + "/"), aviFilesIn(f));

  BatchList list;
  ASSERT_TRUE(list.add(dir.write("elsewhere/x.avi", "x")));
  ASSERT_TRUE(list.add(f + "/b.AVI"));
  EXPECT_EQ(list.addFolder(f), 2);
  EXPECT_EQ(list.paths(), QStringList({dir.file("elsewhere/x.avi"), f + "/b.AVI", f + "/a.avi", f + "/C.Avi"}));
  EXPECT_EQ(list.addFolder(f), 0);
  EXPECT_EQ(list.addFolder(dir.file("no such folder")), 0);
}

TEST(BatchList, RemovingRowsKeepsTheOrderOfTheRest) {
  BatchList list;
  for (const char* name : {"/a.avi", "/b.avi", "/c.avi", "/d.avi", "/e.avi"}) list.add(name);
  list.removeRows({3, 1, 3, 9});
  EXPECT_EQ(list.paths(), QStringList({"/a.avi", "/c.avi", "/e.avi"}));
  list.clear();
  EXPECT_EQ(list.count(), 0);
}
