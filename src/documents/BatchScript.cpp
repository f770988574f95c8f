/*
 * Turns a script file into lines, and a comment with its commands back into a file. Reading is a
 * size-limited read, then decoding, then splitting; batchScriptText sorts the result for the
 * editor. Writing runs the other way, with batchScriptBytes building the whole content in memory
 * before the target is replaced.
 */
#include "documents/BatchScript.h"

#include <QDir>
#include <QFileInfo>

#include "documents/SubRipReader.h"
#include "platform/RegularFile.h"
#include "platform/TextFile.h"

namespace kestrava {
namespace {

const QString kCommentStart = QStringLiteral("# ");
const QString kScriptSuffix = QStringLiteral(".kvx");

// The CR LF pair goes first so that it becomes one blank: "a\r\nb" gives "a b", where replacing
// the single characters first would give two.
QString oneLine(const QString& text) {
  QString line = text;
  line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  line.replace(u'\r', u' ');
  line.replace(u'\n', u' ');
  return line;
}

}  // namespace

BatchScriptRead readBatchScript(const QString& path) {
  const RegularFileRead read = readRegularFile(path, kMaxBatchScriptBytes);
  const auto refused = [&path](const QString& problem) {
    return BatchScriptRead{std::nullopt, QStringLiteral("Can not read the batch commands file %1: %2.").arg(path, problem)};
  };
  if (!read.bytes) return refused(read.problem);
  // The NUL test below needs the decoded text: in raw UTF-16 bytes, plain ASCII letters already
  // carry a zero byte.
  const QString text = decodeDetectedText(*read.bytes);
  // A film, a picture or another program's file named ".kvx": a line in it that happens to
  // start with a keyword is no command anyone wrote.
  if (text.contains(QChar(0))) return refused(QStringLiteral("it holds NUL bytes, so it is no text"));
  return {splitLines(text), QString()};
}

BatchScriptText batchScriptText(const QStringList& lines) {
  BatchScriptText script;
  for (const QString& line : lines) {
    if (trimSpaces(line).isEmpty()) continue;
    // An empty comment, written as "# ", is not blank after trimming and so still gets here; "#x"
    // or " # x" counts as a command.
    if (line.startsWith(kCommentStart)) {
      script.comment = line.mid(kCommentStart.size());
    } else {
      script.commands.append(line);
    }
  }
  return script;
}

QByteArray batchScriptBytes(const BatchScriptText& script) {
  QString text = kCommentStart + oneLine(script.comment) + QStringLiteral("\r\n");
  for (const QString& command : script.commands) text += oneLine(command) + QStringLiteral("\r\n");
  return text.toUtf8();
}

bool writeBatchScript(const QString& path, const BatchScriptText& script, QString* error) {
  auto failed = [&](const QString& reason) {
    if (error) *error = QStringLiteral("Can not write the batch commands file %1: %2.").arg(path, reason);
    return false;
  };
  // A folder or a FIFO at the name is not a script to replace.
  const QFileInfo target(path);
  if (target.isDir()) return failed(QStringLiteral("it is a folder"));
  // A new file passes because exists() is asked first; isFile() is false for it too.
  if (target.exists() && !target.isFile()) return failed(QStringLiteral("it is not a regular file"));
  QString reason;
  if (!writeFileAtomically(path, batchScriptBytes(script), &reason)) return failed(reason);
  return true;
}

bool hasBatchScriptSuffix(const QString& name) { return name.endsWith(kScriptSuffix, Qt::CaseInsensitive); }

QString withBatchScriptSuffix(const QString& path) {
  // Only the very end of the name counts: "a.kvx.txt" gives "a.kvx.txt.kvx".
  return hasBatchScriptSuffix(path) ? path : path + kScriptSuffix;
}

QStringList batchScriptNames(const QString& folder) {
  QStringList names;
  const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name);
  for (const QFileInfo& info : files) {
    if (info.isFile() && hasBatchScriptSuffix(info.fileName())) names.append(info.fileName());
  }
  return names;
}

}  // namespace kestrava
