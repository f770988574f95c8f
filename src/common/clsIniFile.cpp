/*
 * Binds an object to one INI file and one section and turns key-only calls into ProfileIni
 * operations on that file. Setting a path or a section name refreshes the flag that
 * sectionRegistered() tests, and the section-bound calls test it before they touch the file. The
 * integer, boolean and list calls are layered on the text ones: GetTF parses what GetString
 * returns, PutInt and PutTF go through PutString, and the Ex variants split the NUL-separated text
 * of their plain counterparts. IniRead and IniWrite bypass the flag and take section and file from
 * the caller.
 */
#include "common/clsIniFile.h"

#include <QDir>
#include <QFileInfo>
#include <limits>

#include "common/PathHelpers.h"
#include "platform/FolderEntries.h"
#include "platform/ProfileIni.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"
#include "platform/UiService.h"

namespace kestrava {
namespace {

constexpr QChar kNul = QChar(0);

bool hasSeparator(const QString& path) { return path.contains(u'/') || path.contains(u'\\'); }

// First letter of each word capital, the rest small.
QString properCase(const QString& text) {
  // Lowering everything first means only word starts need changing: "MY TOOL" becomes "My Tool".
  // Only white space begins a word, so "my-tool" becomes "My-tool".
  QString out = text.toLower();
  bool wordStart = true;
  for (QChar& c : out) {
    if (c.isSpace()) {
      wordStart = true;
    } else if (wordStart) {
      c = c.toUpper();
      wordStart = false;
    }
  }
  return out;
}

// Whether a directory entry of that name exists, a dangling symbolic link included.
bool entryExists(const QString& path) {
  // exists() follows a link to its target and is false when that target is gone, hence the
  // separate link test.
  const QFileInfo info(path);
  return info.exists() || info.isSymLink();
}

}  // namespace

clsIniFile::clsIniFile() {
  const QString exe = QString::fromUtf8(kExeName).trimmed();
  if (exe.isEmpty()) return;
  // The section name is still empty here, so this call leaves hasSection_ false.
  setFullPath(joinPath(LongPath(programFolder()), properCase(exe) + QStringLiteral(".ini")));
  // Set past the setter on purpose: the object names its section but has not passed the
  // section rule until FullPath or SectionName is set again.
  sectionName_ = QStringLiteral("General");
}

clsIniFile::clsIniFile(const QString& fullPath, const QString& sectionName) {
  setFullPath(fullPath);
  setSectionName(sectionName);
}

void clsIniFile::setUseWinINI(bool value) {
  if (value == useWinIni_) return;
  useWinIni_ = value;
  if (value) {
    // privPath_ is left alone here, which is what lets the other branch return to the private
    // file.
    fullPath_ = ProfileIni::windowsIniPath();
    deriveNameParts();
  } else {
    setFullPath(privPath_);
  }
}

void clsIniFile::setFullPath(const QString& path) {
  privPath_ = path;
  fullPath_ = path;
  deriveNameParts();
  // Re-evaluated on each path change, so a name already held, such as the default "General",
  // starts to pass the section rule here.
  hasSection_ = !sectionName_.trimmed().isEmpty();
  // Naming a path also ends WIN.INI mode, so a caller who wants that mode must switch it on after
  // setting the path.
  useWinIni_ = false;
}

void clsIniFile::setSectionName(const QString& name) {
  sectionName_ = name;
  hasSection_ = !name.trimmed().isEmpty();
}

void clsIniFile::deriveNameParts() {
  filePath_ = ExtractPath(fullPath_);
  fileName_ = ExtractName(fullPath_, 1);
  fileExt_ = ExtractName(fullPath_, 2);
}

QString clsIniFile::ExtractName(const QString& path, std::int32_t mode) const {
  const QString p = path.isEmpty() ? fullPath_ : path;
  QString name = GetFileNameOnly(p);
  // "C:x.ini" names "x.ini" on drive C.
  if (!hasSeparator(p) && p.size() >= 2 && p.at(1) == u':') name = p.mid(2);
  // The first dot counts, not the last: "app.user.ini" gives "app" in mode 1 and "user.ini" in
  // mode 2.
  const qsizetype dot = name.indexOf(u'.');
  if (dot < 0) return name;
  if (mode == 1) return name.left(dot);
  if (mode == 2) return name.mid(dot + 1);
  return name;
}

QString clsIniFile::ExtractPath(const QString& path) const {
  const QString p = path.isEmpty() ? fullPath_ : path;
  // No drives here: a bare name, with or without a "X:" prefix, lies in the current folder.
  QString folder = hasSeparator(p) ? GetPathOnly(p) : QDir::currentPath();
  if (folder.endsWith(u'/') || folder.endsWith(u'\\')) folder.chop(1);
  return folder;
}

// Needed only where the caller names the file; section-bound calls use fullPath_, which
// setUseWinINI has already switched.
QString clsIniFile::profileFile(const QString& file) const {
  return useWinIni_ ? ProfileIni::windowsIniPath() : file;
}

void clsIniFile::ShowNotRegistered() {
  msgBox(QStringLiteral("[Section] and FileName Not Registered in Private.Ini!"),
         QStringLiteral("IniFile Logic Error"), MsgButtons::Ok, MsgIcon::Information);
}

bool clsIniFile::sectionRegistered() {
  if (!hasSection_) ShowNotRegistered();
  return hasSection_;
}

// WIN.INI is shared with other programs: a key there is overwritten with `winIniValue`,
// never removed.
void clsIniFile::deleteEntry(const QString& key, const QString& winIniValue) {
  if (!sectionRegistered()) return;
  ProfileIni ini(fullPath_);
  if (useWinIni_) {
    ini.writeString(sectionName_, key, winIniValue);
  } else {
    ini.deleteKey(sectionName_, key);
  }
}

void clsIniFile::DeleteStrEntry(const QString& key) { deleteEntry(key, QString()); }

// The replacement is "0" rather than empty text, so in WIN.INI mode the key still holds a number.
void clsIniFile::DeleteNumEntry(const QString& key) { deleteEntry(key, QStringLiteral("0")); }

void clsIniFile::DeleteSection() {
  if (!sectionRegistered()) return;
  ProfileIni(fullPath_).writeSection(sectionName_, {});
  // Cleared only after the write, which needs the name. Setting FullPath alone won't make the
  // object usable again, because the name it checks is now empty; SectionName must be set.
  sectionName_.clear();
  hasSection_ = false;
}

bool clsIniFile::Exists(const QString& fileName) const {
  const QString name = GetFileNameOnly(fileName);
  if (name.isEmpty()) return false;
  QString folder = hasSeparator(fileName) ? GetPathOnly(fileName) : QStringLiteral(".");
  // An empty folder part despite a separator means the file lies directly under the root.
  if (folder.isEmpty()) folder = QStringLiteral("/");
  folder.replace(u'\\', u'/');
  const bool anyExtension = !name.contains(u'.');
  const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
  for (const QString& entry : files) {
    if (entry == name) return true;
    // The dot is part of the prefix, so "readme" matches "readme.txt" but not "readme2.txt". Both
    // comparisons respect case.
    if (anyExtension && entry.startsWith(name + u'.')) return true;
  }
  return false;
}

std::int16_t clsIniFile::GetInt(const QString& key, std::int16_t defaultValue) {
  if (!sectionRegistered()) return 0;
  // Kept in 64 bits until the range check is done, since narrowing first would hide an overflow: a
  // stored 40000 with default 5 returns 5. Without a section the result is 0, not the default.
  const std::int64_t value = ProfileIni(fullPath_).readInt(sectionName_, key, defaultValue);
  if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max()) {
    return defaultValue;
  }
  return static_cast<std::int16_t>(value);
}

