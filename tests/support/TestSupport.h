#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QImage>
#include <QTemporaryDir>
#include <optional>
#include <vector>
#include <sys/types.h>

#include "platform/UiService.h"

namespace kestrava::test {

// A fresh, empty program folder for one test. While the object lives, programFolder()
// answers with it; it is removed with everything in it afterwards.
class TempProgramFolder {
 public:
  TempProgramFolder();
  ~TempProgramFolder();
  TempProgramFolder(const TempProgramFolder&) = delete;
  TempProgramFolder& operator=(const TempProgramFolder&) = delete;

  QString path() const { return dir_.path(); }
  QString file(const QString& name) const;
  // Writes `bytes` to a file below the folder (sub-folders are made) and returns its path.
  QString write(const QString& name, const QByteArray& bytes) const;

 private:
  QTemporaryDir dir_;
};

// The whole file, or an empty array when it cannot be read.
QByteArray readBytes(const QString& path);

// The build's output folder with the program, the tools and the English language file.
QString binDir();

// A folder under the build tree where a test leaves files for a person to look at
// (screenshots, sample bitmaps). Made on demand; named after the test.
QString testOutputDir();

// Runs a program found on PATH (or given with its path) with arguments, no shell, in `env`
// when given (else this process's environment), its input at its end.
struct ProcessResult {
  int exitCode = -1;
  bool started = false;
  QByteArray out;
  QByteArray err;
};
ProcessResult runProgram(const QString& program, const QStringList& args,
                         const QString& workingDir = QString(), int timeoutMs = 120000,
                         const std::optional<QProcessEnvironment>& env = std::nullopt);

// Small AVI fixtures made with the ffmpeg command line: testsrc video (mpeg4) and, unless
// turned off, a sine tone as mp3. Returns the path, or nullopt (with the reason in `error`).
struct AviFixture {
  int width = 720;
  int height = 576;
  QString rate = "25";  // "30000/1001" for 29.97 fps
  double seconds = 3.0;
  bool audio = true;
  QStringList extraArgs;  // inserted before the output name (e.g. stream metadata)
};
// Extra arguments that name a fixture's streams as the road's films name them: the video
// "Video", the audio "Audio 1".
inline const QStringList kTitledStreams{"-metadata:s:v:0", "title=Video", "-metadata:s:a:0", "title=Audio 1"};
std::optional<QString> makeAvi(const QString& path, const AviFixture& fixture = {},
                               QString* error = nullptr);

// Overwrites `bytes` at `offset` of the data of the file's first chunk `chunkId` ("avih",
// "strh", "strf"), in place: a broken header from a good fixture. False when the file cannot
// be written or has no such chunk.
bool patchChunk(const QString& path, const char* chunkId, int offset, const QByteArray& bytes);
// Four bytes of a 32-bit field, least significant first, as the headers hold them.
QByteArray le32(std::uint32_t value);

// An icon file (".ico") holding `images` as 32-bit pictures with an alpha channel, in their
// order; each at most 256 pixels wide and high.
QByteArray icoBytes(const std::vector<QImage>& images);

// What is at `path`, to tell afterwards whether it was touched: "missing", a link and its
// target, a special file (FIFO, device) with its mode, a folder, or a regular file with its bytes.
QByteArray fileState(const QString& path);

// Permissions do not bind root, and CI runs the tests as root. While this lives, a test that
// runs as root runs as the user "nobody": real and effective ids change (a writability check
// asks for the real one), the saved id stays root's and brings it back when the scope ends.
// A test that is not root stays as it is. `active()` says whether the ids were changed;
// `permissionsBind()` whether permissions now bind the test at all.
// The scripted font dialog's answer when the user confirms this font.
FontDialogResult chosenFont(const QString& family, double points, bool bold = false, bool italic = false);

class AsUserNobody {
 public:
  AsUserNobody();
  ~AsUserNobody();
  AsUserNobody(const AsUserNobody&) = delete;
  AsUserNobody& operator=(const AsUserNobody&) = delete;
  bool active() const { return active_; }
  bool permissionsBind() const;
  uid_t uid() const { return uid_; }
  gid_t gid() const { return gid_; }
  // The user "nobody" (uid, gid), or nullopt when there is none to be.
  static std::optional<std::pair<uid_t, gid_t>> nobody();
  // Gives `path` (not what is below it) to "nobody", so that the user can reach and write it
  // while the test runs as that user; does nothing unless the test runs as root.
  static bool giveToNobody(const QString& path);

 private:
  bool active_ = false;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
};

}  // namespace kestrava::test

// GoogleTest prints texts and bytes readably in failure messages.
#include <ostream>
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray& bytes, std::ostream* os) { *os << '"' << bytes.toStdString() << '"'; }
