#pragma once

#include <QFont>

namespace kestrava {

// The font the program's windows were designed with: "MS Sans Serif", which resolves to
// Liberation Sans (the face with its metrics) where the original face is not installed.
QFont designFont(double pointSize = 8.25, bool bold = false);

}  // namespace kestrava
