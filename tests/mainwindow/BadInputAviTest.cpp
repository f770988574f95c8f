// Films that are broken, odd or no films at all, opened with "Open avi" and made with "Create
// DivX": each is refused or made with its reason in words, an older ".divx" beside it survives
// a failed run byte for byte, the film itself is never touched, nothing half written is left
// beside it, and the window takes the next command.

#include <QTemporaryDir>
#include <QtEndian>
#include <functional>

#include "BadInputFixture.h"
#include "common/widgets/Info.h"

namespace kestrava {
namespace {

const QByteArray kCues =
    "1\r\n00:00:00,500 --> 00:00:01,400\r\nFirst line\r\n\r\n"
    "2\r\n00:00:01,600 --> 00:00:02,500\r\nSecond line\r\n";

// The AVI with a 10,000-character name in its video stream's "strn" chunk, the RIFF and list
// sizes grown to match.
QByteArray withLongStreamName(QByteArray avi) {
  const qsizetype strl = avi.indexOf("strl");
  if (strl < 8) return {};
  const QByteArray name = QByteArray(10000, 'N') + '\0';
  QByteArray strn("strn", 4);
  strn += test::le32(std::uint32_t(name.size())) + name + QByteArray(name.size() % 2, '\0');
  const qsizetype strlList = strl - 8;  // "LIST" and its size
  const qsizetype strlEnd = strlList + 8 + qFromLittleEndian<std::uint32_t>(avi.constData() + strlList + 4);
  avi.insert(strlEnd, strn);
  auto grow = [&](qsizetype sizeAt) {
    const std::uint32_t size = qFromLittleEndian<std::uint32_t>(avi.constData() + sizeAt);
    avi.replace(sizeAt, 4, test::le32(size + std::uint32_t(strn.size())));
  };
  grow(4);                             // RIFF
  grow(avi.indexOf("hdrl") - 4);       // LIST hdrl
  grow(strlList + 4);                  // LIST strl
  return avi;
}

struct AviCase {
  const char* name;
  // Makes the film at the path given from a good one there (or in its place).
  std::function<void(const QString&)> make;
  QStringList openMessages;  // "%1": the film's path
  // The message after "Create DivX": its start and its end ("" for none).
  QString createStarts, createEnds;
  int panelRows = 0;
  bool made = false;  // a new ".divx" replaced the older one
  QString lastRowEnds = {};  // how the stream panel's last row ends
};

class BadInputAvi : public test::BadInputFixture {};

TEST_F(BadInputAvi, EachFilmIsMadeOrRefusedWithItsReasonAndAnOlderDivXSurvives) {
  QTemporaryDir films;
  const QString good = films.filePath("good.avi");
  ASSERT_TRUE(test::makeAvi(good, {}));
  test::AviFixture silent;
  silent.audio = false;
  const QString noAudio = films.filePath("no audio.avi");
  ASSERT_TRUE(test::makeAvi(noAudio, silent));
  const QString audioOnly = films.filePath("audio only.avi");
  {
    test::AviFixture f;
    f.extraArgs = {"-vn"};
    ASSERT_TRUE(test::makeAvi(audioOnly, f));
  }
  auto copyOf = [](const QString& from) {
    return [from](const QString& path) {
      QFile::remove(path);
      ASSERT_TRUE(QFile::copy(from, path));
    };
  };
  const QString failed = "Creation failed\n\nDivXMux.exe: %1 (argument 1): ";
  const QString notAvi = "Error geting info for file\r\n%1 (byte 0): not an AVI file";
  const QString noFrame = "the video stream has no frame (is the file cut short?)";
  // The preview's frame grab says why it shows no frame.
  const QString noFrameToGrab = "Can not get frame of file '%1'";
  const std::vector<AviCase> cases = {
      {"cut after its headers",
       [&](const QString& path) { test::writeFile(path, test::cutAfterHeaders(test::readBytes(good))); },
       {noFrameToGrab}, failed, noFrame, 2},
      {"a zero rate in the video stream",
       [&](const QString& path) {
         copyOf(noAudio)(path);
         ASSERT_TRUE(test::patchChunk(path, "strh", 24, test::le32(0)));
       },
       {}, "Creation Finished!", "", 1, true},
      {"a zero scale in the video stream and no frame time",
       [&](const QString& path) {
         copyOf(noAudio)(path);
         ASSERT_TRUE(test::patchChunk(path, "avih", 0, test::le32(0)));
         ASSERT_TRUE(test::patchChunk(path, "strh", 20, test::le32(0)));
       },
       {}, "Creation Finished!", "", 1, true},
      {"no video stream", copyOf(audioOnly), {"There was an error working with the file:\r\n%1"}, failed,
       "the file has no video stream", 1},
      {"1,000 streams", [](const QString& path) { test::writeFile(path, test::aviWithStreams(1000)); },
       {"Frame not found"}, failed, noFrame, 1000},
      {"a stream name of 10,000 characters",
       [&](const QString& path) { test::writeFile(path, withLongStreamName(test::readBytes(noAudio))); },
       {}, "Creation Finished!", "", 1, true, "\r\n" + QString(64, u'N')},
      {"a file that is not RIFF", [](const QString& path) { test::writeFile(path, "AVI LIST not a RIFF at all"); },
       {notAvi}, "Load a valid avi file", "", 0},
      {"an empty file", [](const QString& path) { test::writeFile(path, ""); }, {notAvi}, "Load a valid avi file", "",
       0},
  };
  test::installProgramTools(folder.path());
  for (const AviCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString dir = films.filePath(QString("case %1").arg(&c - cases.data()));
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString avi = dir + "/film.avi";
    c.make(avi);
    test::writeFile(dir + "/film.srt", kCues);
    const QString older = dir + "/film.divx";
    test::writeFile(older, "an older film the user keeps");
    dialogs.messages.clear();
    Form1& f = startAfresh();
    ProgramOptions.ReplaceDivX = true;
    const Kept kept = keep({avi, dir + "/film.srt"});
    dialogs.fileAnswers.push_back({true, {avi}, 0});
    f.mnuOpenAvi->trigger();
    QStringList opened;
    for (QString m : c.openMessages) opened << m.replace("%1", avi);
    EXPECT_EQ(messageTexts(), opened);
    EXPECT_EQ(f.Info1->LineCount(), c.panelRows);
    if (c.panelRows > 0) {
      EXPECT_TRUE(f.Info1->Caption(c.panelRows, 2).endsWith(c.lastRowEnds)) << f.Info1->Caption(c.panelRows, 2).toStdString();
    }
    dialogs.messages.clear();
    f.mnuMakeDivX->trigger();
    ASSERT_EQ(messageTexts().size(), 1) << messageTexts().join("; ").toStdString();
    EXPECT_TRUE(messageTexts()[0].startsWith(QString(c.createStarts).replace("%1", avi))) << messageTexts()[0].toStdString();
    EXPECT_TRUE(messageTexts()[0].endsWith(c.createEnds)) << messageTexts()[0].toStdString();
    expectKept(kept);
    if (c.made) {
      EXPECT_EQ(test::probeStreams(older).size(), 2);
    } else {
      EXPECT_EQ(test::readBytes(older), "an older film the user keeps");
    }
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden),
              QStringList({"film.avi", "film.divx", "film.srt"}))
        << "nothing half written is left beside the film";
    expectAnswersNextCommand();
    closeForm();
    expectSettingsWhole();
  }
}

// The film goes between opening it and "Create DivX": the road asks for a film again, and
// nothing is made or left behind.
TEST_F(BadInputAvi, AFilmThatVanishedBeforeCreateDivXIsAskedFor) {
  QTemporaryDir films;
  const QString avi = films.filePath("film.avi");
  ASSERT_TRUE(test::makeAvi(avi, {}));
  test::writeFile(films.filePath("film.srt"), kCues);
  test::installProgramTools(folder.path());
  Form1& f = startAfresh();
  dialogs.fileAnswers.push_back({true, {avi}, 0});
  f.mnuOpenAvi->trigger();
  ASSERT_EQ(AviFile, avi);
  ASSERT_TRUE(QFile::remove(avi));
  f.mnuMakeDivX->trigger();
  EXPECT_EQ(messageTexts(), QStringList{"Load a valid avi file"});
  EXPECT_EQ(QDir(films.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"film.srt"});
  EXPECT_FALSE(QFileInfo::exists(folder.file("tmp")));
  expectAnswersNextCommand();
}

}  // namespace
}  // namespace kestrava
