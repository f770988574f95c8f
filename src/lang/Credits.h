#pragma once

#include <QString>
#include <optional>

#include "lang/LangDoc.h"

namespace kestrava {

// The section "Private" of a language file: who made it and for which program version
// ("3.5.0": major, minor and revision joined by "."). The main window shows them as its
// credits; the language-file editor reads and writes them.
struct LanguagePrivate {
  bool present = false;                   // the root has a child element "Private"
  std::optional<QString> creator;         // its attribute "Creator"
  std::optional<QString> programVersion;  // its attribute "ProgramVersion"
};
LanguagePrivate readPrivate(const LanguageDocument& doc = LangDoc());

// The credits line after a language has been loaded, given the line shown so far:
// "Language by <Creator>", followed by " (<ProgramVersion>)" when the file names its version.
// A document without "Private", or whose "Private" names no creator, leaves the line as it
// was: a version alone would otherwise be appended to another language's credits.
QString creditsLine(const QString& current, const LanguageDocument& doc = LangDoc());

}  // namespace kestrava
