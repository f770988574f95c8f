#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kestrava {

// A language "English" has the base name "English.Kestrava.exe" and its file is
// "English.Kestrava.exe.xml" in the program folder. A file of the same name with ".New"
// appended overrides it whenever a language is loaded (nothing in the program writes one).

// The base name the start-up loads before the saved language is known. It is fixed, so the
// English file is found even when the executable has been renamed.
inline constexpr const char* kDefaultLangFile = "English.Kestrava.exe";

// "<language>.Kestrava.exe".
QString langBaseName(const QString& language);
// The language a base name names as the settings remember it: the text before its first ".".
QString languageOfBaseName(const QString& baseName);

// A base name builds a path in the program folder, and it may come from a hand-edited
// settings file: only a plain file name (no "/", "\" and no "..") names a language file.
bool isPlainLanguageName(const QString& baseName);

// The file to load for a base name: "<base>.xml.New" when it exists, else "<base>.xml";
// nullopt when neither exists or the name is not plain.
std::optional<QString> findLanguageFile(const QString& baseName);

// Loads the language of a base name into LangDoc and makes it the current LangFile, the way
// both the start-up and the language menu change the language. False, with nothing changed,
// when there is no file for it. A file that exists but does not parse still counts as
// loaded (LangDoc is then empty and every text keeps its default).
bool loadLanguage(const QString& baseName);

// The first load at start-up: LangFile becomes "English.Kestrava.exe" and its file (".New"
// preferred) is loaded; with no file LangDoc is left empty.
void loadStartupLanguage();

// The language files of the program folder, "<language>.Kestrava.exe.xml" (".New" files are
// not listed, nor a file named only ".Kestrava.exe.xml"), in name order.
QStringList languageFileNames();

// The languages the language menu offers: one per "<language>.Kestrava.exe.xml" file in the
// program folder (".New" files are not listed), in name order. A file named only
// ".Kestrava.exe.xml" names no language and is left out.
QStringList languageNames();

// Why a name typed for a new language cannot name one, or nullopt when it can. The name
// becomes a file name in the program folder, so separators, the characters no file system
// takes (\ / : * ? " < > |) and control characters are refused, and so are names over 64
// characters. Blanks at its ends and a "." are refused too: the settings file trims the
// "Lang" value and keeps only the text before the first ".", so such a language could never
// be chosen again.
std::optional<QString> languageNameFault(const QString& name);

}  // namespace kestrava
