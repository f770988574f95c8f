/*
 * Builds the design font and, on first use, registers a substitute face for it.
 */
#include "common/widgets/WidgetFonts.h"

#include <QStringList>

namespace kestrava {

QFont designFont(double pointSize, bool bold) {
  // The static initializer runs once per process; the check avoids a second entry if the
  // substitution is already registered.
  static const bool substituted = [] {
    if (!QFont::substitutes(QStringLiteral("MS Sans Serif")).contains(QStringLiteral("Liberation Sans")))
      QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    return true;
  }();
  (void)substituted;
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  return font;
}

}  // namespace kestrava
