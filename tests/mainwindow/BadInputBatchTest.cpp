// Batch conversion of lists that hold what is no film by the time its turn comes, and two
// unattended "/auto" runs started at once on one program folder: one result message that names
// each film that did not go through, every other film made with its own subtitles, and nothing
// the user had touched.

#include <QApplication>
#include <QJsonObject>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include "BadInputFixture.h"
#include "authoring/TempFolder.h"
#include "authoring/widgets/frmBatch.h"
#include "mainwindow/widgets/BatchWaitDialog.h"

namespace kestrava {
namespace {

const QByteArray kCues =
    "1\r\n00:00:00,200 --> 00:00:00,600\r\nFirst line\r\n\r\n"
    "2\r\n00:00:00,700 --> 00:00:00,900\r\nSecond line\r\n";

// The number of XSUB pictures in each subtitle stream of a film, in stream order.
std::vector<int> pictureCounts(const QString& film) {
  const test::ReadFile read = test::readWithLibav(film);
  std::vector<int> counts;
  std::map<int, int> index;
  const QJsonArray streams = test::probeStreams(film);
  for (qsizetype i = 0; i < streams.size(); ++i) {
    if (streams[i].toObject()["codec_name"].toString() == "xsub") {
      index[int(i)] = int(counts.size());
      counts.push_back(0);
    }
  }
  for (const test::FilePacket& p : read.packets) {
    if (index.count(p.stream) && test::decodeXsub(p.data)) ++counts[std::size_t(index[p.stream])];
  }
  return counts;
}

class BadInputBatch : public test::BadInputFixture {
 protected:
  void SetUp() override {
    BadInputFixture::SetUp();
    putSetting("FrameForPreview", "-1");  // the tiny films have no frame 50
  }
  void TearDown() override {
    setModalRunner(previous_);
    BadInputFixture::TearDown();
  }
  QString makeFilm(const QString& name, const QByteArray& cues = kCues) {
    test::AviFixture f;
    f.seconds = 1;
    f.width = 320;
    f.height = 240;
    const QString avi = films.filePath(name + ".avi");
    EXPECT_TRUE(test::makeAvi(avi, f));
    test::writeFile(films.filePath(name + ".srt"), cues);
    return avi;
  }
  // Runs "Batch convert..." with `fill` working the list; `whileWaiting` runs once, while the
  // first film's batch runs.
  void runBatch(const std::function<void(frmBatch&)>& fill, const std::function<void()>& whileWaiting = {}) {
    previous_ = setModalRunner([fill](QDialog& dialog) {
      if (auto* batch = qobject_cast<frmBatch*>(&dialog)) {
        batch->show();
        fill(*batch);
        return batch->result();
      }
      return static_cast<int>(QDialog::Rejected);
    });
    bool waited = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (qobject_cast<BatchWaitDialog*>(w) && w->isVisible() && !waited) {
          waited = true;
          if (whileWaiting) whileWaiting();
        }
      }
    });
    watch.start(20);
    form->mnuBatchConvert->trigger();
    watch.stop();
    setModalRunner(previous_);
    previous_ = {};
  }
  void add(frmBatch& dialog, const QStringList& files) {
    dialogs.fileAnswers.push_back({true, files, 0});
    dialog.Command1->click();
  }
  QString results() const {
    if (dialogs.messages.size() != 1 || dialogs.messages[0].title != "Batch results - test_mainwindow") {
      return "not one result message: " + messageTexts().join("; ");
    }
    return dialogs.messages[0].text;
  }
  static QString quoted(const QString& path) { return "\"" + path + "\""; }

  QTemporaryDir films;
  ModalRunner previous_;
};

// A film that is gone by its turn fails alone; the films before and after it are made.
TEST_F(BadInputBatch, AnEntryThatVanishesBeforeItsTurnFailsAlone) {
  const QString a = makeFilm("a"), b = makeFilm("b"), c = makeFilm("c");
  test::installProgramTools(folder.path());
  startAfresh();
  const Kept kept = keep({a, c, films.filePath("a.srt"), films.filePath("b.srt"), films.filePath("c.srt")});
  runBatch(
      [&](frmBatch& d) {
        add(d, {a, b, c});
        d.OKButton->click();
      },
      [&] { ASSERT_TRUE(QFile::remove(b)); });
  EXPECT_EQ(results(), "Error opening file " + quoted(b) + "\r\n");
  EXPECT_EQ(pictureCounts(films.filePath("a.divx")), std::vector<int>{2});
  EXPECT_EQ(pictureCounts(films.filePath("c.divx")), std::vector<int>{2});
  EXPECT_FALSE(QFileInfo::exists(films.filePath("b.divx")));
  expectKept(kept);
  expectAnswersNextCommand();
}

