/*
 * Reads and edits INI files as lists of lines. Each read or write that needs the file loads it
 * whole, finds the section's span and works on line indexes inside it; the writers then change the
 * list and save all of it in one replace. parseLine() alone decides what a line is, so reading,
 * replacing and deleting agree. A document marked unreadable holds no lines, so a writer must stop
 * there, or saving would wipe out the file's content.
 */
#include "platform/ProfileIni.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <limits>
#include <utility>

#include "platform/TextFile.h"

namespace kestrava {
namespace {

enum class LineKind { Other, Section, Entry, Comment, Blank };

struct ParsedLine {
  LineKind kind = LineKind::Other;
  QString name;   // section name or key, trimmed
  QString value;  // entry value, trimmed
};

// The order of the tests decides: ";a=b" is a comment and "[a=b]" a section, although both hold an
// equals sign. A line that fits no test, such as a bare word or "[abc", stays Other.
ParsedLine parseLine(const QString& line) {
  ParsedLine parsed;
  const QString t = line.trimmed();
  if (t.isEmpty()) {
    parsed.kind = LineKind::Blank;
  } else if (t.startsWith(u';')) {
    parsed.kind = LineKind::Comment;
  } else if (t.startsWith(u'[') && t.lastIndexOf(u']') > 0) {
    // "[name]" with anything after the closing bracket ignored, as the profile parser does.
    parsed.kind = LineKind::Section;
    // The name runs to the last closing bracket, so "[a]b] x" names the section "a]b".
    parsed.name = t.mid(1, t.lastIndexOf(u']') - 1).trimmed();
  } else if (const qsizetype eq = t.indexOf(u'='); eq >= 0) {
    parsed.kind = LineKind::Entry;
    // The first equals sign splits the line: "a=b=c" is key "a" with value "b=c".
    parsed.name = t.left(eq).trimmed();
    parsed.value = t.mid(eq + 1).trimmed();
  }
  return parsed;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool holdsLineBreak(const QString& text) {
  return text.contains(u'\n') || text.contains(u'\r');
}

// The file as lines, with the line ending it uses so a rewrite keeps it.
struct Document {
  QStringList lines;
  QString eol = QStringLiteral("\n");
  bool readable = true;  // false: the file exists but cannot be read
};

// A missing file comes back empty but readable, which is what lets a write create it. Readers do
// not look at the flag, so to them an unreadable file is like one without sections.
Document load(const QString& path) {
  Document doc;
  QFile file(path);
  if (!file.exists()) return doc;
  if (!file.open(QIODevice::ReadOnly)) {
    doc.readable = false;
    return doc;
  }
  const QString text = decodeText(file.readAll());
  if (const qsizetype p = text.indexOf(u'\r'); p >= 0) {
    // The first carriage return settles the ending for the whole file, so a file with mixed
    // endings is saved with one kind.
    doc.eol = p + 1 < text.size() && text.at(p + 1) == u'\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
  }
  doc.lines = splitLines(text);
  return doc;
}

bool save(const QString& path, const Document& doc, QString* error = nullptr) {
  QString text;
  for (const QString& line : doc.lines) {
    text += line;
    text += doc.eol;
  }
  return writeFileAtomically(path, text.toUtf8(), error);
}

// Where a section's lines are: the header line and the index just past its last line.
struct SectionSpan {
  qsizetype header = -1;
  qsizetype end = -1;
};

// Takes the first header that matches and ends the span at the next header of any name, or at the
// end of the file. For "[a]", "x=1", "[b]" the span of "a" is header 0, end 2. Both stay -1 when
// the section is missing.
SectionSpan findSection(const QStringList& lines, const QString& section) {
  SectionSpan span;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const ParsedLine p = parseLine(lines[i]);
    if (p.kind != LineKind::Section) continue;
    if (span.header >= 0) {
      span.end = i;
      return span;
    }
    if (sameName(p.name, section)) span.header = i;
  }
  if (span.header >= 0) span.end = lines.size();
  return span;
}

// The result is an index into the whole line list, not into the section, so callers can replace or
// remove that line directly.
qsizetype findKey(const QStringList& lines, const SectionSpan& span, const QString& key) {
  for (qsizetype i = span.header + 1; i < span.end; ++i) {
    const ParsedLine p = parseLine(lines[i]);
    if (p.kind == LineKind::Entry && sameName(p.name, key)) return i;
  }
  return -1;
}

// A new key goes right after the section's last entry, so blank lines and comments that
// lead into the next section stay with it.
qsizetype insertionPoint(const QStringList& lines, const SectionSpan& span) {
  // A section without entries takes the new key right below its header. With "[a]", "x=1", "", ";
  // about b", "[b]" the key goes in at index 2, before the blank line.
  qsizetype at = span.header + 1;
  for (qsizetype i = span.header + 1; i < span.end; ++i) {
    const LineKind kind = parseLine(lines[i]).kind;
    if (kind == LineKind::Entry || kind == LineKind::Other) at = i + 1;
  }
  return at;
}

void appendSection(Document& doc, const QString& section) {
  // Sets the new section off with a blank line, unless the file is empty or already ends in one.
  if (!doc.lines.isEmpty() && !doc.lines.last().trimmed().isEmpty()) doc.lines.append(QString());
  doc.lines.append(u'[' + section + u']');
}

// One key's value put into the document as WritePrivateProfileString puts it into the file.
void putEntry(Document& doc, const QString& section, const QString& key, const QString& value) {
  // The span is looked up anew for each entry, because the entry before may have inserted lines
  // and moved the indexes.
  const SectionSpan span = findSection(doc.lines, section);
  if (span.header < 0) {
    appendSection(doc, section);
    doc.lines.append(key + u'=' + value);
  } else if (const qsizetype i = findKey(doc.lines, span, key); i >= 0) {
    // The key keeps the spelling it has in the file.
    doc.lines[i] = parseLine(doc.lines[i]).name + u'=' + value;
  } else {
    doc.lines.insert(insertionPoint(doc.lines, span), key + u'=' + value);
  }
}

}  // namespace

ProfileIni::ProfileIni(QString path) : path_(std::move(path)) {}

std::optional<QString> ProfileIni::readString(const QString& section, const QString& key) const {
  const Document doc = load(path_);
  const SectionSpan span = findSection(doc.lines, section);
  if (span.header < 0) return std::nullopt;
  const qsizetype i = findKey(doc.lines, span, key);
  if (i < 0) return std::nullopt;
  QString value = parseLine(doc.lines[i]).value;
  // The size test keeps a lone quote from counting as both ends. Only one matching pair comes off,
  // so ""x"" keeps its inner quotes.
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front()) {
    value = value.mid(1, value.size() - 2);
  }
  return value;
}

