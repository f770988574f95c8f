/*
 * Keeps named values in a vector in the order they were first written and looks them up through
 * findNamed, where end() means not stored.
 */
#include "common/widgets/PropertyBag.h"

#include <QStringList>

#include "common/NamedEntries.h"

namespace kestrava {

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
  const auto it = findNamed(entries_, name);
  return it == entries_.end() ? defaultValue : it->second;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value,
                                const QVariant& defaultValue) {
  const auto it = findNamed(entries_, name);
  if (defaultValue.isValid() && value == defaultValue) {
    // An older value has to go too, or ReadProperty would return it in place of the default.
    if (it != entries_.end()) entries_.erase(it);
    return;
  }
  // Overwriting keeps the entry's place and the first spelling of its name.
  if (it != entries_.end())
    it->second = value;
  else
    entries_.emplace_back(name, value);
}

bool PropertyBag::contains(const QString& name) const {
  return findNamed(entries_, name) != entries_.end();
}

QStringList PropertyBag::names() const {
  QStringList list;
  for (const auto& entry : entries_) list << entry.first;
  return list;
}

}  // namespace kestrava
