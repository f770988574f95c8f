/*
 * Builds the names of temporary files that stand beside an output and recognises them again. The
 * template, the fixed write name and the matcher all start from namePrefix(), so a change to it
 * reaches all three at once. Cleanup lists the output's folder and removes just the entries the
 * matcher accepts.
 */
#include "platform/PendingOutputName.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace kestrava {
namespace {

constexpr qsizetype kMaxNameBytes = 255;
constexpr qsizetype kRandomLetters = 6;  // QTemporaryFile's X's
const QString kSuffix = QStringLiteral(".part");

qsizetype nameBytes(const QString& name) { return QFile::encodeName(name).size(); }

// What comes before the random letters: ".<name>." or, for a long name, ".<start>~<hash>.".
QString namePrefix(const QString& fileName) {
  const QString whole = '.' + fileName + '.';
  // Sizes are counted in encoded bytes, not characters. The two dots, six letters and ".part" take
  // 13 bytes, so a file name of up to 242 bytes is used whole.
  if (nameBytes(whole) + kRandomLetters + kSuffix.size() <= kMaxNameBytes) return whole;
  const QString tail =
      '~' + QString::fromLatin1(QCryptographicHash::hash(QFile::encodeName(fileName), QCryptographicHash::Sha1).toHex().left(8)) +
      '.';
  // The tail is 10 bytes long and the 1 is the leading dot: 255 - 1 - 10 - 6 - 5 leaves 233 bytes
  // for the start of the name.
  const qsizetype room = kMaxNameBytes - 1 - tail.size() - kRandomLetters - kSuffix.size();
  // Whole characters only: a name cut inside one would not be a name.
  qsizetype used = 0, end = 0;
  while (end < fileName.size()) {
    // A surrogate pair is measured and taken as one step, because half of it cannot be encoded.
    const qsizetype length = fileName[end].isHighSurrogate() && end + 1 < fileName.size() ? 2 : 1;
    const qsizetype bytes = nameBytes(fileName.mid(end, length));
    if (used + bytes > room) break;
    used += bytes;
    end += length;
  }
  return '.' + fileName.left(end) + tail;
}

bool isRandomLetter(QChar c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

QString pendingOutputTemplate(const QString& outputPath) {
  const QFileInfo info(outputPath);
  return QDir(info.absolutePath()).filePath(namePrefix(info.fileName()) + QString(kRandomLetters, 'X') + kSuffix);
}

QString pendingWriteName(const QString& path) {
  const QFileInfo info(path);
  // The prefix already ends in a dot, so the suffix goes on without its own: "a.txt" gives
  // ".a.txt.part". With no random letters in it, this name is too short for isPendingOutputOf() to
  // take it for the same output's temporary file.
  return QDir(info.absolutePath()).filePath(namePrefix(info.fileName()) + kSuffix.mid(1));
}

bool isPendingOutputOf(const QString& entryName, const QString& outputPath) {
  const QString prefix = namePrefix(QFileInfo(outputPath).fileName());
  // The exact length makes sure that prefix and suffix do not overlap and that six characters
  // stand between them.
  if (entryName.size() != prefix.size() + kRandomLetters + kSuffix.size() || !entryName.startsWith(prefix) ||
      !entryName.endsWith(kSuffix)) {
    return false;
  }
  const QStringView letters = QStringView(entryName).mid(prefix.size(), kRandomLetters);
  return std::all_of(letters.begin(), letters.end(), isRandomLetter);
}

QStringList removePendingOutputs(const QString& outputPath) {
  const QDir folder = QFileInfo(outputPath).absoluteDir();
  QStringList left;
  // The names begin with a dot, so without the Hidden filter none of them would be listed.
  for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (!isPendingOutputOf(entry, outputPath)) continue;
    if (!QFile::remove(folder.filePath(entry))) left << folder.filePath(entry);
  }
  return left;
}

}  // namespace kestrava
