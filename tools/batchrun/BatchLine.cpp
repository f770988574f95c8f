#include "batchrun/BatchLine.h"

#include <QRegularExpression>

namespace kestrava::tools {

QStringList splitBatchWords(const QString& line) {
  QStringList words;
  QString word;
  bool inWord = false, quoted = false;
  int depth = 0;  // inside "(...)"
  for (QChar c : line) {
    if (depth > 0) {
      word += c;
      if (c == u'(') ++depth;
      if (c == u')') --depth;
      continue;
    }
    if (quoted) {
      if (c == u'"') quoted = false;
      else word += c;
      continue;
    }
    if (c == u' ' || c == u'\t') {
      if (inWord) words << word;
      word.clear();
      inWord = false;
      continue;
    }
    if (c == u'"') {
      quoted = true;
    } else if (c == u'(' && !inWord) {
      depth = 1;
      word += c;
    } else {
      word += c;
    }
    inWord = true;
  }
  if (inWord) words << word;
  return words;
}

BatchLine parseBatchLine(const QString& line) {
  static const QRegularExpression drive(R"(^[A-Za-z]:$)");
  const QString text = line.trimmed();
  BatchLine result;
  if (text.isEmpty() || drive.match(text).hasMatch()) return result;
  result.words = splitBatchWords(text);
  const QString first = result.words.value(0);
  if (first.compare("cd", Qt::CaseInsensitive) == 0) {
    result.kind = BatchLine::Kind::ChangeFolder;
    result.words.removeFirst();
  } else if (first.compare("pause", Qt::CaseInsensitive) == 0 && result.words.size() == 1) {
    result.kind = BatchLine::Kind::Pause;
  } else {
    result.kind = BatchLine::Kind::Run;
  }
  return result;
}

}  // namespace kestrava::tools