std::int64_t ProfileIni::readInt(const QString& section, const QString& key,
                                 std::int64_t defaultValue) const {
  const std::optional<QString> text = readString(section, key);
  if (!text || text->isEmpty()) return defaultValue;
  // Steps over one sign, then over the digits: "12abc" gives 12, "0x1F" gives 0, and a sign with
  // no digit after it gives 0 below.
  qsizetype end = text->at(0) == u'-' || text->at(0) == u'+' ? 1 : 0;
  while (end < text->size() && text->at(end) >= u'0' && text->at(end) <= u'9') ++end;
  const QString number = text->left(end);
  if (number.isEmpty() || !number.back().isDigit()) return 0;
  bool ok = false;
  // Just an optional sign and digits get this far, so the conversion can fail only because the
  // number is out of range, and the sign picks the limit.
  const std::int64_t value = number.toLongLong(&ok);
  if (ok) return value;
  return number.front() == u'-' ? std::numeric_limits<std::int64_t>::min()
                                : std::numeric_limits<std::int64_t>::max();
}

QStringList ProfileIni::readSection(const QString& section) const {
  const Document doc = load(path_);
  const SectionSpan span = findSection(doc.lines, section);
  QStringList entries;
  if (span.header < 0) return entries;
  for (qsizetype i = span.header + 1; i < span.end; ++i) {
    const ParsedLine p = parseLine(doc.lines[i]);
    if (p.kind == LineKind::Entry) {
      entries.append(p.name + u'=' + p.value);
    } else if (p.kind == LineKind::Other) {
      // Lines without an equals sign count as entries here too, as they do when writeSection()
      // replaces them.
      entries.append(doc.lines[i].trimmed());
    }
  }
  return entries;
}

bool ProfileIni::writeString(const QString& section, const QString& key, const QString& value) {
  return writeStrings(section, {{key, value}});
}

bool ProfileIni::writeStrings(const QString& section, const QList<IniEntry>& entries, QString* error) {
  auto failed = [error](const QString& reason) {
    if (error) *error = reason;
    return false;
  };
  if (holdsLineBreak(section)) return failed(QStringLiteral("the section name holds a line break"));
  // The whole list is checked before the file is loaded, so a refusal changes nothing. A value
  // "1\nb=2" would otherwise read back as a second key "b".
  for (const IniEntry& entry : entries) {
    if (holdsLineBreak(entry.key) || holdsLineBreak(entry.value)) {
      return failed(QStringLiteral("the value of %1 holds a line break").arg(entry.key));
    }
  }
  if (entries.isEmpty()) return true;
  Document doc = load(path_);
  if (!doc.readable) return failed(QStringLiteral("it can not be read"));
  // When a key comes twice in the list, the later entry finds the line of the earlier one and
  // replaces its value.
  for (const IniEntry& entry : entries) putEntry(doc, section, entry.key, entry.value);
  return save(path_, doc, error);
}

bool ProfileIni::deleteKey(const QString& section, const QString& key) {
  Document doc = load(path_);
  if (!doc.readable) return false;
  const SectionSpan span = findSection(doc.lines, section);
  if (span.header < 0) return true;
  const qsizetype i = findKey(doc.lines, span, key);
  if (i < 0) return true;
  doc.lines.removeAt(i);
  return save(path_, doc);
}

bool ProfileIni::writeSection(const QString& section, const QStringList& entries) {
  if (holdsLineBreak(section)) return false;
  for (const QString& entry : entries) {
    if (holdsLineBreak(entry)) return false;
  }
  Document doc = load(path_);
  if (!doc.readable) return false;
  SectionSpan span = findSection(doc.lines, section);
  if (span.header < 0) {
    appendSection(doc, section);
    doc.lines.append(entries);
    return save(path_, doc);
  }
  // Runs backwards so that a removal does not shift the lines still to be looked at, and stops
  // short of the header.
  for (qsizetype i = span.end - 1; i > span.header; --i) {
    const LineKind kind = parseLine(doc.lines[i]).kind;
    if (kind == LineKind::Entry || kind == LineKind::Other) doc.lines.removeAt(i);
  }
  // The removals were all below the header, so its index still holds, while span.end no longer
  // does. The entries go in straight under it in their given order, ahead of the comments and
  // blank lines that stayed.
  for (qsizetype k = 0; k < entries.size(); ++k) doc.lines.insert(span.header + 1 + k, entries[k]);
  return save(path_, doc);
}

QString ProfileIni::windowsIniPath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
      .filePath(QStringLiteral("WIN.INI"));
}

}  // namespace kestrava
