#include <gtest/gtest.h>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QProcess>
#include <QThread>
#include <QCoreApplication>

#include "TestSupport.h"
#include "ToolFixtures.h"
#include "authoring/BatchReport.h"
#include "authoring/DivXRoad.h"
#include "authoring/StreamRows.h"
#include "platform/BatchLog.h"
#include "platform/PendingOutputName.h"
#include "authoring/TempFolder.h"

extern "C" {
#include <libavutil/avutil.h>
}

using namespace kestrava;
using test::TempProgramFolder;

namespace {

// Answers the road from queues and records what it was asked, as the window would show it.
class RecordingUi : public RoadUi {
 public:
  MsgResult message(int number, const QString&, MsgButtons buttons, const QString& text) override {
    numbers.push_back(number);
    details << text;
    if (buttons == MsgButtons::YesNo && !answers.empty()) {
      const MsgResult a = answers.front();
      answers.pop_front();
      return a;
    }
    return buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::Ok;
  }
  void problem(const QString& text) override { problems << text; }
  bool askToolPath(ToolKind tool, QString&) override {
    asked.push_back(tool);
    return false;
  }
  void status(const QString& text) override { statuses << text; }
  QString creatingBitmapsText() override { return "Creating Bitmaps... "; }
  WaitOutcome runAndWait(const BatchLaunch& launch) override {
    launches.push_back(launch);
    return wait ? wait(launch) : runBatchBlocking(launch);
  }
  void openOutput(const QString& path) override { opened << path; }
  bool waitForTempFolder(const QString& text, const std::function<bool()>& tryLock) override {
    waits << text;
    if (whileWaiting) whileWaiting();
    return !giveUpWaiting && waitForTempFolderBlocking(tryLock);
  }

  std::deque<MsgResult> answers;
  std::vector<int> numbers;
  QStringList problems, statuses, opened;
  QStringList details;  // what followed each message
  std::vector<ToolKind> asked;
  std::vector<BatchLaunch> launches;
  QStringList waits;
  std::function<void()> whileWaiting;
  bool giveUpWaiting = false;
  std::function<WaitOutcome(const BatchLaunch&)> wait;  // the wait for the batch, when not the plain one
};

PassTab tab(int index, const QString& file, const QString& language) {
  PassTab t;
  t.index = index;
  t.file = file;
  t.language = language;
  t.font.Name = "Arial";
  t.font.Size = 20;
  t.rows = {{"00:00:00,500", "00:00:01,400", "First line", ""},
            {"00:00:01,600", "00:00:02,500", "Two\r\n<i>lines</i>", "|60l"}};
  if (index == 1) t.rows.front().text = "Premi\xc3\xa8re";
  return t;
}

// A program folder with the tools, a film folder whose name holds blanks, the AVI and two
// SubRip files beside it.
struct RoadSetup {
  TempProgramFolder program;
  TempProgramFolder films;
  QString avi;
  RoadSnapshot snapshot;

