/*
 * Helpers the tests share: throwaway program folders, child processes, AVI and icon fixtures, file
 * snapshots and a switch to an unprivileged user. makeAvi runs ffmpeg through runProgram, and
 * patchChunk can then damage the header of the file it made. The icon bytes are assembled in
 * memory from le32 fields. TempProgramFolder and AsUserNobody change state of the whole process
 * and put it back in their destructors, so their scope decides what the code between sees.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/ProgramFolder.h"

namespace kestrava::test {

TempProgramFolder::TempProgramFolder() : dir_(QDir::tempPath() + "/kestrava-test-XXXXXX") {
  setProgramFolder(dir_.path());
}

// Runs before dir_ is destroyed, so the program folder stops pointing there before the files go.
// It sets an empty path, not the one set earlier, so two of these objects must not be nested.
TempProgramFolder::~TempProgramFolder() { setProgramFolder(QString()); }

QString TempProgramFolder::file(const QString& name) const { return dir_.filePath(name); }

QString TempProgramFolder::write(const QString& name, const QByteArray& bytes) const {
  const QString path = file(name);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
    // Marks the test as failed but does not stop it; the caller still gets the path.
    ADD_FAILURE() << "cannot write fixture " << path.toStdString();
  }
  return path;
}

QByteArray readBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString binDir() {
  const QByteArray env = qgetenv("KESTRAVA_BIN_DIR");
  if (!env.isEmpty()) return QString::fromLocal8Bit(env);
  return QDir(QCoreApplication::applicationDirPath()).filePath("../bin");
}

QString testOutputDir() {
  QByteArray base = qgetenv("KESTRAVA_TEST_OUTPUT");
  QString root = base.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath("../test-output")
                                : QString::fromLocal8Bit(base);
  QString name = "unnamed";
  if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
    name = QString("%1.%2").arg(info->test_suite_name(), info->name());
    // Names of parameterized tests contain slashes, which would make sub-folders: suite
    // "Sizes/Wide" with test "fits/0" gives "Sizes_Wide.fits_0".
    name.replace('/', '_');
  }
  const QString dir = QDir(root).filePath(name);
  QDir().mkpath(dir);
  return dir;
}

ProcessResult runProgram(const QString& program, const QStringList& args, const QString& workingDir,
                         int timeoutMs, const std::optional<QProcessEnvironment>& env) {
  ProcessResult result;
  QProcess process;
  if (env) process.setProcessEnvironment(*env);
  if (!workingDir.isEmpty()) process.setWorkingDirectory(workingDir);
  process.start(program, args);
  if (!process.waitForStarted(30000)) return result;
  result.started = true;
  // A child that reads its standard input gets end of file here instead of waiting until the
  // timeout.
  process.closeWriteChannel();
  if (!process.waitForFinished(timeoutMs)) {
    // A killed child does not count as a normal exit, so a timeout gives exitCode -1 with started
    // true, along with the output written so far.
    process.kill();
    process.waitForFinished();
  }
  result.out = process.readAllStandardOutput();
  result.err = process.readAllStandardError();
  result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  return result;
}

bool patchChunk(const QString& path, const char* chunkId, int offset, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::ReadWrite)) return false;
  QByteArray all = f.readAll();
  const qsizetype chunk = all.indexOf(chunkId);
  // The data begins 8 bytes after the id, past the id itself and the 32-bit size. With "avih" at
  // byte 24, offset 0 is byte 32. A patch that would run past the end of the file is refused, so
  // the length never changes.
  if (chunk < 0 || chunk + 8 + offset + bytes.size() > all.size()) return false;
  all.replace(chunk + 8 + offset, bytes.size(), bytes);
  return f.seek(0) && f.write(all) == all.size();
}

QByteArray le32(std::uint32_t value) {
  QByteArray b(4, '\0');
  for (int i = 0; i < 4; ++i) b[i] = char(value >> (8 * i));
  return b;
}

std::optional<QString> makeAvi(const QString& path, const AviFixture& fixture, QString* error) {
  QStringList args{"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                   QString("testsrc=size=%1x%2:rate=%3:duration=%4")
                       .arg(fixture.width)
                       .arg(fixture.height)
                       .arg(fixture.rate)
                       .arg(fixture.seconds)};
  if (fixture.audio) {
    args << "-f" << "lavfi" << "-i"
         << QString("sine=frequency=440:sample_rate=44100:duration=%1").arg(fixture.seconds);
  }
  args << "-c:v" << "mpeg4" << "-q:v" << "5";
  if (fixture.audio) args << "-c:a" << "libmp3lame" << "-b:a" << "64k";
  // ffmpeg applies options to the next file named, so extraArgs must come after the inputs and
  // before the output path.
  args << fixture.extraArgs << "-f" << "avi" << path;
  QDir().mkpath(QFileInfo(path).absolutePath());
  ProcessResult r = runProgram("ffmpeg", args);
  if (!r.started || r.exitCode != 0 || !QFileInfo::exists(path)) {
    if (error) *error = r.started ? QString::fromLocal8Bit(r.err) : QStringLiteral("ffmpeg did not start");
    return std::nullopt;
  }
  return path;
}

QByteArray icoBytes(const std::vector<QImage>& images) {
  const auto le16 = [](int value) { return le32(std::uint32_t(value)).left(2); };
  QByteArray directory = le16(0) + le16(1) + le16(int(images.size()));
  QByteArray pictures;
  // The pictures follow a 6-byte header and one 16-byte entry per image. Two 16 by 16 images start
  // at 38; each takes 40 + 1024 + 64 = 1128 bytes, so the second lies at 1166.
  const int firstOffset = 6 + 16 * int(images.size());
  for (const QImage& source : images) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    // A BITMAPINFOHEADER of twice the height (the colour rows, then the AND mask's), the
    // colour rows bottom-up, and an AND mask of zeros: the alpha channel says what shows.
    QByteArray picture = le32(40) + le32(std::uint32_t(w)) + le32(std::uint32_t(2 * h)) + le16(1) + le16(32) +
                         le32(0) + le32(0) + le32(0) + le32(0) + le32(0) + le32(0);
    for (int y = h - 1; y >= 0; --y)
      for (int x = 0; x < w; ++x) {
        const QRgb p = image.pixel(x, y);
        picture += char(qBlue(p));
        picture += char(qGreen(p));
        picture += char(qRed(p));
        picture += char(qAlpha(p));
      }
    // Mask rows hold one bit per pixel, padded to 4 bytes: a width of 33 takes 8 bytes a row.
    picture += QByteArray((w + 31) / 32 * 4 * h, '\0');
    // The size fields are single bytes, in which 256 is stored as 0.
    directory += char(w & 0xFF);
    directory += char(h & 0xFF);
    directory += QByteArray(2, '\0') + le16(1) + le16(32) + le32(std::uint32_t(picture.size())) +
                 le32(std::uint32_t(firstOffset + pictures.size()));
    // Appended only after the entry is written, because the entry's offset uses the size of the
    // pictures before this one.
    pictures += picture;
  }
  return directory + pictures;
}

QByteArray fileState(const QString& path) {
  struct stat st {};
  // lstat does not follow links, so a link whose target is gone is still reported as a link.
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return "missing";
  if (S_ISLNK(st.st_mode)) return "link to " + QFile::encodeName(QFileInfo(path).symLinkTarget());
  if (S_ISDIR(st.st_mode)) return "folder";
  if (!S_ISREG(st.st_mode)) return "special " + QByteArray::number(unsigned(st.st_mode));
  return "file " + readBytes(path);
}

std::optional<std::pair<uid_t, gid_t>> AsUserNobody::nobody() {
  const passwd* user = ::getpwnam("nobody");
  if (!user || user->pw_uid == 0) return std::nullopt;
  return std::pair<uid_t, gid_t>{user->pw_uid, user->pw_gid};
}

bool AsUserNobody::giveToNobody(const QString& path) {
  // Once an AsUserNobody is active this returns true without changing the owner, so call it before
  // creating one.
  if (::geteuid() != 0) return true;
  const auto user = nobody();
  return user && ::chown(QFile::encodeName(path).constData(), user->first, user->second) == 0;
}

AsUserNobody::AsUserNobody() {
  if (::geteuid() != 0) return;
  const auto user = nobody();
  if (!user) return;
  uid_ = user->first;
  gid_ = user->second;
  // The group goes first: after the user id is dropped the process may no longer change its group.
  // The saved ids stay 0, which lets the destructor return to root.
  if (::setresgid(gid_, gid_, 0) != 0) return;
  if (::setresuid(uid_, uid_, 0) != 0) {
    // The group has already changed here, so it is put back, leaving the test fully root with
    // active_ false.
    if (::setresgid(0, 0, 0) != 0) std::abort();
    return;
  }
  active_ = true;
}

AsUserNobody::~AsUserNobody() {
  if (!active_) return;
  // The reverse order of the constructor: root's user id must be back before the group can be set
  // freely.
  if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0) std::abort();  // never go on as another user
}

bool AsUserNobody::permissionsBind() const { return ::geteuid() != 0; }

FontDialogResult chosenFont(const QString& family, double points, bool bold, bool italic) {
  FontDialogResult result;
  result.accepted = true;
  result.family = family;
  result.pointSize = points;
  result.bold = bold;
  result.italic = italic;
  return result;
}

}  // namespace kestrava::test
