/*
 * Pins down how text becomes numbers: a lenient reader, rounding of halves to even, a clamped
 * 32-bit reader and a strict test for whole numbers. The last test ties the strict check to the
 * lenient reader.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include "common/NumberText.h"

using namespace kestrava;

// Blanks are skipped even between digits, D serves as an exponent letter like E, and reading stops
// at the first character that doesn't fit: "8,25" gives 8. Text without digits gives 0.
TEST(ReadNumber, ReadsLeniently) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"12abc", 12}, {" 1 5", 15},   {"2.5", 2.5},   {"3.5", 3.5},   {"-2.5", -2.5},
      {"1E2", 100},  {"1D2", 100},   {"1d-2", 0.01}, {"", 0},        {".5x", 0.5},
      {"abc", 0},    {"-", 0},       {"1.2.3", 1.2}, {"\t\n7", 7},   {"+4", 4},
      {"1E", 1},     {"2e+1x", 20},  {"8,25", 8},    {"- 3", -3},    {"1 E 2", 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(readNumber(QString::fromUtf8(c.text)), c.value);
  }
}

// Only exact halves go to the even side: 2.5 gives 2 and 3.5 gives 4, but 2.5001 gives 3.
TEST(RoundHalfEven, GoesToTheEvenNeighbour) {
  const struct {
    double value;
    std::int64_t rounded;
  } cases[] = {{2.5, 2},     {3.5, 4},     {-2.5, -2}, {-3.5, -4}, {0.5, 0},
               {1.5, 2},     {2.4999, 2},  {2.5001, 3}, {-0.4, 0},  {7, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(roundHalfEven(c.value), c.rounded);
  }
}

TEST(ReadInt32, RoundsAndClamps) {
  EXPECT_EQ(readInt32(u"22.5"), 22);
  EXPECT_EQ(readInt32(u"23.5"), 24);
  EXPECT_EQ(readInt32(u"1E20"), 2147483647);
  EXPECT_EQ(readInt32(u"-1E20"), -2147483647 - 1);
  // Too large even for a double, yet it must still end at the upper limit.
  EXPECT_EQ(readInt32(u"1E999"), 2147483647);
}

TEST(IsWholeNumberText, TakesDigitsBlanksAndOneLeadingSign) {
  const struct {
    const char* text;
    bool whole;
  } cases[] = {
      {"15", true},    {" 1 5", true},  {"+7", true},   {"-0", true},  {" - 3 ", true}, {"\t42\n", true},
      {"", false},     {"   ", false},  {"-", false},   {"abc", false}, {"12abc", false}, {"1.5", false},
      {"--3", false},  {"+-3", false},  {"3-", false},  {"1E2", false}, {"0x10", false},  {"8,25", false},
      {"\xef\xbc\x97", false},  // a full-width 7
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const QString text = QString::fromUtf8(c.text);
    EXPECT_EQ(isWholeNumberText(text), c.whole);
    // What it takes, the lenient reader reads whole.
    if (c.whole) {
      // With blanks removed, Qt's strict conversion is the reference: " - 3 " becomes "-3".
      EXPECT_EQ(readNumber(text), QString(text).remove(QRegularExpression("\\s")).toDouble());
    }
  }
}