  explicit RoadSetup(bool tools = true) {
    if (tools) test::installProgramTools(program.path());
    QDir().mkpath(films.file("My Films"));
    test::AviFixture f;
    f.seconds = 3;
    f.extraArgs = test::kTitledStreams;
    QString error;
    const auto made = test::makeAvi(films.file("My Films/film.avi"), f, &error);
    EXPECT_TRUE(made) << error.toStdString();
    avi = made.value_or(QString());
    snapshot.programFolder = program.path();
    snapshot.aviFile = avi;
    snapshot.tabs = {tab(0, films.write("My Films/film.srt", "1\n"), "en ENGLISH"),
                     tab(1, films.write("My Films/film.fr.srt", "1\n"), "fr FRENCH")};
    const avi::HeaderResult h = avi::readAviHeader(avi);
    if (h.header) {
      for (const StreamRow& r : streamRows(*h.header, "PAL").rows) snapshot.rows.push_back({r.kind, r.column2()});
    }
    snapshot.options.ShowDos = false;
  }
  QString output() const { return films.file("My Films/film.divx"); }
  // Puts a shell script in the place of the installed runner.
  void replaceRunner(const char* script) {
    const QString runner = program.file("kestrava-batch");
    QFile::remove(runner);
    program.write("kestrava-batch", script);
    QFile::setPermissions(runner, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
};

QStringList regularFiles(const QString& folder) {
  QStringList names = QDir(folder).entryList(QDir::Files);
  return names;
}

}  // namespace

TEST(DivXRoad, MakesTheDivXBesideTheAviWithTwoXsubStreams) {
  RoadSetup s;
  s.snapshot.options.deleteTemp = false;  // the bitmaps stay to compare with
  RecordingUi ui;
  DivXRoad road(s.snapshot, ui);
  ASSERT_TRUE(road.MakeFinalDivX(false)) << ui.problems.join("; ").toStdString();
  EXPECT_EQ(ui.numbers, std::vector<int>{kMsgFinished});
  EXPECT_TRUE(ui.problems.isEmpty());
  EXPECT_EQ(road.outputPath(), s.output());
  EXPECT_TRUE(ui.statuses.contains("Creating Bitmaps... 2"));
  EXPECT_EQ(ui.statuses.back(), "");
  ASSERT_EQ(ui.launches.size(), 1u);
  EXPECT_FALSE(ui.launches[0].visible);

  const QJsonArray streams = test::probeStreams(s.output());
  ASSERT_EQ(streams.size(), 4);
  EXPECT_EQ(streams[0].toObject()["codec_type"].toString(), "video");
  EXPECT_EQ(streams[1].toObject()["codec_type"].toString(), "audio");
  for (int i : {2, 3}) {
    EXPECT_EQ(streams[i].toObject()["codec_name"].toString(), "xsub") << i;
  }
  EXPECT_EQ(streams[2].toObject()["tags"].toObject()["title"].toString(), "Subtitle - en;02");
  EXPECT_EQ(streams[3].toObject()["tags"].toObject()["title"].toString(), "Subtitle - fr;02");
  EXPECT_EQ(test::frameMd5(s.avi, {"0:v"}), test::frameMd5(s.output(), {"0:v"}));
  EXPECT_EQ(test::frameMd5(s.avi, {"0:a"}), test::frameMd5(s.output(), {"0:a"}));
  const QString tmp = s.program.file("tmp");
  EXPECT_EQ(test::compareWithLinkerFile(s.output(), 2, tmp + "/linkerfile0.txt", 720, 576), "");
  EXPECT_EQ(test::compareWithLinkerFile(s.output(), 3, tmp + "/linkerfile1.txt", 720, 576), "");
}

// A tab's three colours, as the tab record holds them, reach the pass each in its own place:
// the linker file's palette, the bitmap's colour table and the pixels drawn in each, and from
// there the film (whose pictures decode to the linker file's, checked above).
TEST(DivXRoad, ATabsThreeColoursReachItsBitmaps) {
  RoadSetup s;
  s.snapshot.options.deleteTemp = false;
  SubtitleDocuments documents;
  SubtitleTab& t = documents.tab(0);
  t.SrtFile = s.snapshot.tabs[0].file;
  t.style.Font = s.snapshot.tabs[0].font;
  t.style.Colors[1] = gdi::RgbQuad{40, 30, 220, 0};   // fore, red
  t.style.Colors[2] = gdi::RgbQuad{60, 180, 20, 0};   // outline, green
  t.style.Colors[3] = gdi::RgbQuad{20, 60, 120, 0};   // shadow, brown
  t.style.OutlineWidth = 2;
  t.style.ShadowBevel = 3;
  t.rows = {{1, "00:00:00,500", "00:00:01,400", "First line", ""}};
  s.snapshot.tabs = passTabsFrom(documents, -100, 100);
  RecordingUi ui;
  DivXRoad road(s.snapshot, ui);
  ASSERT_TRUE(road.MakeFinalDivX(false)) << ui.problems.join("; ").toStdString();
  const QString tmp = s.program.file("tmp");
  const QStringList lines = QString::fromLatin1(test::readBytes(tmp + "/linkerfile0.txt")).split("\r\n");
  ASSERT_GT(lines.size(), 11);
  EXPECT_EQ(lines.mid(9, 3), QStringList({"1 (220, 30, 40)", "2 (20, 180, 60)", "3 (120, 60, 20)"}));
  const QByteArray bmp = test::readBytes(tmp + "/bmp00001.bmp");
  ASSERT_GT(bmp.size(), 118);
  for (int entry = 1; entry <= 3; ++entry) {
    const gdi::RgbQuad want = t.style.Colors[std::size_t(entry)];
    const char bgr[] = {char(want.rgbBlue), char(want.rgbGreen), char(want.rgbRed)};
    EXPECT_EQ(bmp.mid(54 + 4 * entry, 3), QByteArray(bgr, 3)) << entry;
  }
  std::array<int, 16> drawn{};
  for (qsizetype i = 118; i < bmp.size(); ++i) {
    ++drawn[std::size_t(quint8(bmp[i]) >> 4)];
    ++drawn[std::size_t(quint8(bmp[i]) & 15)];
  }
  EXPECT_GT(drawn[1], 0);
  EXPECT_GT(drawn[2], 0);
  EXPECT_GT(drawn[3], 0);
  EXPECT_EQ(test::compareWithLinkerFile(s.output(), 2, tmp + "/linkerfile0.txt", 720, 576), "");
}

TEST(DivXRoad, CleanUpFollowsTheOptions) {
  struct Case {
    bool all, bitmaps, others, quiet;
    bool bmpLeft, otherLeft;
  };
  const Case cases[] = {{true, false, false, false, false, false},
                        {false, true, false, false, false, true},
                        {false, false, true, false, true, false},
                        {false, false, false, true, false, false}};
  RoadSetup s;
  for (const Case& c : cases) {
    s.snapshot.options.deleteTemp = c.all;
    s.snapshot.options.deleteBmp = c.bitmaps;
    s.snapshot.options.deleteOther = c.others;
    s.snapshot.options.ReplaceDivX = true;
    RecordingUi ui;
    DivXRoad road(s.snapshot, ui);
    ASSERT_TRUE(road.MakeFinalDivX(c.quiet)) << ui.problems.join("; ").toStdString();
    EXPECT_EQ(ui.numbers.size(), c.quiet ? 0u : 1u);
    const QStringList left = regularFiles(s.program.file("tmp"));
    EXPECT_EQ(!left.filter(".bmp").isEmpty(), c.bmpLeft) << left.join(",").toStdString();
    EXPECT_EQ(left.contains("divxmux.bat"), c.otherLeft) << left.join(",").toStdString();
    EXPECT_EQ(left.contains("DivXMux.exe"), c.otherLeft);
    // The lock stays: a road waiting for it holds this very file open.
    EXPECT_TRUE(QFileInfo::exists(s.program.file("tmp/" + kTempLockName)));
  }
}

TEST(DivXRoad, MessagesThreeAndFourEndTheRoadWithNothingWritten) {
  RoadSetup s;
  struct Case {
    QString avi;
    QString firstTab;
    int message;
  };
  const Case cases[] = {{"", s.snapshot.tabs[0].file, kMsgLoadAvi},
                        {s.films.file("gone.avi"), s.snapshot.tabs[0].file, kMsgLoadAvi},
                        {s.avi, "", kMsgLoadSubtitle},
                        {s.avi, s.films.file("gone.srt"), kMsgLoadSubtitle}};
  for (const Case& c : cases) {
    RoadSnapshot snap = s.snapshot;
    snap.aviFile = c.avi;
    snap.tabs[0].file = c.firstTab;
    RecordingUi ui;
    DivXRoad road(snap, ui);
    EXPECT_FALSE(road.MakeFinalDivX(false));
    EXPECT_EQ(ui.numbers, std::vector<int>{c.message});
    EXPECT_FALSE(QFileInfo::exists(s.program.file("tmp")));
  }
}

TEST(DivXRoad, UnknownStreamsAreAskedOnceAndNoWritesNothing) {
  RoadSetup s;
  s.snapshot.rows.push_back({"Unknown", "\r\nNotes"});
  {
    RecordingUi ui;
    ui.answers = {MsgResult::No};
    DivXRoad road(s.snapshot, ui);
    EXPECT_FALSE(road.MakeFinalDivX(false));
    EXPECT_EQ(ui.numbers, std::vector<int>{kMsgUnknownStreams});
    EXPECT_FALSE(QFileInfo::exists(s.program.file("tmp/divxmux.bat")));
    EXPECT_TRUE(ui.launches.empty());
    EXPECT_FALSE(QFileInfo::exists(s.output()));
  }
  {
    // No subtitle in the first tab: the checks ask, and the batch stage does not ask again.
    RoadSnapshot snap = s.snapshot;
    snap.tabs[0].file.clear();
    RecordingUi ui;
    DivXRoad road(snap, ui);
    EXPECT_TRUE(road.MakeFinalDivX(false)) << ui.problems.join("; ").toStdString();
    EXPECT_EQ(ui.numbers, (std::vector<int>{kMsgUnknownStreams, kMsgFinished}));
    EXPECT_EQ(test::probeStreams(s.output()).size(), 3);
  }
}

TEST(DivXRoad, CancelledToolPathDialogEndsSilently) {
  RoadSetup s(false);
  RecordingUi ui;
  DivXRoad road(s.snapshot, ui);
  EXPECT_FALSE(road.MakeFinalDivX(false));
  EXPECT_EQ(ui.asked, std::vector<ToolKind>{ToolKind::DivXMux});
  EXPECT_TRUE(ui.numbers.empty());
  EXPECT_TRUE(ui.problems.isEmpty());
  EXPECT_TRUE(QDir(s.program.file("tmp")).entryList(QDir::Files).isEmpty());
}

// Success is an output this run wrote. An older output that a failed run leaves (replacing
// on) is no success, whether the muxer fails on the film or fails without touching anything.
TEST(DivXRoad, AnOutputThatWasThereBeforeAFailedRunIsNoSuccess) {
  const struct {
    const char* name;
    bool brokenFilm, failingMuxer;
  } cases[] = {{"a film the muxer cannot read", true, false}, {"a muxer that fails and writes nothing", false, true}};
  for (const auto& c : cases) {
    RoadSetup s;
    s.snapshot.options.ReplaceDivX = true;
    s.snapshot.options.RunDivX = true;
    if (c.brokenFilm) s.snapshot.aviFile = s.films.write("My Films/broken.avi", "RIFF....AVI not really");
    if (c.failingMuxer) {
      const QString muxer = s.program.write("DivXMux.exe", "#!/bin/sh\nexit 1\n");
      QFile::setPermissions(muxer, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QString old = outputPathFor(s.snapshot.aviFile, true, PathStyle::native(), [](const QString&) { return false; });
    test::writeFile(old, "an older output");
    RecordingUi ui;
    DivXRoad road(s.snapshot, ui);
    EXPECT_FALSE(road.MakeFinalDivX(false)) << c.name;
    EXPECT_EQ(ui.numbers, std::vector<int>{kMsgFailed}) << c.name;
    EXPECT_TRUE(ui.opened.isEmpty()) << c.name;
    // Our muxer removes the output it cannot make; one that fails otherwise leaves it as it was.
    if (c.failingMuxer) {
      EXPECT_EQ(test::readBytes(old), "an older output") << c.name;
    }
  }
}

TEST(DivXRoad, PathsThatCouldChangeTheBatchAreRefused) {
  RoadSetup s;
  // A backslash is split as a folder separator: "sub\\film.avi" would write "sub/film.divx".
  QDir().mkpath(s.films.file("My Films/sub"));
  const struct {
    const char* name;
    const char* reason;
  } cases[] = {{"say \"hi\".avi", "a double quote"},
               {"sub\\film.avi", "a backslash, which would be taken for a folder separator,"}};
  for (const auto& c : cases) {
    const QString odd = s.films.file(QString("My Films/") + c.name);
    ASSERT_TRUE(QFile::copy(s.avi, odd));
    RoadSnapshot snap = s.snapshot;
    snap.aviFile = odd;
    RecordingUi ui;
    DivXRoad road(snap, ui);
    EXPECT_FALSE(road.MakeFinalDivX(false));
    ASSERT_EQ(ui.problems.size(), 1) << c.name;
    EXPECT_EQ(ui.problems[0], QString("This path holds %1 and can not be used: %2").arg(c.reason, odd));
    EXPECT_FALSE(QFileInfo::exists(s.program.file("tmp"))) << c.name;
    EXPECT_TRUE(QDir(s.films.file("My Films/sub")).isEmpty()) << c.name;
  }
}

// A tab without lines would become a subtitle stream of no pictures: the road names it and
// writes nothing. Its ".idx" neighbour has no rows of its own and passes.
TEST(DivXRoad, ATabWithoutLinesIsRefusedByName) {
  RoadSetup s;
  PassTab idx = tab(2, s.films.write("My Films/film.idx", "# VobSub index file, v7\n"), "de GERMAN");
  idx.rows.clear();
  s.snapshot.tabs.insert(s.snapshot.tabs.begin(), idx);
  for (const std::size_t empty : {1u, 2u}) {
    RoadSnapshot snap = s.snapshot;
    snap.tabs[empty].rows.clear();
    RecordingUi ui;
    DivXRoad road(snap, ui);
    EXPECT_FALSE(road.MakeFinalDivX(false));
    EXPECT_TRUE(ui.numbers.empty());
    EXPECT_EQ(ui.problems, QStringList{"The subtitle file " + snap.tabs[empty].file +
                                       " holds no lines: close its tab or open a file that has lines."});
    EXPECT_FALSE(QFileInfo::exists(s.program.file("tmp")));
    EXPECT_FALSE(QFileInfo::exists(s.output()));
  }
}

// Every refusal of the road is its reason to end. Outside a quiet run the user is shown it; a
// quiet run (batch conversion) shows no box and keeps the reason for its results.
TEST(DivXRoad, AQuietRoadShowsNoRefusalAndKeepsItsReason) {
  RoadSetup s;
  const QString quotedFilm = s.films.file("My Films/say \"hi\".avi");
  ASSERT_TRUE(QFile::copy(s.avi, quotedFilm));
  const QString runner = s.program.file("kestrava-batch"), away = s.program.file("away");
  const struct {
    const char* name;
    std::function<void(RoadSnapshot&)> change;
    QString reason;
    int message;  // the numbered message that says it outside a quiet run; 0 for a plain one
  } cases[] = {
      {"a film path with a double quote", [&](RoadSnapshot& r) { r.aviFile = quotedFilm; },
       "This path holds a double quote and can not be used: " + quotedFilm, 0},
      {"a tab without lines", [](RoadSnapshot& r) { r.tabs[1].rows.clear(); },
       "The subtitle file " + s.snapshot.tabs[1].file + " holds no lines: close its tab or open a file that has lines.",
       0},
      {"no film", [](RoadSnapshot& r) { r.aviFile.clear(); }, kTextLoadAvi, kMsgLoadAvi},
      {"a first tab whose file is gone", [&](RoadSnapshot& r) { r.tabs[0].file = s.films.file("gone.srt"); },
       kTextLoadSubtitle, kMsgLoadSubtitle},
      {"no batch runner, found only once the bitmaps are made", [&](RoadSnapshot&) { QFile::rename(runner, away); },
       "The batch runner kestrava-batch is missing beside the program.", 0},
  };
  for (const auto& c : cases) {
    for (const bool quiet : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (quiet ? ", quiet" : ""));
      RoadSnapshot snap = s.snapshot;
      c.change(snap);
      RecordingUi ui;
      DivXRoad road(snap, ui);
      EXPECT_FALSE(road.MakeFinalDivX(quiet));
      if (QFileInfo::exists(away)) QFile::rename(away, runner);
      EXPECT_EQ(road.refusal(), c.reason);
      if (quiet) {
        EXPECT_TRUE(ui.numbers.empty());
        EXPECT_TRUE(ui.problems.isEmpty()) << ui.problems.join("; ").toStdString();
      } else if (c.message) {
        EXPECT_EQ(ui.numbers, std::vector<int>{c.message});
        EXPECT_TRUE(ui.problems.isEmpty()) << ui.problems.join("; ").toStdString();
      } else {
        EXPECT_TRUE(ui.numbers.empty());
        EXPECT_EQ(ui.problems, QStringList{c.reason});
      }
      EXPECT_FALSE(QFileInfo::exists(s.output()));
    }
  }
  // A road that went through, or that the user ended by an answer, refused nothing.
  RecordingUi ui;
  DivXRoad good(s.snapshot, ui);
  ASSERT_TRUE(good.MakeFinalDivX(true)) << good.refusal().toStdString();
  EXPECT_TRUE(good.refusal().isEmpty());
  RoadSetup without(false);
  DivXRoad cancelled(without.snapshot, ui);
  EXPECT_FALSE(cancelled.MakeFinalDivX(true));
  EXPECT_TRUE(cancelled.refusal().isEmpty());
}

// Two roads must not share "tmp". A road that finds it held by another waits, saying so, and
// touches nothing in it until the other lets it go; giving up the wait ends it without a word.
TEST(DivXRoad, ARoadWaitsWhileAnotherHoldsTheTemporaryFolder) {
  for (const bool giveUp : {false, true}) {
    RoadSetup s;
    const QString tmp = s.program.file("tmp");
    QDir().mkpath(tmp);
    TempFolderLock other;
    ASSERT_TRUE(other.open(tmp, nullptr));
    ASSERT_TRUE(other.tryLock());
    RecordingUi ui;
    ui.giveUpWaiting = giveUp;
    ui.whileWaiting = [&] {
      EXPECT_TRUE(QDir(tmp).entryList(QDir::Files).isEmpty()) << giveUp;
      if (!giveUp) other.release();
    };
    DivXRoad road(s.snapshot, ui);
    EXPECT_EQ(road.MakeFinalDivX(false), !giveUp) << ui.problems.join("; ").toStdString();
    const QString waiting = "Another DivX is being made in " + tmp + ". This one goes on when that one is done.";
    EXPECT_EQ(ui.waits, QStringList{waiting});
    EXPECT_TRUE(ui.statuses.contains(waiting));
    EXPECT_TRUE(ui.problems.isEmpty());
    EXPECT_EQ(ui.numbers, giveUp ? std::vector<int>{} : std::vector<int>{kMsgFinished});
    EXPECT_EQ(QFileInfo::exists(s.output()), !giveUp);
    // The folder is held for the road only.
    other.release();
    TempFolderLock after;
    ASSERT_TRUE(after.open(tmp, nullptr));
    EXPECT_TRUE(after.tryLock()) << giveUp;
  }
}

namespace {

// Every subtitle packet of a muxed file, as libavformat reads them.
std::vector<QByteArray> subtitlePackets(const QString& path) {
  const test::ReadFile file = test::readWithLibav(path);
  std::vector<QByteArray> packets;
  for (const test::FilePacket& p : file.packets) {
    if (file.types.at(std::size_t(p.stream)) == AVMEDIA_TYPE_SUBTITLE) packets.push_back(p.data);
  }
  return packets;
}

QString roadRunPath() { return QDir(QCoreApplication::applicationDirPath()).filePath("kestrava_roadrun"); }

}  // namespace

// Two programs started at once on one program folder (a file manager starts one per chosen
// film): each film gets its own pictures, the same as when it is made alone. The test holds
// the folder first, so that both surely want it at the same time when it lets it go.
TEST(DivXRoad, TwoRoadsAtOnceEachMuxTheirOwnPictures) {
  RoadSetup s;
  test::AviFixture f;
  f.seconds = 2;
  QString error;
  const auto other = test::makeAvi(s.films.file("My Films/other.avi"), f, &error);
  ASSERT_TRUE(other) << error.toStdString();
  struct Film {
    QString avi, srt, output;
    QStringList lines;
    std::vector<QByteArray> alone;
  };
  Film films[] = {{s.avi, s.snapshot.tabs[0].file, s.output(), {}, {}},
                  {*other, s.films.write("My Films/other.srt", "1\n"), s.films.file("My Films/other.divx"), {}, {}}};
  for (int i = 1; i <= 9; ++i) films[0].lines << QString("The first film's line %1").arg(i);
  for (int i = 1; i <= 4; ++i) films[1].lines << QString("Line %1 of the other").arg(i);
  auto argumentsOf = [&](const Film& film) { return QStringList{s.program.path(), film.avi, film.srt} + film.lines; };
  for (Film& film : films) {
    const test::ProcessResult alone = test::runProgram(roadRunPath(), argumentsOf(film));
    ASSERT_EQ(alone.exitCode, 0) << alone.out.toStdString() << alone.err.toStdString();
    film.alone = subtitlePackets(film.output);
    ASSERT_EQ(film.alone.size(), std::size_t(film.lines.size()));
    QFile::remove(film.output);
  }

  TempFolderLock holder;
  ASSERT_TRUE(holder.open(s.program.file("tmp"), nullptr));
  ASSERT_TRUE(holder.tryLock());
  QProcess roads[2];
  QByteArray said[2];
  for (int i = 0; i < 2; ++i) {
    roads[i].start(roadRunPath(), argumentsOf(films[i]));
    ASSERT_TRUE(roads[i].waitForStarted());
  }
  for (int i = 0; i < 2; ++i) {
    while (!said[i].contains("waiting: Another DivX is being made in ")) {
      ASSERT_TRUE(roads[i].waitForReadyRead(60000)) << said[i].toStdString();
      said[i] += roads[i].readAllStandardOutput();
    }
  }
  holder.release();
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(roads[i].waitForFinished(120000));
    said[i] += roads[i].readAllStandardOutput();
    EXPECT_EQ(roads[i].exitCode(), 0) << said[i].toStdString() << roads[i].readAllStandardError().toStdString();
    EXPECT_TRUE(subtitlePackets(films[i].output) == films[i].alone) << i;
    EXPECT_EQ(test::frameMd5(films[i].avi, {"0:v"}), test::frameMd5(films[i].output, {"0:v"})) << i;
  }
}

namespace {

// Adopts the orphans of what this test starts, and lets them go again: a detached batch whose
// starter has ended becomes this process's child, a zombie when it ends until it is reaped.
struct AdoptingOrphans {
  AdoptingOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 1); }
  ~AdoptingOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 0); }
};

