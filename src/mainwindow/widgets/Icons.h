#pragma once

#include <QIcon>
#include <QString>

namespace kestrava {

// One of the program's icons by its resource name ("OPENAVI", "OUT3", "KESTRAVA"), matched
// without regard to case; a null icon for a name the program does not have.
QIcon iconResource(const QString& name);

// The program's own icon, for its windows and the about box.
QIcon programIcon();

}  // namespace kestrava
