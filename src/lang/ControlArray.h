#pragma once

#include <QObject>
#include <QVariant>
#include <optional>

namespace kestrava {

// A control array (the line lists ListView1(i), the font labels lblFont(i), the menu items
// mnuLangDef(i), ...) is a set of widgets or actions sharing one objectName, each carrying
// its index in this dynamic property. An object that has the property is a member of an
// array; one without it is a single control. The language texts of member i are keyed
// "<name>_<i>", so the property must be set before the window is translated.
inline constexpr char kControlIndexProperty[] = "kestravaIndex";

inline void setControlIndex(QObject* control, int index) {
  control->setProperty(kControlIndexProperty, index);
}

// The member's index, or nullopt for a control that is not a member of an array.
inline std::optional<int> controlIndex(const QObject* control) {
  const QVariant value = control->property(kControlIndexProperty);
  if (!value.isValid()) return std::nullopt;
  bool ok = false;
  const int index = value.toInt(&ok);
  if (!ok) return std::nullopt;
  return index;
}

}  // namespace kestrava
