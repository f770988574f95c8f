#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "platform/ProfileIni.h"

namespace kestrava {

// Access to one section of one INI file. An object is bound to a file (FullPath) and a
// section (SectionName); reads and writes then take only a key. Every call goes to the file
// (see ProfileIni): nothing is cached, so several objects on one file always agree.
//
// Section rule: every call bound to the section first checks that a section name (trimmed)
// was given; without one it shows "[Section] and FileName Not Registered in Private.Ini!"
// and does nothing, returning an empty text, 0 or false. A new object names the program's
// settings file and the section "General" but has not passed the rule yet: setting
// FullPath or SectionName makes it usable.
//
// Paths may use "/" or "\" alike; paths the class builds use "/".
class clsIniFile {
 public:
  clsIniFile();
  // Bound to a file and a section at once, so it passes the section rule when the name is
  // not blank.
  clsIniFile(const QString& fullPath, const QString& sectionName);

  QString PrivPath() const { return privPath_; }

  // WIN.INI mode: every call works on the desktop-wide WIN.INI instead of the private file
  // (ProfileIni::windowsIniPath). Switching back restores the private path.
  void setUseWinINI(bool value);
  bool UseWinINI() const { return useWinIni_; }

  void setFullPath(const QString& path);
  QString FullPath() const { return fullPath_; }

  // Stored exactly as given, blanks included; a blank name fails the section rule.
  void setSectionName(const QString& name);
  QString SectionName() const { return sectionName_; }

  QString FilePath() const { return filePath_; }
  QString FileExt() const { return fileExt_; }
  QString FileName() const { return fileName_; }

  // The name part of a path (the full path when `path` is empty): mode 1 the text before its
  // first ".", mode 2 the text after it, any other mode the whole name.
  QString ExtractName(const QString& path, std::int32_t mode) const;
  // The folder part of a path (the full path when `path` is empty), without a trailing
  // separator; a bare name gives the current folder.
  QString ExtractPath(const QString& path) const;

  void DeleteStrEntry(const QString& key);
  void DeleteNumEntry(const QString& key);
  // Leaves the section without keys, then clears the section name (the rule fails again).
  void DeleteSection();

  // Whether an ordinary file of that name exists; a name without "." also matches that name
  // with any extension ("readme" finds "readme.txt"). The name is taken literally: no
  // wildcards.
  bool Exists(const QString& fileName) const;

  // The key's number; `defaultValue` when missing or when the number does not fit 16 bits.
  std::int16_t GetInt(const QString& key, std::int16_t defaultValue);
  // The section's lines ("key=value"), each followed by a NUL; a single NUL when empty.
  QString GetSectEntries();
  // The section split into keys and values; the count. `entries` is untouched when 0.
  std::int16_t GetSectEntriesEx(QList<IniEntry>& entries);
  // The names of all sections of the file, each followed by a NUL, and one more NUL.
  QString GetSections();
  // The section names; the count. `sections` is untouched when 0.
  std::int16_t GetSectionsEx(QStringList& sections);
  // The key's value; `defaultValue` when missing; "" when present with an empty value.
  // Values come back whole, however long.
  QString GetString(const QString& key, const QString& defaultValue);
  // "YES", "Y", "TRUE", "T", "ON", "1" and "-1" (any case, blanks around) are true.
  bool GetTF(const QString& key, bool defaultValue);
  // Writes reach the file at once; kept for callers, it only applies the section rule.
  void FlushCache();

  // Read and write with an explicit section and file, without the section rule. With
  // `asInteger` the integer read's result is handed back in `value` as decimal text.
  void IniRead(const QString& section, const QString& key, std::int16_t defaultInt,
               const QString& defaultStr, QString& value, bool asInteger, const QString& fileName);
  void IniWrite(const QString& section, const QString& key, const QString& value,
                const QString& fileName);

  // Non-zero on success.
  std::int16_t PutInt(const QString& key, std::int16_t value);
  std::int16_t PutString(const QString& key, const QString& value);
  // Every entry written into the section in one replace of the file, in order: all of them
  // or none (ProfileIni::writeStrings). False, with the reason in `error`, when none was.
  bool PutStrings(const QList<IniEntry>& entries, QString* error = nullptr);
  // Writes "True" or "False".
  bool PutTF(const QString& key, bool value);

  // Whether the file has a section of that name (without regard to case).
  bool SectExist(const QString& section);

  // The text before the first ";", trimmed; empty for a line that starts with ";".
  static QString StripComment(const QString& line);
  // The path as it is named on disk: absolute, "." and ".." resolved, "/" between the
  // components, each component spelt as its directory entry (which differs from the text
  // given only on a file system that ignores case); symbolic links are not followed. Empty
  // when a component does not exist; "/" stays "/".
  static QString LongPath(const QString& path);

 private:
  bool sectionRegistered();
  void ShowNotRegistered();
  void deleteEntry(const QString& key, const QString& winIniValue);
  void deriveNameParts();
  // The file the profile calls go to: WIN.INI in WIN.INI mode, else `file`.
  QString profileFile(const QString& file) const;

  QString sectionName_;
  QString fileName_;
  QString filePath_;
  QString fullPath_;
  QString privPath_;
  QString fileExt_;
  bool hasSection_ = false;
  bool useWinIni_ = false;
};

}  // namespace kestrava
