// SubRip files that are broken, odd or no subtitles at all, opened as the user opens them (the
// open command, a drop, the film's matching files): each is read whole or refused with its
// reason, the other tabs keep what they hold, the file stays as it was, and the window takes
// the next command.

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QUrl>
#include <functional>

#include "BadInputFixture.h"

namespace kestrava {
namespace {

const QByteArray kGood =
    "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,000\r\nWorld\r\n";
const QString kTimeLineForm = "A time line reads HH:MM:SS,mmm --> HH:MM:SS,mmm, such as 00:01:02,500 --> 00:01:04,000.";

QByteArray randomBytes(int size, quint32 seed, bool withNul) {
  QRandomGenerator random(seed);
  QByteArray bytes(size, '\0');
  for (char& c : bytes) c = char(withNul ? random.bounded(256) : 1 + random.bounded(255));
  return bytes;
}

struct Row {
  QString show, hide, text;
  friend bool operator==(const Row&, const Row&) = default;
};
void PrintTo(const Row& r, std::ostream* os) {
  *os << r.show.toStdString() << " " << r.hide.toStdString() << " \"" << r.text.toStdString() << "\"";
}

struct SubRipCase {
  const char* name;
  QByteArray bytes;
  QString reason;         // after the path and CR LF; empty: the file is taken
  std::vector<Row> rows = {};  // when it is taken
};

class BadInputSubRip : public test::BadInputFixture {
 protected:
  // A window with a good file in tab 1 and the new tab 2 active, where the next file goes.
  Form1& startWithOneTab() {
    Form1& f = startAfresh();
    ProgramOptions.LoadAviAuto = false;
    EXPECT_TRUE(f.LoadFileToList(folder.write("kept.srt", kGood), true));
    f.selectStripTab(f.TabStrip1->count() - 1);
    EXPECT_EQ(Subtitles.CurIdx, 1);
    return f;
  }
  void expectFirstTabKept() {
    EXPECT_EQ(Subtitles.SrtFiles(0), folder.file("kept.srt"));
    EXPECT_EQ(Subtitles.tab(0).rows.size(), 2u);
  }
  static std::vector<Row> rowsOf(const SubtitleTab& tab) {
    std::vector<Row> rows;
    for (const SubtitleRow& r : tab.rows) rows.push_back({r.show, r.hide, r.text});
    return rows;
  }
  void drop(const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &enter);
    QDropEvent event(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &event);
  }
};

TEST_F(BadInputSubRip, EachFileIsReadWholeOrRefusedWithItsReason) {
  QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
  const QByteArray utf16File = utf16(QString::fromUtf8("1\r\n00:00:01,000 --> 00:00:02,000\r\nGr\xc3\xbc\xc3\x9f" "e\r\n"));
  const std::vector<SubRipCase> cases = {
      {"cut in the middle of a cue's text", kGood + "\r\n3\r\n00:00:05,000 --> 00:00:06,000\r\nWor",
       {},
       {{"00:00:01,000", "00:00:02,000", "Hello"},
        {"00:00:03,000", "00:00:04,000", "World"},
        {"00:00:05,000", "00:00:06,000", "Wor"}}},
      {"cut in the middle of a time line, after its arrow", kGood + "\r\n3\r\n00:00:05,000 --> 00:00:0",
       "Not a time line at line 10: \"00:00:05,000 --> 00:00:0\"\r\n" + kTimeLineForm},
      {"cut in the middle of a time line, before its arrow", kGood + "\r\n3\r\n00:00:05,00",
       "The file ends inside a cue, at line 9: \"3\"\r\n" + kTimeLineForm},
      {"cut after a cue's number", kGood + "\r\n3\r\n",
       "The file ends inside a cue, at line 9: \"3\"\r\n" + kTimeLineForm},
      {"a time line with letters", "1\r\n00:00:01,000 --> 00:00:02,0a0\r\nHi\r\n",
       "Not a time line at line 2: \"00:00:01,000 --> 00:00:02,0a0\"\r\n" + kTimeLineForm},
      {"letters for the hours", "1\r\nab:00:01,000 --> 00:00:02,000\r\nHi\r\n",
       "Not a time line at line 2: \"ab:00:01,000 --> 00:00:02,000\"\r\n" + kTimeLineForm},
      {"times beyond 99 hours", "1\r\n100:00:01,000 --> 100:00:02,000\r\nHi\r\n",
       "Not a time line at line 2: \"100:00:01,000 --> 100:00:02,000\"\r\n" + kTimeLineForm},
      {"a NUL byte", QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\nH\0i\r\n", 38),
       "Not a subtitle file: it holds NUL bytes, so it is no text."},
      {"UTF-16 with its byte-order mark", utf16File, {}, {{"00:00:01,000", "00:00:02,000", QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e")}}},
      {"a binary file named .srt", randomBytes(100000, 21, true),
       "Not a subtitle file: it holds NUL bytes, so it is no text."},
      {"a binary file without NUL bytes named .srt", randomBytes(100000, 22, false),
       "Not a subtitle file: none of its lines is a time line.\r\n" + kTimeLineForm},
  };
  for (const SubRipCase& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.messages.clear();
    Form1& f = startWithOneTab();
    const QString path = folder.write("opened.srt", c.bytes);
    const Kept kept = keep({path, folder.file("kept.srt")});
    dialogs.fileAnswers.push_back({true, {path}, 0});
    f.mnuOpenSrt->trigger();
    expectKept(kept);
    expectFirstTabKept();
    if (c.reason.isEmpty()) {
      EXPECT_EQ(messageTexts(), QStringList{});
      EXPECT_EQ(Subtitles.SrtFiles(1), path);
      EXPECT_EQ(rowsOf(Subtitles.tab(1)), c.rows);
    } else {
      EXPECT_EQ(messageTexts(), QStringList{path + "\r\n" + c.reason});
      EXPECT_EQ(Subtitles.SrtFiles(1), "") << "a file read half is never taken";
      EXPECT_TRUE(Subtitles.tab(1).rows.empty());
    }
    expectAnswersNextCommand();
    closeForm();
    expectSettingsWhole();
  }
}

// A cue whose hide time comes before its show time loads as written (the file may be the
// user's own, fixed later); the road makes the film without it and says which it left out.
TEST_F(BadInputSubRip, HideBeforeShowIsLeftOutOfTheFilmAndNamed) {
  QTemporaryDir films;
  const QString avi = test::makeAvi(films.filePath("film.avi"), {}).value_or(QString());
  ASSERT_FALSE(avi.isEmpty());
  const QString srt = films.filePath("film.srt");
  test::writeFile(srt, "1\r\n00:00:02,000 --> 00:00:01,000\r\nBackwards\r\n\r\n"
                       "2\r\n00:00:02,000 --> 00:00:03,000\r\nForwards\r\n");
  test::installProgramTools(folder.path());
  Form1& f = startAfresh();
  const Kept kept = keep({srt, avi});
  dialogs.fileAnswers.push_back({true, {avi}, 0});
  f.mnuOpenAvi->trigger();
  EXPECT_EQ(messageTexts(), QStringList{});
  ASSERT_EQ(Subtitles.tab(0).rows.size(), 2u);
  f.mnuMakeDivX->trigger();
  EXPECT_EQ(messageTexts(), QStringList{"Creation Finished!\n\nbmptoxsub.exe: warning: linkerfile0.txt:15: the hide "
                                        "time 00:00:01.000 is before the show time 00:00:02.000; the entry "
                                        "\"bmp00001.bmp\" is left out"});
  EXPECT_EQ(test::probeStreams(films.filePath("film.divx")).size(), 3);
  expectKept(kept);
  expectAnswersNextCommand();
}

// A folder whose name ends in ".srt" is no subtitle file, however it comes: dropped, it is passed
// over as a file that is not there; beside a film, it is not one of the film's subtitle files.
TEST_F(BadInputSubRip, AFolderNamedSrtIsPassedOver) {
  QTemporaryDir films;
  const QString avi = test::makeAvi(films.filePath("film.avi"), {}).value_or(QString());
  ASSERT_FALSE(avi.isEmpty());
  ASSERT_TRUE(QDir().mkpath(films.filePath("film.srt")));
  ASSERT_TRUE(QDir().mkpath(films.filePath(".srt")));
  test::writeFile(films.filePath("film.en.srt"), kGood);
  Form1& f = startWithOneTab();
  drop(films.filePath(".srt"));
  drop(films.filePath("film.srt"));
  EXPECT_EQ(messageTexts(), QStringList{});
  EXPECT_EQ(Subtitles.SrtFiles(1), "");
  expectFirstTabKept();
  dialogs.fileAnswers.push_back({true, {avi}, 0});
  f.mnuOpenAvi->trigger();
  EXPECT_EQ(AviFile, avi);
  EXPECT_EQ(messageTexts(), QStringList{});
  ASSERT_EQ(Subtitles.count(), 2) << "the film's one subtitle file, then a new tab";
  EXPECT_EQ(Subtitles.SrtFiles(0), films.filePath("film.en.srt"));
  EXPECT_TRUE(QFileInfo(films.filePath("film.srt")).isDir());
  expectAnswersNextCommand();
}

// A file of 200 MB of cues (four million of them) is far beyond any real subtitle file: it is
// refused at once, before it is read. Read, it took 5 GB of memory and froze the window for
// half a minute.
TEST_F(BadInputSubRip, AFileOf200MegabytesIsRefusedAtOnce) {
  const QString path = folder.file("huge.srt");
  {
    QByteArray block;
    for (int i = 0; block.size() < (1 << 20); ++i) {
      block += QByteArray::number(i + 1) + "\r\n00:00:01,000 --> 00:00:02,000\r\nLine\r\n\r\n";
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int mb = 0; mb < 200; ++mb) ASSERT_EQ(file.write(block), block.size());
  }
  Form1& f = startWithOneTab();
  const Kept kept = keep({path});
  dialogs.fileAnswers.push_back({true, {path}, 0});
  f.mnuOpenSrt->trigger();
  expectKept(kept);
  EXPECT_EQ(messageTexts(), QStringList{path + "\r\nNot a subtitle file: it is larger than 32 MB."});
  expectFirstTabKept();
  expectAnswersNextCommand();
}

}  // namespace
}  // namespace kestrava
