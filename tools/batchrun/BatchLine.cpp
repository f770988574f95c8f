/*
 * Turns batch file text into lines, and a line into words and a command kind. No state is kept
 * between calls. The control character check splits the text with the same function that gives the
 * lines, so its line numbers match theirs. Parsing trims a line and sorts out empty and drive
 * lines before it splits words.
 */
#include "batchrun/BatchLine.h"

#include <QRegularExpression>

namespace kestrava::tools {

QStringList splitBatchLines(const QString& text) {
  QStringList lines;
  QString line;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    const bool crlf = c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n';
    // LF and CR LF end a line even inside quotes, and the quote state starts afresh, so an
    // unclosed quote cannot swallow the next command.
    if (c == u'\n' || crlf || (c == u'\r' && !quoted)) {
      lines << line;
      line.clear();
      quoted = false;
      if (crlf) ++i;
      continue;
    }
    if (c == u'"') quoted = !quoted;
    line += c;
  }
  if (!line.isEmpty()) lines << line;
  return lines;
}

int firstNonTextLine(const QString& text) {
  const QStringList lines = splitBatchLines(text);
  for (qsizetype n = 0; n < lines.size(); ++n) {
    for (const QChar c : lines[n]) {
      const char16_t u = c.unicode();
      if (u == u'\t' || u == u'\r') continue;  // a CR here stood inside quotes
      if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0)) return int(n) + 1;
    }
  }
  return 0;
}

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
      // Only at the start of a word: a(b c) is split at its blank into a(b and c).
      depth = 1;
      word += c;
    } else {
      word += c;
    }
    // An opening quote sets this too, so "" gives an empty argument instead of none.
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
    // A "pause" with further words also lands here. The trimmed text starts with a non-blank, so
    // there is at least one word.
    result.kind = BatchLine::Kind::Run;
  }
  return result;
}

}  // namespace kestrava::tools