char processState(qint64 pid) {
  QFile stat(QString("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray text = stat.readAll();
  const qsizetype close = text.lastIndexOf(')');
  return close > 0 && close + 2 < text.size() ? text.at(close + 2) : 0;
}

}  // namespace

TEST(DivXRoad, NoSecondRunWhileAnUnawaitedOneIsAlive) {
  RoadSetup s;
  // A runner that takes its time, so the first run is surely still alive.
  s.replaceRunner("#!/bin/sh\nexec sleep 30\n");
  s.snapshot.options.WaitToEndDos = false;
  // The ended batch stays a zombie until the test reaps it, as it may for a moment or two
  // under the reaper that adopts it in a session.
  const AdoptingOrphans adopting;
  RecordingUi first;
  EXPECT_FALSE(DivXRoad(s.snapshot, first).MakeFinalDivX(false));
  EXPECT_TRUE(first.numbers.empty());
  EXPECT_TRUE(first.problems.isEmpty()) << first.problems.join("; ").toStdString();
  ASSERT_GT(DivXRoad::detachedRunPid(), 0);
  EXPECT_TRUE(DivXRoad::anotherRunAlive());
  RecordingUi second;
  EXPECT_FALSE(DivXRoad(s.snapshot, second).MakeFinalDivX(false));
  EXPECT_EQ(second.problems.size(), 1);
  // The batch still reads "tmp": it holds the folder's lock, for another program too, until it
  // ends, however it ends.
  TempFolderLock other;
  ASSERT_TRUE(other.open(s.program.file("tmp"), nullptr));
  EXPECT_FALSE(other.tryLock());
  const qint64 pid = DivXRoad::detachedRunPid();
  ::kill(pid_t(pid), SIGKILL);
  for (int i = 0; i < 600 && !other.tryLock(); ++i) QThread::msleep(50);
  EXPECT_TRUE(other.held());
  // An ended batch that is not yet reaped is no run that is alive: the next road goes on.
  for (int i = 0; i < 600 && processState(pid) != 'Z'; ++i) QThread::msleep(50);
  ASSERT_EQ(processState(pid), 'Z');
  other.release();
  EXPECT_FALSE(DivXRoad::anotherRunAlive());
  s.replaceRunner("#!/bin/sh\nexit 1\n");
  s.snapshot.options.WaitToEndDos = true;
  RecordingUi third;
  EXPECT_FALSE(DivXRoad(s.snapshot, third).MakeFinalDivX(false));
  EXPECT_TRUE(third.problems.isEmpty()) << third.problems.join("; ").toStdString();
  EXPECT_EQ(third.numbers, std::vector<int>{kMsgFailed});
  ::waitpid(pid_t(pid), nullptr, 0);
}

// A muxer that is killed outright (SIGKILL) cannot remove its temporary output, a hidden file
// the size of the film beside it; after the failed run the road removes it, also the shorter
// temporary name of a film whose name is too long for the usual one.
TEST(DivXRoad, WhatAKilledMuxerLeftBesideTheFilmIsRemoved) {
  for (const QString& film : {QString("film"), QString(240, 'n')}) {
    SCOPED_TRACE(film.size());
    RoadSetup s;
    const QString avi = s.films.file("My Films/" + film + ".avi");
    if (avi != s.avi) {
      ASSERT_TRUE(QFile::copy(s.avi, avi));
    }
    s.snapshot.aviFile = avi;
    const QString output = s.films.file("My Films/" + film + ".divx");
    QString leftover, packedLeftover;
    {
      QTemporaryFile pending(pendingOutputTemplate(output));
      ASSERT_TRUE(pending.open());
      leftover = pending.fileName();
      QDir().mkpath(s.program.file("tmp"));
      QTemporaryFile packed(pendingOutputTemplate(s.program.file("tmp/aXsub0.xsub")));
      ASSERT_TRUE(packed.open());
      packedLeftover = packed.fileName();
    }
    // A muxer that starts its output and is killed, after a packer that was killed too.
    const QString muxer = s.program.file("DivXMux.exe");
    QFile::remove(muxer);
    s.program.write("DivXMux.exe", QString("#!/bin/sh\nprintf 'part of a film' > '%1'\nprintf 'part of a stream' > '%2'\n"
                                           "kill -9 $$\n")
                                       .arg(leftover, packedLeftover)
                                       .toUtf8());
    QFile::setPermissions(muxer, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString neighbour = s.films.write("My Films/.other.divx.AbCdEf.part", "another film's");
    RecordingUi ui;
    DivXRoad road(s.snapshot, ui);
    EXPECT_FALSE(road.MakeFinalDivX(false));
    EXPECT_EQ(ui.numbers, std::vector<int>{kMsgFailed});
    EXPECT_FALSE(QFileInfo::exists(leftover)) << leftover.toStdString();
    EXPECT_FALSE(QFileInfo::exists(packedLeftover)) << packedLeftover.toStdString();
    EXPECT_FALSE(QFileInfo::exists(output));
    EXPECT_TRUE(QFileInfo::exists(neighbour)) << "what was left for another output stays";
  }
}

// The tools' output may have gone to a console that has closed: the runner's log gives the
// final message the tool's own reason.
TEST(DivXRoad, AFailedRunSaysTheToolsReason) {
  RoadSetup s;
  s.snapshot.aviFile = s.films.write("My Films/broken.avi", "RIFF....AVI not really");
  RecordingUi ui;
  DivXRoad road(s.snapshot, ui);
  EXPECT_FALSE(road.MakeFinalDivX(false));
  ASSERT_EQ(ui.numbers, std::vector<int>{kMsgFailed});
  const QStringList lines = ui.details[0].split('\n');
  ASSERT_FALSE(ui.details[0].isEmpty());
  EXPECT_LE(lines.size(), kReportFailureLines);
  EXPECT_TRUE(lines.back().startsWith("DivXMux.exe: ") && lines.back().contains("broken.avi"))
      << ui.details[0].toStdString();
  for (const QString& line : lines) EXPECT_LE(line.size(), kReportLineChars) << line.toStdString();
}

// Cancelled by the user, a run ends by the user's word: its message is not followed by what the
// tools said so far, as a failed run's is. The muxer says something, then takes its time until
// the wait is cancelled as the window's Cancel does, by ending the runner.
TEST(DivXRoad, ACancelledRunSaysNothingOfTheTools) {
  RoadSetup s;
  s.snapshot.options.deleteTemp = false;  // the log stays, to see what the tools said
  const QString started = s.films.file("started");
  const QString muxer = s.program.file("DivXMux.exe");
  QFile::remove(muxer);
  s.program.write("DivXMux.exe", QString("#!/bin/sh\necho 'DivXMux.exe: halfway through the film' >&2\n"
                                         "touch '%1'\nexec sleep 30\n")
                                     .arg(started)
                                     .toUtf8());
  QFile::setPermissions(muxer, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  RecordingUi ui;
  ui.wait = [&](const BatchLaunch& launch) {
    QProcess batch;
    batch.setWorkingDirectory(launch.workingDirectory);
    batch.start(launch.program, launch.arguments);
    if (!batch.waitForStarted(-1)) return WaitOutcome::NotStarted;
    for (int i = 0; i < 600 && !QFileInfo::exists(started); ++i) QThread::msleep(50);
    batch.terminate();
    batch.waitForFinished(30000);
    return WaitOutcome::Cancelled;
  };
  DivXRoad road(s.snapshot, ui);
  EXPECT_FALSE(road.MakeFinalDivX(false));
  EXPECT_TRUE(road.waitCancelled());
  ASSERT_TRUE(QFileInfo::exists(started)) << "the muxer never ran";
  EXPECT_EQ(ui.numbers, std::vector<int>{kMsgFailed});
  EXPECT_EQ(ui.details, QStringList{""});
  EXPECT_TRUE(readBatchLog(s.program.file("tmp/divxmux.log")).lines.contains("DivXMux.exe: halfway through the film"));
}

// The runner's log of an earlier run is no reason of this one, even with a runner that does not
// start a log of its own (the road removes it before the run).
TEST(DivXRoad, AnEarlierRunsLogIsNotThisRunsReason) {
  RoadSetup s;
  s.replaceRunner("#!/bin/sh\nexit 1\n");
  RecordingUi ui;
  DivXRoad road(s.snapshot, ui);
  const bool bmpToXSub = s.snapshot.options.UseBmpToXSub;
  ASSERT_TRUE(road.CreateBitmaps(!bmpToXSub)) << ui.problems.join("; ").toStdString();
  test::writeFile(s.program.file("tmp/divxmux.log"), "DivXMux.exe: an earlier run's reason\n");
  EXPECT_FALSE(road.CreateBat(bmpToXSub, false));
  EXPECT_EQ(ui.numbers, std::vector<int>{kMsgFailed});
  EXPECT_EQ(ui.details, QStringList{""});
}

// An entry the tools leave out is named in the final message, by either method.
TEST(DivXRoad, AGoodRunNamesTheEntriesTheToolsLeftOut) {
  const struct {
    bool bmpToXSub;
    int reversed;  // entries whose hide time is before their show time
    const char* tool;
    int shown;
  } cases[] = {{true, 1, "bmptoxsub.exe", 1}, {false, 7, "DivXMux.exe", kReportWarningLines}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    RoadSetup s;
    s.snapshot.options.UseBmpToXSub = c.bmpToXSub;
    for (int i = 0; i < c.reversed; ++i) {
      s.snapshot.tabs[0].rows.push_back({QString("00:00:02,%1").arg(900 - i), "00:00:02,600", "Backwards", ""});
    }
    RecordingUi ui;
    DivXRoad road(s.snapshot, ui);
    ASSERT_TRUE(road.MakeFinalDivX(false)) << ui.problems.join("; ").toStdString();
    ASSERT_EQ(ui.numbers, std::vector<int>{kMsgFinished});
    const QStringList lines = ui.details[0].split('\n');
    ASSERT_EQ(lines.size(), c.shown + (c.reversed > c.shown ? 1 : 0)) << ui.details[0].toStdString();
    for (int i = 0; i < c.shown; ++i) {
      EXPECT_TRUE(lines[i].startsWith(QString(c.tool) + ": warning: ")) << lines[i].toStdString();
      EXPECT_TRUE(lines[i].contains("the hide time 00:00:02.600 is before the show time 00:00:02."))
          << lines[i].toStdString();
    }
    if (c.reversed > c.shown) {
      EXPECT_EQ(lines.back(), QString("and %1 more").arg(c.reversed - c.shown));
    }
  }
  // A run without warnings says only that it finished.
  RoadSetup s;
  RecordingUi ui;
  ASSERT_TRUE(DivXRoad(s.snapshot, ui).MakeFinalDivX(false));
  EXPECT_EQ(ui.details, QStringList{""});
}

// Puts a shell script at DivXMux.exe that runs `before` in the muxer's folder, then the real
// muxer (moved to program/real) with its arguments.
bool wrapTheMuxer(RoadSetup& s, const QString& before) {
  const QString realMuxer = s.program.file("real/DivXMux.exe");
  QDir().mkpath(s.program.file("real"));
  if (!QFile::rename(s.program.file("DivXMux.exe"), realMuxer)) return false;
  const QString script = "#!/bin/sh\n" + before + QString("exec '%1' \"$@\"\n").arg(realMuxer);
  return QFile::setPermissions(s.program.write("DivXMux.exe", script.toUtf8()),
                               QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Batch conversion never waits for a key, even with the console and its pause on: the batch
// is read while it runs, by a muxer that keeps a copy, since the quiet clean-up removes it.
TEST(DivXRoad, AQuietRunsBatchHasNoPause) {
  RoadSetup s;
  const QString kept = s.films.file("kept.bat");
  ASSERT_TRUE(wrapTheMuxer(s, QString("/bin/cp divxmux.bat '%1'\n").arg(kept)));
  s.snapshot.options.ShowDos = true;
  s.snapshot.options.ShowDosPause = true;
  // No terminal to show the console in: the batch runs hidden, as in a session without one.
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", s.program.file("real").toLocal8Bit());
  RecordingUi ui;
  const bool made = DivXRoad(s.snapshot, ui).MakeFinalDivX(true);
  qputenv("PATH", path);
  ASSERT_TRUE(made) << ui.problems.join("; ").toStdString();
  EXPECT_TRUE(ui.numbers.empty());
  ASSERT_EQ(ui.launches.size(), 1u);
  EXPECT_FALSE(ui.launches[0].visible);
  const QString batch = QString::fromUtf8(test::readBytes(kept));
  EXPECT_TRUE(batch.contains("divxmux.exe -v ")) << batch.toStdString();
  EXPECT_FALSE(batch.contains("pause", Qt::CaseInsensitive)) << batch.toStdString();
  EXPECT_FALSE(QFileInfo::exists(s.program.file("tmp/divxmux.bat")));
}

// Once bmptoxsub.exe has packed every tab, the bitmaps the clean-up would remove go while the
// muxer still runs; kept bitmaps stay. The muxer, wrapped, waits up to two seconds for them to
// go and notes how many it still sees.
TEST(DivXRoad, TheBitmapsGoWhileTheMuxerCopiesTheFilm) {
  RoadSetup s;
  const QString seen = s.films.file("seen.txt");
  ASSERT_TRUE(wrapTheMuxer(s, QString("i=0\n"
                                      "while ls *.bmp >/dev/null 2>&1 && [ $i -lt 200 ]; do sleep 0.01; i=$((i+1)); done\n"
                                      "ls *.bmp 2>/dev/null | wc -l > '%1'\n")
                                  .arg(seen)));
  s.snapshot.options.ReplaceDivX = true;
  s.snapshot.options.deleteTemp = false;
  s.snapshot.options.deleteOther = false;
  for (const bool removed : {true, false}) {
    SCOPED_TRACE(removed ? "bitmaps removed" : "bitmaps kept");
    s.snapshot.options.deleteBmp = removed;
    RecordingUi ui;
    ASSERT_TRUE(DivXRoad(s.snapshot, ui).MakeFinalDivX(false)) << ui.problems.join("; ").toStdString();
    const int during = test::readBytes(seen).trimmed().toInt();
    const QStringList left = regularFiles(s.program.file("tmp")).filter(".bmp");
    if (removed) {
      EXPECT_EQ(during, 0);
      EXPECT_TRUE(left.isEmpty()) << left.join(",").toStdString();
    } else {
      EXPECT_GT(during, 0);
      EXPECT_FALSE(left.isEmpty());
    }
  }
}
