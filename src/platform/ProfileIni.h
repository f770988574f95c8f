#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace kestrava {

// One key of a section with its value.
struct IniEntry {
  QString key;
  QString value;
};

// Our stand-in for the Windows private-profile functions (GetPrivateProfileString and
// friends), with their semantics as the program relies on them:
// - section and key names are matched without regard to case, and the first match wins
//   (a second section or key of the same name is never seen);
// - every call reads or writes the file itself; nothing is cached, so a value written is
//   seen by the next read, also through another object;
// - a write keeps every other line (comments, blank lines, unknown keys) as it is, replaces
//   the key's own line in place, and creates the file or the section when missing;
// - values have no length limit.
// Files are read as UTF-8, or Windows-1252 when they are not valid UTF-8 (settings files
// from the Windows program), and written as UTF-8. A write replaces the file atomically, so
// a crash or a full disk never leaves half a settings file behind.
class ProfileIni {
 public:
  explicit ProfileIni(QString path);

  const QString& path() const { return path_; }

  // GetPrivateProfileString for one key: the value with blanks around it removed and one
  // pair of enclosing quotes ("..." or '...') taken off, as Windows does; nullopt when the
  // section or the key is missing (a key present with an empty value gives "").
  std::optional<QString> readString(const QString& section, const QString& key) const;

  // GetPrivateProfileInt: the leading decimal number of the value ("-" allowed); a value
  // without digits gives 0; a missing key, or one with an empty value, gives `defaultValue`.
  // Numbers beyond the 64-bit range are clamped.
  std::int64_t readInt(const QString& section, const QString& key, std::int64_t defaultValue) const;

  // GetPrivateProfileSection: the lines of the section's entries as "key=value", in file
  // order; blank lines and comments left out. Empty when the section is missing.
  QStringList readSection(const QString& section) const;

  // WritePrivateProfileString with a value. A section, key or value holding a line break
  // cannot be stored in an INI line without changing other keys: it is refused (false) and
  // the file is left alone. False also when the file exists but cannot be read (it is never
  // overwritten blindly) or cannot be written.
  bool writeString(const QString& section, const QString& key, const QString& value);

  // Several WritePrivateProfileString calls in one replace of the file: each entry is written
  // as writeString would, in order, so the file reads as if they had been made one by one,
  // but either all of them reach it or none does. An entry holding a line break refuses the
  // whole list. On failure `error` says why ("it can not be read", the write's own reason).
  bool writeStrings(const QString& section, const QList<IniEntry>& entries, QString* error = nullptr);

  // WritePrivateProfileString without a value: removes the key's line. Nothing to remove is
  // success and leaves the file untouched (a missing file is not created).
  bool deleteKey(const QString& section, const QString& key);

  // WritePrivateProfileSection: the section's entry lines are replaced by `entries` (each
  // "key=value"); its comments stay. A missing section is added at the end.
  bool writeSection(const QString& section, const QStringList& entries);

  // The file the WIN.INI forms of the functions use. "The Windows directory" is the user's
  // configuration folder here (~/.config): the one place a desktop-wide INI file belongs.
  static QString windowsIniPath();

 private:
  QString path_;
};

}  // namespace kestrava