QString clsIniFile::GetSectEntries() {
  if (!sectionRegistered()) return QString();
  const QStringList lines = ProfileIni(fullPath_).readSection(sectionName_);
  // A lone NUL marks an empty section, while empty text means no section was named;
  // GetSectEntriesEx treats both as nothing found.
  if (lines.isEmpty()) return QString(kNul);
  QString s;
  for (const QString& line : lines) s += line + kNul;
  return s;
}

std::int16_t clsIniFile::GetSectEntriesEx(QList<IniEntry>& entries) {
  const QString s = GetSectEntries();
  if (s.size() <= 1) return 0;
  QList<IniEntry> found;
  for (const QString& entry : s.split(kNul, Qt::SkipEmptyParts)) {
    const qsizetype eq = entry.indexOf(u'=');
    // Splits at the first "=", so "path=a=b" gives key "path" and value "a=b". A line without "="
    // keeps its text as the value under an empty key.
    found.append(eq < 0 ? IniEntry{QString(), entry} : IniEntry{entry.left(eq), entry.mid(eq + 1)});
  }
  entries = found;
  // Only the returned count is capped at 32767; the list itself holds every entry.
  return static_cast<std::int16_t>(std::min<qsizetype>(found.size(), std::numeric_limits<std::int16_t>::max()));
}

QString clsIniFile::GetSections() {
  if (!sectionRegistered()) return QString();
  // A missing or unreadable file simply has no sections.
  const QStringList lines = splitLines(readTextFile(fullPath_).value_or(QString()));
  QString s;
  for (const QString& raw : lines) {
    const QString line = StripComment(raw);
    // The first "]" must be the last character once comment and blanks are gone: "[Main] ; note"
    // counts as a header, "[Main] x" does not.
    if (line.startsWith(u'[') && line.indexOf(u']') == line.size() - 1) {
      s += line.mid(1, line.size() - 2) + kNul;
    }
  }
  return s.isEmpty() ? QString(2, kNul) : s + kNul;
}

