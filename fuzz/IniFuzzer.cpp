// The settings file. Input: section, key and value (split at 0x1F), then the file. Reading any
// file gives values without a crash; writing a key changes that key's line alone (or adds the
// key, and its section when missing): every other line stays as it was, every other key reads
// as before, and the key reads back as written. A text that an INI line cannot hold is refused
// and the file is left alone.

#include <QFile>

#include "FuzzSupport.h"
#include "common/clsIniFile.h"
#include "platform/ProfileIni.h"
#include "platform/TextFile.h"

using namespace kestrava;

namespace {

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList fileLines(const QString& path) { return splitLines(decodeText(fileBytes(path))); }

bool holdsLineBreak(const QString& text) { return text.contains(u'\n') || text.contains(u'\r'); }

// A key name that a line "key=value" gives back: not blank, no "=", not read as a comment or a
// section header, no blanks around it (they are trimmed away).
bool isPlainKey(const QString& key) {
  return !key.isEmpty() && key == key.trimmed() && !key.contains(u'=') && !key.startsWith(u';') &&
         !key.startsWith(u'[');
}

// A value as the profile reads it back: blanks around it removed, one pair of quotes taken off.
QString valueAsRead(const QString& value) {
  QString v = value.trimmed();
  if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front()) v = v.mid(1, v.size() - 2);
  return v;
}

struct Snapshot {
  QStringList sections;
  QList<QStringList> entries;  // each section's lines as readSection gives them
};

Snapshot snapshot(clsIniFile& ini, const QString& path) {
  Snapshot s;
  ini.GetSectionsEx(s.sections);
  for (const QString& section : s.sections) s.entries << ProfileIni(path).readSection(section);
  return s;
}

// The entries of a section without those of `key` (the first one, which a write changes).
QStringList withoutKey(QStringList entries, const QString& key) {
  for (qsizetype i = 0; i < entries.size(); ++i) {
    const qsizetype eq = entries[i].indexOf(u'=');
    if (eq >= 0 && entries[i].left(eq).compare(key, Qt::CaseInsensitive) == 0) {
      entries.removeAt(i);
      break;
    }
  }
  return entries;
}

void checkOthersKept(const Snapshot& before, const Snapshot& after, const QString& section, const QString& key) {
  for (qsizetype i = 0; i < before.sections.size(); ++i) {
    const QString& name = before.sections[i];
    const qsizetype j = after.sections.indexOf(name);
    FUZZ_CHECK(j >= 0, QStringLiteral("section %1 is gone").arg(name));
    if (name.compare(section, Qt::CaseInsensitive) == 0) {
      FUZZ_CHECK(withoutKey(before.entries[i], key) == withoutKey(after.entries[j], key),
                 QStringLiteral("section %1 lost other keys").arg(name));
    } else {
      FUZZ_CHECK(before.entries[i] == after.entries[j], QStringLiteral("section %1 changed").arg(name));
    }
  }
}

// The lines that differ are one run: at most the key's old line in the file before, at most a
// blank line, a section header and the key's line after.
void checkLinesKept(const QStringList& before, const QStringList& after) {
  qsizetype head = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  qsizetype tail = 0;
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
    ++tail;
  }
  const qsizetype removed = before.size() - head - tail, added = after.size() - head - tail;
  FUZZ_CHECK(removed <= 1 && added <= 3,
             QStringLiteral("%1 lines replaced by %2:\n%3\n----\n%4").arg(removed).arg(added).arg(before.join(u'\n'), after.join(u'\n')));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QList<QByteArray> parts = fuzz::splitInput(fuzz::bytesOf(data, size), '\x1f', 4);
  const QString section = QString::fromUtf8(parts[0]);
  const QString key = QString::fromUtf8(parts[1]);
  const QString value = QString::fromUtf8(parts[2]);
  // A blank section name is the class's own usage error (it shows a message box).
  if (section.trimmed().isEmpty()) return 0;
  const QString path = fuzz::writeScratch(QStringLiteral("Kestrava.ini"), parts[3]);

  clsIniFile ini(path, section);
  ini.GetString(key, QString());
  ini.GetInt(key, 7);
  ini.GetTF(key, false);
  QList<IniEntry> entries;
  ini.GetSectEntriesEx(entries);
  ini.GetSectEntries();
  ini.GetSections();
  const Snapshot before = snapshot(ini, path);
  const QStringList linesBefore = fileLines(path);
  const bool hadKey = ProfileIni(path).readString(section, key).has_value();

  const bool written = ini.PutString(key, value) != 0;
  if (holdsLineBreak(section) || holdsLineBreak(key) || holdsLineBreak(value)) {
    FUZZ_CHECK(!written && fileBytes(path) == parts[3], QStringLiteral("a line break was written"));
    return 0;
  }
  FUZZ_CHECK(written, QStringLiteral("the write failed"));
  checkLinesKept(linesBefore, fileLines(path));
  if (section != section.trimmed() || !isPlainKey(key)) return 0;

  const std::optional<QString> read = ProfileIni(path).readString(section, key);
  FUZZ_CHECK(read == valueAsRead(value), QStringLiteral("wrote \"%1\", read \"%2\"").arg(value, read.value_or("(none)")));
  checkOthersKept(before, snapshot(ini, path), section, key);

  // A second key of the same name would show once the first is gone.
  ini.DeleteStrEntry(key);
  if (!hadKey) FUZZ_CHECK(!ProfileIni(path).readString(section, key), QStringLiteral("the key is still there"));
  return 0;
}
