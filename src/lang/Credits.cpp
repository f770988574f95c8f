#include "lang/Credits.h"

namespace kestrava {
namespace {

std::optional<QString> attributeText(const pugi::xml_node& element, const char* name) {
  const pugi::xml_attribute attribute = element.attribute(name);
  if (!attribute) return std::nullopt;
  return QString::fromUtf8(attribute.value());
}

}  // namespace

LanguagePrivate readPrivate(const LanguageDocument& doc) {
  LanguagePrivate result;
  const pugi::xml_node element = doc.section(u"Private");
  if (!element) return result;
  result.present = true;
  result.creator = attributeText(element, "Creator");
  result.programVersion = attributeText(element, "ProgramVersion");
  return result;
}

QString creditsLine(const QString& current, const LanguageDocument& doc) {
  const LanguagePrivate info = readPrivate(doc);
  if (!info.creator) return current;
  QString line = QStringLiteral("Language by ") + *info.creator;
  if (info.programVersion) line += QStringLiteral(" (") + *info.programVersion + u')';
  return line;
}

}  // namespace kestrava
