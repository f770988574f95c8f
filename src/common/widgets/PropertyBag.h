#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace kestrava {

// The saved properties of a user control as its host keeps them with its design: named
// values, names matched without regard to case, a value equal to its default not stored.
class PropertyBag {
 public:
  QVariant ReadProperty(const QString& name, const QVariant& defaultValue = {}) const;
  void WriteProperty(const QString& name, const QVariant& value,
                     const QVariant& defaultValue = {});

  bool contains(const QString& name) const;
  // The stored names in the order they were written.
  QStringList names() const;

 private:
  std::vector<std::pair<QString, QVariant>> entries_;
};

}  // namespace kestrava
