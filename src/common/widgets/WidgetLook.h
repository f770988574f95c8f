#pragma once

#include "common/ColorRoutines.h"

#include <QColor>
#include <QFont>
#include <cstdint>

namespace kestrava {

// The font the program's windows were designed with: "MS Sans Serif", which resolves to
// Liberation Sans (the face with its metrics) where that face is not installed.
QFont designFont(double pointSize = 8.25, bool bold = false);

// A stored colour as it is drawn: system colours translated, red in the lowest byte.
QColor shownColor(OleColor color);

// A label's alignment code as Qt places its text: 1 right, 2 centred, anything else left;
// the text starts at the label's top.
Qt::Alignment labelAlignment(std::int32_t alignment);

}  // namespace kestrava