std::int16_t clsIniFile::GetSectionsEx(QStringList& sections) {
  const QString s = GetSections();
  if (s.isEmpty() || s.front() == kNul) return 0;
  // Two names arrive as "A", NUL, "B", NUL, NUL and split into "A", "B" and two empty pieces,
  // which the next two lines drop.
  QStringList names = s.split(kNul);
  names.removeLast();  // the closing NUL
  names.removeLast();  // ... after the last name's own
  sections = names;
  return static_cast<std::int16_t>(std::min<qsizetype>(names.size(), std::numeric_limits<std::int16_t>::max()));
}

QString clsIniFile::GetString(const QString& key, const QString& defaultValue) {
  if (!sectionRegistered()) return QString();
  return ProfileIni(fullPath_).readString(sectionName_, key).value_or(defaultValue);
}

bool clsIniFile::GetTF(const QString& key, bool defaultValue) {
  // The default travels as text through the same parsing. A stored word outside the list is false
  // even when the default is true, and so is the empty text returned when no section is named.
  const QString v = GetString(key, defaultValue ? QStringLiteral("True") : QStringLiteral("False"))
                        .toUpper()
                        .trimmed();
  static const QStringList kTrue = {"YES", "Y", "TRUE", "T", "ON", "1", "-1"};
  return kTrue.contains(v);
}

void clsIniFile::FlushCache() { sectionRegistered(); }

void clsIniFile::IniRead(const QString& section, const QString& key, std::int16_t defaultInt,
                         const QString& defaultStr, QString& value, bool asInteger,
                         const QString& fileName) {
  const ProfileIni ini(profileFile(fileName));
  if (asInteger) {
    value = QString::number(ini.readInt(section, key, defaultInt));
    return;
  }
  const QString read = ini.readString(section, key).value_or(defaultStr);
  // Empty text, whether stored or from the default, leaves the caller's `value` as it was; the
  // integer branch above overwrites it in every case.
  if (!read.isEmpty()) value = read;
}

void clsIniFile::IniWrite(const QString& section, const QString& key, const QString& value,
                          const QString& fileName) {
  ProfileIni(profileFile(fileName)).writeString(section, key, value);
}

std::int16_t clsIniFile::PutInt(const QString& key, std::int16_t value) {
  return PutString(key, QString::number(value));
}

std::int16_t clsIniFile::PutString(const QString& key, const QString& value) {
  if (!sectionRegistered()) return 0;
  return ProfileIni(fullPath_).writeString(sectionName_, key, value) ? 1 : 0;
}

bool clsIniFile::PutStrings(const QList<IniEntry>& entries, QString* error) {
  if (!sectionRegistered()) {
    if (error) *error = QStringLiteral("no section is named");
    return false;
  }
  return ProfileIni(fullPath_).writeStrings(sectionName_, entries, error);
}

bool clsIniFile::PutTF(const QString& key, bool value) {
  return PutString(key, value ? QStringLiteral("True") : QStringLiteral("False")) != 0;
}

bool clsIniFile::SectExist(const QString& section) {
  QStringList names;
  // The search goes through GetSectionsEx, so the object needs a section of its own even though
  // the one sought is passed in.
  return GetSectionsEx(names) > 0 && names.contains(section, Qt::CaseInsensitive);
}

QString clsIniFile::StripComment(const QString& line) {
  if (line.startsWith(u';')) return QString();
  // A semicolon inside a value also ends the text: "key=a;b" gives "key=a".
  const qsizetype semicolon = line.indexOf(u';');
  return (semicolon < 0 ? line : line.left(semicolon)).trimmed();
}

QString clsIniFile::LongPath(const QString& path) {
  if (path.isEmpty()) return QString();
  QString p = path;
  p.replace(u'\\', u'/');
  // ".." is resolved on the text alone, before the disk is consulted, so the walk below meets only
  // real component names.
  p = QDir::cleanPath(QDir::current().absoluteFilePath(p));
  if (p == u'/') return p;
  QString rebuilt;
  for (const QString& component : p.split(u'/', Qt::SkipEmptyParts)) {
    const QString parent = rebuilt.isEmpty() ? QStringLiteral("/") : rebuilt;
    const QString candidate = rebuilt + u'/' + component;
    // Tested with the spelling given, before the lookup that ignores case, so a wrongly cased name
    // yields empty text on a file system that respects case.
    if (!entryExists(candidate)) return QString();
    // On a file system that ignores case the entry may be spelt otherwise than asked for.
    const QString onDisk = findEntryIgnoringCase(
        parent, component, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The lookup result replaces the whole path built so far, not just the last component, and
    // becomes the parent for the next round.
    rebuilt = onDisk.isEmpty() ? candidate : onDisk;
  }
  return rebuilt;
}

}  // namespace kestrava
