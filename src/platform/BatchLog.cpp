/*
 * Keeps the newest lines of a batch run in memory, writes them to a log beside the batch file and
 * reads that log back. Lines pushed out of the queue survive only as two counts, which save() puts
 * into a heading line and readBatchLog() takes off again, so the heading's wording and
 * leftOutPattern() must change together. The pause mark is a second small file that carries a
 * window id as decimal text.
 */
#include "platform/BatchLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/TextFile.h"

namespace kestrava {

namespace {

QString besideBatch(const QString& batchFile, const QString& suffix) {
  const QFileInfo info(batchFile);
  // Only the last suffix is replaced: "a.b.bat" gives "a.b.log".
  return info.absoluteDir().filePath(info.completeBaseName() + suffix);
}

// The first line of a log whose earlier lines were left out.
const QRegularExpression& leftOutPattern() {
  static const QRegularExpression re(
      QStringLiteral(R"(^kestrava-batch: (\d+) earlier lines are left out of this log, (\d+) of them warnings$)"));
  return re;
}

// The runner writes a few hundred short lines; anything much larger is not its log.
constexpr qint64 kMaxLogBytes = 4 << 20;

}  // namespace

QString batchLogPath(const QString& batchFile) { return besideBatch(batchFile, QStringLiteral(".log")); }

QString batchPausePath(const QString& batchFile) { return besideBatch(batchFile, QStringLiteral(".pause")); }

bool isToolWarning(const QString& line) {
  static const QRegularExpression re(QStringLiteral(R"(^[^\s:]+: warning: )"));
  return re.match(line).hasMatch();
}

void BatchLogWriter::add(const QString& line) {
  lines_.push_back(line.size() > kBatchLogLineChars ? line.left(kBatchLogLineChars) + QStringLiteral("...") : line);
  if (qsizetype(lines_.size()) <= kBatchLogLines) return;
  ++leftOut_;
  // The front line must be tested before it is popped. Each call adds one line and so drops at
  // most one: the 201st line pushes out the first.
  if (isToolWarning(lines_.front())) ++leftOutWarnings_;
  lines_.pop_front();
}

bool BatchLogWriter::save() const {
  QString text;
  if (leftOut_ > 0) {
    text += QStringLiteral("kestrava-batch: %1 earlier lines are left out of this log, %2 of them warnings\n")
                .arg(leftOut_)
                .arg(leftOutWarnings_);
  }
  for (const QString& line : lines_) text += line + u'\n';
  return writeFileAtomically(path_, text.toUtf8(), nullptr, Durability::Scratch);
}

QStringList BatchLog::warnings() const {
  QStringList out;
  for (const QString& line : lines) {
    if (isToolWarning(line)) out << line;
  }
  return out;
}

qint64 BatchLog::warningCount() const { return leftOutWarnings + warnings().size(); }

BatchLog readBatchLog(const QString& path) {
  BatchLog log;
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return log;
  log.lines = splitLines(decodeText(file.read(kMaxLogBytes)));
  if (!log.lines.isEmpty()) {
    const QRegularExpressionMatch m = leftOutPattern().match(log.lines.front());
    if (m.hasMatch()) {
      // Only the warnings among the lines left out are kept. The heading itself is then removed,
      // so that it does not pass for a line a tool printed.
      log.leftOutWarnings = m.captured(2).toLongLong();
      log.lines.removeFirst();
    }
  }
  return log;
}

bool writePauseMark(const QString& path, quint64 windowId) {
  // Id 0 gives an empty file: the mark still exists, and readPauseMark() gets 0 from it.
  return writeFileAtomically(path, windowId ? QByteArray::number(windowId) + '\n' : QByteArray(), nullptr,
                             Durability::Scratch);
}

quint64 readPauseMark(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return 0;
  // The largest 64-bit id has 20 digits, so 32 bytes hold it with its line break. Text that is not
  // a number gives 0.
  return file.read(32).trimmed().toULongLong();
}

}  // namespace kestrava
