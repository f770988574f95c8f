#include "common/SortArray.h"

namespace kestrava {

void SortArray(QStringList& items) {
  const qsizetype last = items.size() - 1;
  if (last < 2) return;
  QStringList lower;
  lower.reserve(items.size());
  for (const QString& item : items) lower.append(item.toLower());
  // A selection sort whose "less or equal" moves the pick on to later equal items: that is
  // what decides the order of names that differ only in case.
  for (qsizetype i = 1; i <= last; ++i) {
    qsizetype m = i;
    for (qsizetype j = i + 1; j <= last; ++j) {
      if (lower[j].compare(lower[m]) <= 0) m = j;
    }
    items.swapItemsAt(i, m);
    lower.swapItemsAt(i, m);
  }
}

}  // namespace kestrava
