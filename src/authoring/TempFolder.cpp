#include "authoring/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/PathHelpers.h"
#include "platform/FolderEntries.h"
#include "platform/WorkerThreads.h"

namespace kestrava {

namespace {

bool writableFolder(const QString& folder) {
  return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

// "tmp" under `parent`, made when missing; refused when it is a link or not a folder.
TempFolder tmpUnder(const QString& parent) {
  TempFolder t;
  const QString path = joinPath(parent, QStringLiteral("tmp"));
  const QFileInfo info(path);
  if (info.isSymLink()) {
    t.error = QStringLiteral("The folder %1 is a symbolic link and is not used.").arg(path);
    return t;
  }
  if (info.exists() && !info.isDir()) {
    t.error = QStringLiteral("%1 is not a folder.").arg(path);
    return t;
  }
  if (!info.exists() && !QDir().mkpath(path)) {
    t.error = QStringLiteral("The folder %1 can not be created.").arg(path);
    return t;
  }
  t.path = path;
  return t;
}

}  // namespace

TempFolder prepareTempFolder(const QString& programFolder) {
  const QFileInfo own(joinPath(programFolder, QStringLiteral("tmp")));
  // A link or a file named "tmp" is refused there and then, not worked around.
  if (own.isSymLink() || (own.exists() && !own.isDir())) return tmpUnder(programFolder);
  if (writableFolder(own.isDir() ? own.filePath() : programFolder)) return tmpUnder(programFolder);
  QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  if (base.isEmpty()) base = QDir::home().filePath(QStringLiteral(".cache/Kestrava"));
  if (!QDir().mkpath(base)) {
    TempFolder t;
    t.error = QStringLiteral("Neither %1 nor %2 can be written.").arg(programFolder, base);
    return t;
  }
  QFile::setPermissions(base, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  TempFolder t = tmpUnder(base);
  t.perUser = t.error.isEmpty();
  return t;
}

bool TempFolderLock::open(const QString& folder, QString* error) {
  release();
  const QString path = joinPath(folder, kTempLockName);
  // Not through a link: the lock file is the folder's own. Reading is all a lock needs, so
  // another user who shares the folder can take it too.
  fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0 && error) *error = QStringLiteral("%1 can not be opened.").arg(path);
  return fd_ >= 0;
}

bool TempFolderLock::tryLock() {
  if (fd_ < 0) return false;
  if (!held_) {
    int r = 0;
    do {
      r = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    held_ = r == 0;
  }
  return held_;
}

void TempFolderLock::release() {
  if (fd_ >= 0) ::close(fd_);  // closing the file lets the lock go
  fd_ = -1;
  held_ = false;
}

int TempFolderLock::inheritableCopy() const {
  // A duplicate shares the lock and, unlike the original, is not closed when a program starts.
  return held_ ? ::dup(fd_) : -1;
}

QString findFileNoCase(const QString& folder, const QString& name) {
  return findEntryIgnoringCase(folder, name, QDir::Files | QDir::Hidden | QDir::System);
}

namespace {

bool sameFile(const QFileInfo& a, const QFileInfo& b) {
  return a.size() == b.size() && a.lastModified() == b.lastModified();
}

// Copies `from` to `to` through a temporary file in the target's folder, so a half-made copy
// never stands at the tool's name, and gives it the source's time for the next comparison.
bool copyTool(const QString& from, const QString& to, QString* error) {
  QFile source(from);
  const QFileInfo sourceInfo(from);
  if (!sourceInfo.isFile() || !source.open(QIODevice::ReadOnly)) {
    if (error) *error = QStringLiteral("%1 can not be read.").arg(from);
    return false;
  }
  QTemporaryFile part(QFileInfo(to).absolutePath() + QStringLiteral("/.stage.XXXXXX.part"));
  if (!part.open()) {
    if (error) *error = QStringLiteral("%1 can not be written.").arg(to);
    return false;
  }
  while (!source.atEnd()) {
    const QByteArray block = source.read(1 << 20);
    if (block.isEmpty() && source.error() != QFile::NoError) break;
    if (part.write(block) != block.size()) {
      if (error) *error = QStringLiteral("%1 can not be written.").arg(to);
      return false;
    }
  }
  if (source.error() != QFile::NoError || !part.flush()) {
    if (error) *error = QStringLiteral("%1 can not be copied.").arg(from);
    return false;
  }
  part.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
  part.setFileTime(sourceInfo.lastModified(), QFileDevice::FileModificationTime);
  part.close();
  QFile::remove(to);
  if (!part.rename(to)) {
    if (error) *error = QStringLiteral("%1 can not be written.").arg(to);
    return false;
  }
  part.setAutoRemove(false);
  return true;
}

}  // namespace

StageResult stageTool(const QString& tempFolder, const QString& toolName, const ToolSource& source, QString* error) {
  const QString target = joinPath(tempFolder, toolName);
  const QString staged = findFileNoCase(tempFolder, toolName);
  QString from = findFileNoCase(source.programFolder, toolName);
  auto usable = [&]() { return source.savedPath && !source.savedPath->isEmpty() && QFileInfo(*source.savedPath).isFile(); };
  if (from.isEmpty() && source.askWhenMissing && usable()) from = *source.savedPath;
  if (!staged.isEmpty()) {
    const QFileInfo stagedInfo(staged);
    if (stagedInfo.isSymLink() || !stagedInfo.isFile()) {
      if (error) *error = QStringLiteral("%1 is not a regular file.").arg(staged);
      return StageResult::Failed;
    }
    if (from.isEmpty() || sameFile(stagedInfo, QFileInfo(from))) return StageResult::Staged;
    if (staged != target && !QFile::remove(staged)) {
      if (error) *error = QStringLiteral("%1 can not be replaced.").arg(staged);
      return StageResult::Failed;
    }
    return copyTool(from, target, error) ? StageResult::Staged : StageResult::Failed;
  }
  if (from.isEmpty()) {
    if (!source.askWhenMissing) return StageResult::NotNeeded;
    while (!usable()) {
      if (!source.ask || !source.ask()) return StageResult::Cancelled;
    }
    from = *source.savedPath;
  }
  return copyTool(from, target, error) ? StageResult::Staged : StageResult::Failed;
}

QStringList cleanTempFolder(const QString& tempFolder, bool all, bool bitmaps, bool others) {
  QStringList failed;
  // The folder is opened once, never through a link, and its files are removed by name in it,
  // so a name swapped for a link meanwhile loses only the link.
  const int dirFd = ::open(QFile::encodeName(tempFolder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dirFd < 0) return failed;
  const int listingFd = ::dup(dirFd);
  DIR* listing = listingFd >= 0 ? ::fdopendir(listingFd) : nullptr;
  if (!listing && listingFd >= 0) ::close(listingFd);
  std::vector<std::string> names;
  while (listing) {
    const dirent* e = ::readdir(listing);
    if (!e) break;
    // Hidden files are not listed, as the system's own search leaves them.
    if (e->d_name[0] == '.') continue;
    bool regular = e->d_type == DT_REG;
    if (e->d_type == DT_UNKNOWN) {
      struct stat st {};
      regular = ::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
    }
    if (!regular) continue;
    const std::string_view name(e->d_name);
    const bool bitmap =
        name.size() >= 4 && QByteArrayView(name.substr(name.size() - 4)).compare(".bmp", Qt::CaseInsensitive) == 0;
    if (all || (bitmap && bitmaps) || (!bitmap && others)) names.emplace_back(name);
  }
  if (listing) ::closedir(listing);

  // A run leaves thousands of bitmaps; removing them on a few threads takes a fraction of the
  // time one thread takes.
  std::vector<char> removed(names.size(), 0);
  forEachOnThreads(names.size(), threadsFor(names.size(), 256, 4),
                   [&](std::size_t i) { removed[i] = ::unlinkat(dirFd, names[i].c_str(), 0) == 0; });
  ::close(dirFd);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!removed[i]) failed << joinPath(tempFolder, QFile::decodeName(QByteArray::fromStdString(names[i])));
  }
  failed.sort();
  return failed;
}

}  // namespace kestrava
