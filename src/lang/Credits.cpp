/*
 * Reads the credits of a language document and turns them into the line the main window shows.
 */
#include "lang/Credits.h"

namespace kestrava {

LanguagePrivate readPrivate(const LanguageDocument& doc) {
  return {static_cast<bool>(doc.section(u"Private")), doc.text(u"Private", u"Creator"),
          doc.text(u"Private", u"ProgramVersion")};
}

QString creditsLine(const QString& current, const LanguageDocument& doc) {
  const LanguagePrivate info = readPrivate(doc);
  // Only a missing creator keeps the line; an empty one still replaces it.
  if (!info.creator) return current;
  QString line = QStringLiteral("Language by ") + *info.creator;
  if (info.programVersion) line += QStringLiteral(" (") + *info.programVersion + u')';
  return line;
}

}  // namespace kestrava
