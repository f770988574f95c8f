#pragma once

#include <QDir>
#include <QString>

namespace kestrava {

// The entry of `folder` named `name` without regard to case, as the Windows folders the
// program's files come from treat names: the entry spelt exactly wins, else the first in name
// order; "" when there is none. `filters` says which entries count. Names are compared, never
// turned into patterns.
QString findEntryIgnoringCase(const QString& folder, const QString& name, QDir::Filters filters);

}  // namespace kestrava
