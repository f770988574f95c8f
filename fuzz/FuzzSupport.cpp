/*
 * Gives the fuzz harnesses scratch files, pieces of input and a way to fail. One temporary folder
 * per process, made at first use, holds the files, and writing a name again replaces its contents.
 * Setup failures and broken properties both print to stderr and abort.
 */
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace kestrava::fuzz {
namespace {

QTemporaryDir& scratchFolder() {
  static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/kestrava-fuzz-XXXXXX"));
  if (!folder.isValid()) {
    std::fprintf(stderr, "fuzz: no scratch folder below %s\n", qPrintable(QDir::tempPath()));
    std::abort();
  }
  return folder;
}

}  // namespace

QString scratchPath(const QString& name) { return scratchFolder().filePath(name); }

QString writeScratch(const QString& name, const QByteArray& bytes) {
  const QString path = scratchPath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
    std::abort();
  }
  return path;
}

// For a `count` of at least 1 the list has exactly that many entries, so callers can index it
// directly. Later separators stay in the last part: "a,b,c" split at ',' into 2 gives "a" and
// "b,c".
QList<QByteArray> splitInput(const QByteArray& input, char separator, int count) {
  QList<QByteArray> parts;
  qsizetype from = 0;
  for (int i = 0; i + 1 < count; ++i) {
    const qsizetype at = input.indexOf(separator, from);
    if (at < 0) break;
    parts << input.mid(from, at - from);
    from = at + 1;
  }
  parts << input.mid(from);
  while (parts.size() < count) parts << QByteArray();
  return parts;
}

QString visible(const QString& text) {
  QString out;
  for (const QChar c : text) {
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F) out += c;
    else out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
  }
  return out;
}

void broken(const char* file, int line, const char* condition, const QString& detail) {
  std::fprintf(stderr, "\n%s:%d: property broken: %s\n%s\n", file, line, condition, qPrintable(detail));
  std::fflush(stderr);
  std::abort();
}

}  // namespace kestrava::fuzz
