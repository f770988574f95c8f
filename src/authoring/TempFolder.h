#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kestrava {

// The folder the road works in: "tmp" of the program folder, or, when the program folder
// cannot be written, "tmp" in a folder of the user's own (`perUser`). A "tmp" that is a
// symbolic link, or not a folder, is refused (`error` says why, `path` is empty).
struct TempFolder {
  QString path;
  bool perUser = false;
  QString error;
};
TempFolder prepareTempFolder(const QString& programFolder);

// Two roads must never share their folder: the one's bitmaps, linker files and batch would be
// muxed with the other's film. A road holds this lock on the folder from staging to clean-up:
// an flock on a hidden file in it (which the clean-up leaves), so the lock belongs to the open
// file and goes with a process that is killed, and a second program started on the same
// folder sees it.
class TempFolderLock {
 public:
  TempFolderLock() = default;
  ~TempFolderLock() { release(); }
  TempFolderLock(const TempFolderLock&) = delete;
  TempFolderLock& operator=(const TempFolderLock&) = delete;

  // Opens the lock file of `folder`, made when missing; false (with `error`) when it cannot be.
  bool open(const QString& folder, QString* error);
  // Takes the lock unless another holds it; never waits.
  bool tryLock();
  bool held() const { return held_; }
  // Lets the lock go and closes the file.
  void release();
  // A descriptor of the held lock that a process started now inherits, for a batch that goes
  // on after the road (one not awaited): the folder then stays locked until that process and
  // whatever it starts have ended. The caller closes it once the process is started; -1 when
  // no lock is held.
  int inheritableCopy() const;

 private:
  int fd_ = -1;
  bool held_ = false;
};

// The lock file's name in the folder.
inline const QString kTempLockName = QStringLiteral(".road.lock");

// A file of `folder` whose name equals `name` ignoring case, the one spelt exactly first ("" when
// there is none). Names are compared, never turned into patterns.
QString findFileNoCase(const QString& folder, const QString& name);

// Staging one tool into the temporary folder under its fixed name. The source is the file of
// that name in the program folder, else the saved path while it names a file; `ask` shows the
// tool-path dialog and returns false when the user cancelled it (it updates the saved path
// itself). A copy already staged is kept while it matches its source in size and time, and is
// staged again when it does not; with no source at hand a staged copy is used as it is.
// With `askWhenMissing` false only the program folder is a source, and a tool not found
// there is simply not staged.
enum class StageResult { Staged, NotNeeded, Cancelled, Failed };
struct ToolSource {
  QString programFolder;
  const QString* savedPath = nullptr;  // read again after each `ask`
  bool askWhenMissing = true;
  std::function<bool()> ask;
};
StageResult stageTool(const QString& tempFolder, const QString& toolName, const ToolSource& source,
                      QString* error);

// Clean-up after a run. `all` deletes every file; otherwise `bitmaps` the ".bmp" files and
// `others` the rest. Only regular files whose names do not start with "." go; symbolic links,
// folders and whatever they lead to are never touched. Returns the paths that could not be
// deleted.
QStringList cleanTempFolder(const QString& tempFolder, bool all, bool bitmaps, bool others);

}  // namespace kestrava