// A folder named "x.avi" is no film: the folder button passes it over, and given by name it
// is a file that cannot be opened, while the film beside it is made.
TEST_F(BadInputBatch, AFolderNamedLikeAFilmIsNoFilm) {
  const QString good = makeFilm("good");
  const QString folderFilm = films.filePath("x.avi");
  ASSERT_TRUE(QDir().mkpath(folderFilm + "/inside"));
  test::installProgramTools(folder.path());
  startAfresh();
  QStringList listed;
  runBatch([&](frmBatch& d) {
    dialogs.folderAnswers.push_back({true, films.path()});
    d.Command4->click();
    add(d, {folderFilm});
    for (int i = 0; i < d.List1->count(); ++i) listed << d.List1->item(i)->text();
    d.OKButton->click();
  });
  EXPECT_EQ(listed, QStringList({good, folderFilm}));
  EXPECT_EQ(results(), "Error opening file " + quoted(folderFilm) + "\r\n");
  EXPECT_EQ(pictureCounts(films.filePath("good.divx")), std::vector<int>{2});
  EXPECT_EQ(QDir(folderFilm).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"inside"});
  EXPECT_FALSE(QFileInfo::exists(films.filePath("x.divx")));
  expectAnswersNextCommand();
}

// A film listed through a link and by its own name is one film: made once, beside the name it
// was first listed by, and neither the film nor the link is touched.
TEST_F(BadInputBatch, AFilmReachedThroughALinkIsMadeOnce) {
  const QString film = makeFilm("film");
  QDir().mkpath(films.filePath("links"));
  const QString link = films.filePath("links/linked.avi");
  ASSERT_TRUE(QFile::link(film, link));
  test::writeFile(films.filePath("links/linked.srt"), kCues);
  test::installProgramTools(folder.path());
  startAfresh();
  const Kept kept = keep({film, link});
  QStringList listed;
  runBatch([&](frmBatch& d) {
    add(d, {link});
    add(d, {film});
    for (int i = 0; i < d.List1->count(); ++i) listed << d.List1->item(i)->text();
    d.OKButton->click();
  });
  EXPECT_EQ(listed, QStringList{link});
  EXPECT_EQ(results(), "All seems to be ok");
  EXPECT_EQ(pictureCounts(films.filePath("links/linked.divx")), std::vector<int>{2});
  EXPECT_FALSE(QFileInfo::exists(films.filePath("film.divx")));
  expectKept(kept);
  expectAnswersNextCommand();
}

// Two "/auto" runs started at once on one program folder, as a file manager starts one per
// chosen film: one waits for "tmp" and says so, each ends with "Creation Finished!" and exit
// code 0, each film holds its own subtitles, and the settings file is whole.
TEST_F(BadInputBatch, TwoAutoRunsAtOnceTakeTurns) {
  const QString one = makeFilm("one");
  const QString two = makeFilm("two", kCues + "\r\n3\r\n00:00:00,950 --> 00:00:00,990\r\nThird line\r\n");
  test::installProgramTools(folder.path());
  putSetting("ReplaceDivX", "-1");
  const QString tmp = folder.file("tmp");
  ASSERT_TRUE(QDir().mkpath(tmp));
  // The test holds "tmp" first, so that both surely want it at once when it lets it go.
  TempFolderLock holder;
  ASSERT_TRUE(holder.open(tmp, nullptr));
  ASSERT_TRUE(holder.tryLock());
  const QString program = QDir(QCoreApplication::applicationDirPath()).filePath("kestrava_autorun");
  QProcess runs[2];
  QByteArray said[2];
  const QString films_[2] = {one, two};
  for (int i = 0; i < 2; ++i) {
    runs[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
    runs[i].start(program, {folder.path(), films_[i]});
    ASSERT_TRUE(runs[i].waitForStarted());
  }
  const QByteArray waiting = "waiting: Another DivX is being made in " + tmp.toUtf8() +
                             ". This one goes on when that one is done.\n";
  for (int i = 0; i < 2; ++i) {
    while (!said[i].contains(waiting)) {
      ASSERT_TRUE(runs[i].waitForReadyRead(60000)) << said[i].toStdString();
      said[i] += runs[i].readAllStandardOutput();
    }
  }
  holder.release();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(runs[i].waitForFinished(120000));
    said[i] += runs[i].readAllStandardOutput();
    EXPECT_EQ(runs[i].exitCode(), 0);
    EXPECT_EQ(said[i], waiting + "message: Creation Finished!\n");
  }
  EXPECT_EQ(pictureCounts(films.filePath("one.divx")), std::vector<int>{2});
  EXPECT_EQ(pictureCounts(films.filePath("two.divx")), std::vector<int>{3});
  expectSettingsWhole({{"ShowWelcome", "0"}, {"ReplaceDivX", "-1"}});
}

}  // namespace
}  // namespace kestrava
