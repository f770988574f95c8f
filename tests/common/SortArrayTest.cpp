/*
 * Sorts small lists in place and compares the whole result, including lists too short to have
 * anything to sort.
 */
#include <gtest/gtest.h>

#include "common/SortArray.h"

using namespace kestrava;

TEST(SortArray, SortsFromOneWithoutRegardToCase) {
  const struct {
    // The first item is outside the sort: "z" stays in front of "MOVIE.de.srt" although it would
    // sort last.
    QStringList items;
    QStringList sorted;
  } cases[] = {
      {{"placeholder", "b.srt", "A.srt", "a.srt"}, {"placeholder", "a.srt", "A.srt", "b.srt"}},
      {{"z", "movie.srt", "Movie.en.srt", "movie2.srt", "MOVIE.de.srt"},
       {"z", "MOVIE.de.srt", "Movie.en.srt", "movie.srt", "movie2.srt"}},
      {{"", "c", "B", "a"}, {"", "a", "B", "c"}},
      // Names equal but for case: the last comes first, the rest as the exchanges leave them.
      {{"", "x.SRT", "X.srt", "x.srt"}, {"", "x.srt", "x.SRT", "X.srt"}},
      {{"keep", "only"}, {"keep", "only"}},
      {{"keep"}, {"keep"}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items.join(",").toStdString());
    QStringList items = c.items;
    SortArray(items);
    // This comparison does respect case, so the order among names like "a.srt" and "A.srt" is
    // fixed too.
    EXPECT_EQ(items, c.sorted);
  }
}
