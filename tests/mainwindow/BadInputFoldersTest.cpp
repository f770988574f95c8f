// The DivX road where the folders will not take what it writes: a program folder that cannot be
// written, a film folder that cannot be written, a disk that fills up during the bitmap pass.
// Each says so, leaves nothing half written, keeps what the user had, and the window takes the
// next command. "Cannot be written" binds root only as another user: as root these tests run
// as "nobody" for the while.

#include <QCoreApplication>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "BadInputFixture.h"
#include "authoring/TempFolder.h"

namespace kestrava {
namespace {

const QByteArray kCues =
    "1\r\n00:00:00,200 --> 00:00:00,600\r\nFirst line\r\n\r\n"
    "2\r\n00:00:00,700 --> 00:00:00,900\r\nSecond line\r\n";

constexpr auto kReadOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                           QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
constexpr auto kWritable = kReadOnly | QFileDevice::WriteOwner;

class BadInputFolders : public test::BadInputFixture {
 protected:
  void SetUp() override {
    BadInputFixture::SetUp();
    putSetting("FrameForPreview", "-1");
    previousCache_ = qgetenv("XDG_CACHE_HOME");
  }
  void TearDown() override {
    qputenv("XDG_CACHE_HOME", previousCache_);
    BadInputFixture::TearDown();
  }
  // A small film and its subtitles in `dir`.
  static QString makeFilm(const QString& dir) {
    test::AviFixture f;
    f.seconds = 1;
    f.width = 320;
    f.height = 240;
    const QString avi = dir + "/film.avi";
    EXPECT_TRUE(test::makeAvi(avi, f));
    test::writeFile(dir + "/film.srt", kCues);
    return avi;
  }
  // Gives the folder and what is in it to "nobody" (when the test runs as root) and sets its
  // permissions.
  static void handOver(const QString& dir, QFileDevice::Permissions permissions) {
    for (const QFileInfo& info : QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
      ASSERT_TRUE(test::AsUserNobody::giveToNobody(info.filePath())) << info.filePath().toStdString();
    }
    ASSERT_TRUE(test::AsUserNobody::giveToNobody(dir)) << dir.toStdString();
    ASSERT_TRUE(QFile::setPermissions(dir, permissions));
  }
  void openFilm(Form1& f, const QString& avi) {
    dialogs.fileAnswers.push_back({true, {avi}, 0});
    f.mnuOpenAvi->trigger();
    ASSERT_EQ(AviFile, avi) << messageTexts().join("; ").toStdString();
  }

