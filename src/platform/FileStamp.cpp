/*
 * Fills the stamp from a single stat call; an empty path, a failed call or anything but a regular
 * file leaves every field at its default.
 */
#include "platform/FileStamp.h"

#include <QFile>
#include <sys/stat.h>

namespace kestrava {

FileStamp stampOf(const QString& path) {
  FileStamp s;
  struct stat st {};
  if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) return s;
  s.exists = true;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.modified = st.st_mtim;
  s.size = st.st_size;
  return s;
}

}  // namespace kestrava
