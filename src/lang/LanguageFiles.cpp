/*
 * Maps a language to its file in the program folder and puts that file's texts into LangDoc. A
 * load takes the base name through the plain-name check and a lookup that ignores case to a path,
 * then sets LangFile and fills LangDoc. The listing functions run the other way: they pick the
 * folder's files by their common suffix and cut it off to get the languages back.
 */
#include "lang/LanguageFiles.h"

#include <QDir>
#include <QFileInfo>

#include "lang/LangDoc.h"
#include "platform/FolderEntries.h"
#include "platform/ProgramFolder.h"

namespace kestrava {
namespace {

// Language files are named by hand and come from Windows, where case does not tell names
// apart: "german.kestrava.exe.xml" is the file of "German". A name spelt exactly wins.
std::optional<QString> existingFile(const QString& name) {
  const QString path = findEntryIgnoringCase(programFolder(), name, QDir::Files | QDir::Hidden);
  if (path.isEmpty()) return std::nullopt;
  return path;
}

}  // namespace

QString langBaseName(const QString& language) {
  return language + QStringLiteral(".%1.exe").arg(QLatin1String(kExeName));
}

// "English.Kestrava.exe" gives "English"; a name without a "." comes back whole.
QString languageOfBaseName(const QString& baseName) { return baseName.section(u'.', 0, 0); }

bool isPlainLanguageName(const QString& baseName) {
  return !baseName.contains(u'/') && !baseName.contains(u'\\') &&
         !baseName.contains(QLatin1String(".."));
}

std::optional<QString> findLanguageFile(const QString& baseName) {
  if (!isPlainLanguageName(baseName)) return std::nullopt;
  // The ".New" name is tried in every spelling before ".xml" is looked at, so a ".New" file in
  // other case still wins over an exactly spelt ".xml".
  if (auto path = existingFile(baseName + QStringLiteral(".xml.New"))) return path;
  return existingFile(baseName + QStringLiteral(".xml"));
}

bool loadLanguage(const QString& baseName) {
  const std::optional<QString> path = findLanguageFile(baseName);
  if (!path) return false;
  // Reached only once a path is known, so a failed call keeps the current language.
  // loadStartupLanguage passes LangFile itself, which makes this a harmless self-assignment there.
  LangFile = baseName;
  LangDoc().load(*path);
  return true;
}

void loadStartupLanguage() {
  LangFile = QString::fromLatin1(kDefaultLangFile);
  if (!loadLanguage(LangFile)) LangDoc().clear();
}

QStringList languageFileNames() {
  // ".Kestrava.exe.xml": the file name of a language without the language.
  const QString suffix = langBaseName(QString()) + QStringLiteral(".xml");
  QStringList names;
  const QFileInfoList files =
      QDir(programFolder())
          .entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& file : files) {
    const QString name = file.fileName();
    if (name.size() > suffix.size() && name.endsWith(suffix, Qt::CaseInsensitive)) names.append(name);
  }
  return names;
}

QStringList languageNames() {
  // The cut goes by length, so the suffix may be in any case: "English.kestrava.EXE.xml" has 24
  // characters, the suffix 13 + 4 = 17, and the first 7 are "English".
  const qsizetype suffixLength = langBaseName(QString()).size() + 4;  // and ".xml"
  QStringList names;
  for (const QString& file : languageFileNames()) names.append(file.left(file.size() - suffixLength));
  return names;
}

std::optional<QString> languageNameFault(const QString& name) {
  constexpr qsizetype kMaxLength = 64;
  // The first fault met is the one reported, and characters are checked before the rest: "a/b.c"
  // gets the message about "/", not the one about ".".
  for (const QChar c : name) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control) {
      return QStringLiteral("A language name can not hold control characters.");
    }
    if (QStringView(u"\\/:*?\"<>|").contains(c)) {
      return QStringLiteral("A language name can not hold any of these characters: \\ / : * ? \" < > |");
    }
  }
  if (name.contains(u'.')) {
    return QStringLiteral(
        "A language name can not hold a \".\": the settings keep only the text before it, so "
        "the language could not be chosen again at the next start.");
  }
  if (name != name.trimmed()) {
    return QStringLiteral(
        "A language name can not start or end with a blank: the settings drop those blanks, "
        "so the language could not be chosen again at the next start.");
  }
  if (name.size() > kMaxLength) {
    return QStringLiteral("A language name can not be longer than %1 characters.").arg(kMaxLength);
  }
  return std::nullopt;
}

}  // namespace kestrava