  QByteArray previousCache_;
};

#define SKIP_UNLESS_PERMISSIONS_BIND(user)                                                 \
  if (!(user).permissionsBind()) {                                                         \
    GTEST_SKIP() << "running as root with no user \"nobody\" to be: permissions do not bind"; \
  }

// The road works in a "tmp" of the user's own and says where; nothing is made in the program
// folder, and the settings file there stays as it was.
TEST_F(BadInputFolders, AProgramFolderThatCannotBeWrittenUsesAFolderOfTheUser) {
  QTemporaryDir films, cache;
  const QString avi = makeFilm(films.path());
  test::installProgramTools(folder.path());
  handOver(films.path(), kWritable);
  handOver(cache.path(), kWritable);
  qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
  const QByteArray settings = test::readBytes(folder.file("Kestrava.ini"));
  handOver(folder.path(), kReadOnly);
  {
    test::AsUserNobody user;
    SKIP_UNLESS_PERMISSIONS_BIND(user);
    Form1& f = startAfresh();
    openFilm(f, avi);
    f.mnuMakeDivX->trigger();
    EXPECT_EQ(messageTexts(), QStringList{"Creation Finished!"});
    EXPECT_TRUE(f.lblStatus->text().startsWith("Temporary files are in " + cache.path() + "/"))
        << f.lblStatus->text().toStdString();
    EXPECT_EQ(test::probeStreams(films.filePath("film.divx")).size(), 3);
    expectAnswersNextCommand();
    closeForm();
  }
  EXPECT_FALSE(QFileInfo::exists(folder.file("tmp")));
  EXPECT_EQ(test::readBytes(folder.file("Kestrava.ini")), settings);
  QFile::setPermissions(folder.path(), kWritable);
}

// The output cannot be written beside the film: the muxer says so, and nothing is left in the
// film's folder.
TEST_F(BadInputFolders, AFilmFolderThatCannotBeWrittenIsToldAndGetsNothing) {
  QTemporaryDir films;
  const QString avi = makeFilm(films.path());
  test::installProgramTools(folder.path());
  handOver(folder.path(), kWritable);
  handOver(films.path(), kReadOnly);
  const Kept kept = keep({avi, films.filePath("film.srt")});
  {
    test::AsUserNobody user;
    SKIP_UNLESS_PERMISSIONS_BIND(user);
    Form1& f = startAfresh();
    openFilm(f, avi);
    f.mnuMakeDivX->trigger();
    EXPECT_EQ(messageTexts(), QStringList{"Creation failed\n\nDivXMux.exe: " + films.filePath("film.divx") +
                                          ": cannot write the output here (Permission denied)"});
    expectAnswersNextCommand();
    closeForm();
  }
  QFile::setPermissions(films.path(), kWritable);
  EXPECT_EQ(QDir(films.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"film.avi", "film.srt"}));
  expectKept(kept);
  expectSettingsWhole();
}

// --- a full disk -----------------------------------------------------------------------------

// Set in the copy of this test that runs in a mount namespace of its own.
constexpr const char* kInNamespace = "KESTRAVA_TEST_IN_MOUNT_NAMESPACE";

// The disk under "tmp" fills up in the middle of the bitmap pass: the pass says what it could
// not write, leaves none of its bitmaps, nothing is made beside the film and an older ".divx"
// there is kept. The small disk is a tmpfs mounted on "tmp", which only a process of its own
// mount namespace may do: the test runs itself once more under unshare(1), so the mount goes
// with that process and none is ever left behind.
TEST_F(BadInputFolders, AFullDiskDuringTheBitmapPassIsToldAndLeavesNothing) {
  if (qEnvironmentVariableIsEmpty(kInNamespace)) {
    const QString unshare = QStandardPaths::findExecutable("unshare");
    if (::geteuid() != 0 || unshare.isEmpty()) {
      GTEST_SKIP() << "mounting a small tmpfs needs root and unshare(1)";
    }
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess copy;
    copy.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kInNamespace, "1");
    copy.setProcessEnvironment(env);
    copy.start(unshare, {"--mount", "--propagation", "private", QCoreApplication::applicationFilePath(),
                         QString("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name())});
    ASSERT_TRUE(copy.waitForFinished(300000));
    const QString said = QString::fromUtf8(copy.readAll());
    if (said.contains("[  SKIPPED ]") || (copy.exitCode() != 0 && !said.contains("[ RUN      ]"))) {
      GTEST_SKIP() << "no tmpfs could be mounted here: " << said.right(600).toStdString();
    }
    EXPECT_EQ(copy.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains("[  PASSED  ] 1 test")) << said.toStdString();
    return;
  }

  QTemporaryDir films;
  const QString avi = makeFilm(films.path());
  // Enough lines that their bitmaps surely do not fit in what is left.
  QByteArray many;
  for (int i = 0; i < 200; ++i) {
    many += QByteArray::number(i + 1) + "\r\n00:00:00," + QByteArray::number(100 + i * 4).rightJustified(3, '0') +
            " --> 00:00:00," + QByteArray::number(102 + i * 4).rightJustified(3, '0') + "\r\nA line of its own " +
            QByteArray::number(i) + "\r\n\r\n";
  }
  test::writeFile(films.filePath("film.srt"), many);
  const QString older = films.filePath("film.divx");
  test::writeFile(older, "an older film the user keeps");
  const Kept kept = keep({avi, films.filePath("film.srt"), older});
  test::installProgramTools(folder.path());
  const QString tmp = folder.file("tmp");
  ASSERT_TRUE(QDir().mkpath(tmp));
  // Room for the staged tools and 5 MB; all but 64 KB of the 5 MB are taken before the road.
  const qint64 tools = QFileInfo(folder.file("DivXMux.exe")).size() + QFileInfo(folder.file("bmptoxsub.exe")).size();
  const QByteArray size = "size=" + QByteArray::number((tools + (5 << 20)) / 1024 + 64) + "k";
  if (::mount("tmpfs", QFile::encodeName(tmp).constData(), "tmpfs", 0, size.constData()) != 0) {
    GTEST_SKIP() << "mount -t tmpfs: " << std::strerror(errno);
  }
  struct Unmount {
    QString path;
    ~Unmount() { ::umount2(QFile::encodeName(path).constData(), MNT_DETACH); }
  } unmount{tmp};
  for (const char* tool : {"DivXMux.exe", "bmptoxsub.exe"}) {
    const QString saved;
    ToolSource source;
    source.programFolder = folder.path();
    source.savedPath = &saved;
    ASSERT_EQ(stageTool(tmp, tool, source, nullptr), StageResult::Staged);
  }
  {
    struct statvfs room {};
    ASSERT_EQ(::statvfs(QFile::encodeName(tmp).constData(), &room), 0);
    const qint64 free = qint64(room.f_bavail) * qint64(room.f_frsize);
    test::makeSparseFile(tmp + "/.taken", 0);
    QFile taken(tmp + "/.taken");
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    ASSERT_EQ(taken.write(QByteArray(int(free - (64 << 10)), 'x')), free - (64 << 10));
  }

  Form1& f = startAfresh();
  ProgramOptions.ReplaceDivX = true;
  openFilm(f, avi);
  ASSERT_EQ(Subtitles.tab(0).rows.size(), 200u);
  f.mnuMakeDivX->trigger();
  ASSERT_EQ(messageTexts().size(), 1);
  const QRegularExpression full("^" + QRegularExpression::escape(tmp) +
                                "/bmp0[0-9]{4}\\.bmp can not be written: No space left on device\\.$");
  EXPECT_TRUE(full.match(messageTexts()[0]).hasMatch()) << messageTexts()[0].toStdString();
  EXPECT_EQ(QDir(tmp).entryList({"*.bmp", "*.BMP"}, QDir::Files | QDir::Hidden), QStringList{})
      << "no bitmap of the pass is left";
  EXPECT_EQ(QDir(films.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({"film.avi", "film.divx", "film.srt"}));
  expectKept(kept);
  expectAnswersNextCommand();
  closeForm();
  expectSettingsWhole();
}

}  // namespace
}  // namespace kestrava
