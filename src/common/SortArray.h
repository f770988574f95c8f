#pragma once

#include <QStringList>

namespace kestrava {

// Sorts items 1 to the last in place by their lower-case text, compared code unit by code
// unit; item 0 is a placeholder that is neither compared nor moved. Of items that differ only
// in case the last one comes first ("b", "A", "a" gives "a", "A", "b"): the subtitle files
// found for a video have always loaded in that order.
void SortArray(QStringList& items);

}  // namespace kestrava
