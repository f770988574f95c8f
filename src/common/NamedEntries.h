#pragma once

#include <QString>
#include <algorithm>

namespace kestrava {

// The first entry of a list of (name, value) pairs whose name matches without regard to
// case, or the list's end: the lookup of registry values and of saved control properties,
// whose names are matched that way and kept in the order they were first written.
template <typename Entries>
auto findNamed(Entries& entries, const QString& name) {
  return std::find_if(entries.begin(), entries.end(), [&](const auto& entry) {
    return entry.first.compare(name, Qt::CaseInsensitive) == 0;
  });
}

}  // namespace kestrava
