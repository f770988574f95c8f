// Batch command scripts on the main window: from the batch menu, after every SubRip load, and
// on the road of an unattended "/auto" run into the ".divx".

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdlib>
#include <functional>
#include <unistd.h>

#include "Form1Fixture.h"
#include "ToolFixtures.h"
#include "documents/BatchCommands.h"
#include "documents/BatchScript.h"
#include "mainwindow/SubtitleBitmaps.h"

namespace kestrava {
namespace {

const QByteArray kRows =
    "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello there\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,000\r\nA much longer first line\r\nshort\r\n\r\n"
    "3\r\n00:00:05,000 --> 00:00:06,000\r\nWho?\r\n\r\n"
    "4\r\n00:00:07,000 --> 00:00:08,000\r\nTwo lines\r\nagain\r\n";

// Selects the rows of two lines and places them at 100, left.
BatchScriptText placingScript() {
  return {"place the long ones",
          {selectCommandLine({2, {}, false, {}, false}), posAlignmentCommandLine({100, u'l'})}};
}

class Form1Scripts : public test::Form1Fixture {
 protected:
  void SetUp() override {
    Form1Fixture::SetUp();
    putSetting("ShowWelcome", "0");
  }
  Form1& startWithRows() {
    Form1& f = start();
    ProgramOptions.LoadAviAuto = false;
    EXPECT_TRUE(f.LoadFileToList(folder.write("film.srt", kRows), true));
    return f;
  }
  QString writeScript(const QString& name, const BatchScriptText& script) {
    const QString path = folder.file(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    EXPECT_TRUE(writeBatchScript(path, script, &error)) << error.toStdString();
    return path;
  }
  QStringList tags(int tab = 0) const {
    QStringList all;
    for (const SubtitleRow& row : Subtitles.tab(tab).rows) all << row.tag;
    return all;
  }
  QStringList messageTexts() const {
    return dialogs.messageTexts();
  }
  int menuIndex(const QString& name) const {
    for (std::size_t i = 0; i < form->mnuBatch.size(); ++i) {
      if (form->mnuBatch[i]->text() == name) return static_cast<int>(i);
    }
    return -1;
  }
};

// A script from the batch menu runs every line in order on the active tab, reports a line it
// cannot read by its number and goes on; then the status line names the script, the selected
// count is shown and the current row is drawn anew.
TEST_F(Form1Scripts, ABatchMenuEntryRunsItsScript) {
  BatchScriptText script = placingScript();
  script.commands.insert(1, "PosAlignment 7");  // line 3: no comma
  script.commands.append("select , \"WHO\", \"\"");
  writeScript("place.kvx", script);
  writeScript("empty.kvx", {"nothing", {}});
  Form1& f = startWithRows();
  ASSERT_GT(menuIndex("place.kvx"), 0);
  QTreeWidget* all = f.ListView1[0];
  test::Form1Fixture::selectRows(all, {1, 0});
  f.ListView1_ItemClick(0, all->currentItem());
  const QImage before = SubDib.image();

  f.mnuBatch_Click(menuIndex("place.kvx"));
  EXPECT_EQ(messageTexts(), QStringList{"Error in batch at line 3"});
  EXPECT_EQ(tags(), QStringList({"", "|100l", "", "|100l"}));
  // The last Select, its text in capitals, chose the one row.
  EXPECT_EQ(all->selectedItems().size(), 1);
  EXPECT_TRUE(all->topLevelItem(2)->isSelected());
  EXPECT_EQ(f.lblStatus->text(), "Batch commands executed in file place.kvx");
  EXPECT_EQ(f.lblStatus3->text(), "1 subtitle(s) selected");
  const QImage after = SubDib.image();
  EXPECT_NE(after, before) << "the current row is drawn at its new alignment";
  f.ListView1_ItemClick(0, all->currentItem());
  EXPECT_EQ(SubDib.image(), after);

  // A script of its comment line alone changes nothing and still says so.
  dialogs.messages.clear();
  f.Timer1_Timer();
  test::Form1Fixture::selectRows(all, {0, 3});
  f.lblStatus3->clear();
  f.mnuBatch_Click(menuIndex("empty.kvx"));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(tags(), QStringList({"", "|100l", "", "|100l"}));
  EXPECT_EQ(f.lblStatus->text(), "Batch commands executed in file empty.kvx");
  EXPECT_EQ(f.lblStatus3->text(), "2 subtitle(s) selected");
}

TEST_F(Form1Scripts, AGoneScriptIsNotFound) {
  const QString path = writeScript("place.kvx", placingScript());
  Form1& f = startWithRows();
  const int entry = menuIndex("place.kvx");
  ASSERT_GT(entry, 0);
  ASSERT_TRUE(QFile::remove(path));
  f.mnuBatch_Click(entry);
  EXPECT_EQ(messageTexts(), QStringList{"File not found"});
  EXPECT_TRUE(f.lblStatus->text().isEmpty());
  EXPECT_EQ(tags(), QStringList({"", "", "", ""}));
}

// The script the options name runs after every SubRip load, into every tab the file goes to,
// but not after an ".idx" load; a name with nothing there is passed over without a word.
TEST_F(Form1Scripts, TheScriptToRunAfterALoadRunsAfterEverySubRipLoad) {
  const QString script = writeScript("scripts/after load.kvx", placingScript());
  Form1& f = startWithRows();
  ProgramOptions.BatchToRun = script;
  ProgramOptions.LoadSubManyTimes = 2;
  dialogs.fileAnswers.push_back({true, {folder.write("other.srt", kRows)}, 0});
  f.mnuOpenSrt_Click();
  ASSERT_EQ(Subtitles.count(), 2);
  for (int t : {0, 1}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(Subtitles.SrtFiles(t), folder.file("other.srt"));
    EXPECT_EQ(tags(t), QStringList({"", "|100l", "", "|100l"}));
  }
  EXPECT_EQ(f.lblStatus->text(), "Batch commands executed in file after load.kvx");
  EXPECT_EQ(f.lblStatus3->text(), "2 subtitle(s) selected");
  EXPECT_TRUE(dialogs.messages.empty());

  f.Timer1_Timer();
  f.selectStripTab(2);
  EXPECT_TRUE(f.LoadFileToList(folder.write("sub.idx", "# idx"), false));
  EXPECT_TRUE(f.lblStatus->text().isEmpty());
  EXPECT_TRUE(Subtitles.tab(2).rows.at(0).tag.isEmpty());

  for (const QString& none : {QString("   "), folder.file("scripts/gone.kvx")}) {
    ProgramOptions.BatchToRun = none;
    f.selectStripTab(0);
    EXPECT_TRUE(f.LoadFileToList(folder.file("film.srt"), true));
    EXPECT_EQ(tags(), QStringList({"", "", "", ""}));
    EXPECT_TRUE(f.lblStatus->text().isEmpty());
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

// A script that is a FIFO, a folder or cannot be read, from the menu or named by the options,
// is reported with its name and runs nothing; the window never waits on a FIFO. A FIFO or a
// folder named by the options used to be passed over without a word.
TEST_F(Form1Scripts, AScriptThatCannotBeReadIsReportedByName) {
  const QString inMenu = writeScript("odd.kvx", placingScript());
  Form1& f = startWithRows();
  const int entry = menuIndex("odd.kvx");
  ASSERT_GT(entry, 0);
  const QString elsewhere = folder.file("scripts/odd.kvx");
  QDir().mkpath(folder.file("scripts"));
  const struct {
    const char* name;
    std::function<void(const QString&)> make;
    const char* reason;
  } kinds[] = {
      {"FIFO", [](const QString& path) { test::makeFifo(path); }, "it is a FIFO, not a regular file"},
      {"folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }, "it is a folder"},
      {"unreadable",
       [](const QString& path) {
         test::writeFile(path, "# x\r\nSelect 2, \"\", \"\"\r\n");
         ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::WriteOwner));
       },
       "Permission denied"},
  };
  for (const auto& kind : kinds) {
    // Permissions do not keep the superuser out.
    if (QByteArray(kind.name) == "unreadable" && ::geteuid() == 0) continue;
    for (bool fromMenu : {true, false}) {
      SCOPED_TRACE(std::string(kind.name) + (fromMenu ? " from the menu" : " after a load"));
      const QString path = fromMenu ? inMenu : elsewhere;
      QFile::remove(path);
      QDir(path).removeRecursively();
      kind.make(path);
      dialogs.messages.clear();
      f.Timer1_Timer();
      if (fromMenu) {
        ProgramOptions.BatchToRun.clear();
        f.mnuBatch_Click(entry);
      } else {
        ProgramOptions.BatchToRun = path;
        EXPECT_TRUE(f.LoadFileToList(folder.file("film.srt"), true));
      }
      EXPECT_EQ(messageTexts(),
                QStringList{"Can not read the batch commands file " + path + ": " + kind.reason + "."});
      EXPECT_EQ(tags(), QStringList({"", "", "", ""}));
      EXPECT_TRUE(f.lblStatus->text().isEmpty());
    }
  }
}

// The pictures of one subtitle stream of a muxed film, decoded by libavcodec, in file order.
std::vector<test::DecodedXsub> subtitlePictures(const QString& film, int stream) {
  std::vector<test::DecodedXsub> pictures;
  for (const test::FilePacket& packet : test::readWithLibav(film).packets) {
    if (packet.stream != stream) continue;
    if (auto picture = test::decodeXsub(packet.data)) pictures.push_back(*picture);
  }
  return pictures;
}

// The first column drawn in rows `top` to `bottom` (excluded) of a picture; -1 when none is.
int firstDrawnColumn(const test::DecodedXsub& picture, int top, int bottom) {
  int first = -1;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (picture.pixels[std::size_t(y) * picture.width + x] == 0) continue;
      if (first < 0 || x < first) first = x;
      break;
    }
  }
  return first;
}

// "/auto" with a script to run after each load: the script places the rows before the road
// renders them, so the ".divx" shows those pictures higher up, lines aligned left, while the
// other rows keep the tab's place and centring.
TEST_F(Form1Scripts, AutoRunsTheScriptBeforeTheRoadSoTheFilmShowsThePlacedRows) {
  QTemporaryDir films;
  const QByteArray cues =
      "1\r\n00:00:00,200 --> 00:00:00,900\r\nA much longer first line\r\nshort\r\n\r\n"
      "2\r\n00:00:01,000 --> 00:00:01,800\r\nPlaced much longer first line\r\nshort\r\n";
  test::writeFile(films.filePath("film.srt"), cues);
  test::writeFile(films.filePath("film.de.srt"), cues);
  QString error;
  const auto avi = test::makeAvi(films.filePath("film.avi"), {}, &error);
  ASSERT_TRUE(avi) << error.toStdString();
  const QString script =
      writeScript("scripts/place.kvx", {"place", {selectCommandLine({0, "placed", false, {}, false}),
                                                  posAlignmentCommandLine({100, u'l'})}});
  putSetting("BatchToRun", script);
  putSetting("ShowDos", "0");
  test::installProgramTools(folder.path());
  start({"/auto", *avi});
  ASSERT_TRUE(form->isUnloaded());
  ASSERT_EQ(messageTexts(), QStringList{"Creation Finished!"});

  const QString out = films.filePath("film.divx");
  const QJsonArray streams = test::probeStreams(out);
  std::vector<int> subtitleStreams;
  for (qsizetype i = 0; i < streams.size(); ++i) {
    if (streams[i].toObject()["codec_name"].toString() == "xsub") subtitleStreams.push_back(int(i));
  }
  ASSERT_EQ(subtitleStreams.size(), 2u) << "both files were loaded and muxed";
  for (int stream : subtitleStreams) {
    SCOPED_TRACE(stream);
    const std::vector<test::DecodedXsub> pictures = subtitlePictures(out, stream);
    ASSERT_EQ(pictures.size(), 2u);
    const test::DecodedXsub& tabs = pictures[0];
    const test::DecodedXsub& placed = pictures[1];
    ASSERT_EQ(placed.height, tabs.height);
    // 100 over the bottom instead of the tab's 40.
    EXPECT_EQ((tabs.y + tabs.height) - (placed.y + placed.height), 100 - 40);
    // The short second line starts where the first does when aligned left, well to the right
    // of it when centred.
    const int half = tabs.height / 2;
    const int shift = firstDrawnColumn(placed, half, placed.height) - firstDrawnColumn(placed, 0, half);
    const int centred = firstDrawnColumn(tabs, half, tabs.height) - firstDrawnColumn(tabs, 0, half);
    EXPECT_LE(std::abs(shift), 3);
    EXPECT_GT(centred, 40);
  }
}

}  // namespace
}  // namespace kestrava
