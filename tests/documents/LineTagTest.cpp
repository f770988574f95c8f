#include <gtest/gtest.h>

#include "documents/LineTag.h"

namespace kestrava {
namespace {

TEST(LineTag, ReadingRule) {
  struct Case {
    const char* tag;
    std::optional<double> position;
    std::optional<std::int32_t> alignment;
    std::optional<double> size;
  };
  const Case cases[] = {
      {"", {}, {}, {}},
      {"18", {}, {}, 18},
      {"|c", {}, 1, {}},
      {"|5", {}, {}, {}},  // one character after "|": no own position
      {"|5c", 5, 1, {}},
      {"|120", 120, {}, {}},
      {"18|120r", 120, 2, 18},
      {"|", 0, {}, {}},
      {"18|", 0, {}, 18},
      {"|l", {}, 0, {}},
      {"20,5|c", {}, 1, 20.5},  // a comma is the fraction's separator for the size
      {"19|35c", 35, 1, 19},
      {"|35C", 35, {}, {}},  // the letters are lower case only
      {"c", {}, {}, {}},     // without "|" no own alignment
      {"|1|2", 1, {}, {}},   // only the first "|" counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    const LineTag read = readLineTag(c.tag);
    EXPECT_EQ(read.ownPosition, c.position);
    EXPECT_EQ(read.ownAlignment, c.alignment);
    EXPECT_EQ(read.fittedSize, c.size);
  }
}

TEST(LineTag, Writers) {
  struct AlignCase {
    const char* tag;
    std::int32_t alignment;
    const char* written;
  };
  const AlignCase aligned[] = {
      {"", 0, "|l"}, {"18", 1, "18|c"}, {"18|120c", 2, "18|120r"}, {"|5", 0, "|5l"},
      {"18|", 1, "18|c"}, {"|120c", 7, "|120r"}, {"|r", 1, "|c"},
  };
  for (const AlignCase& c : aligned) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(tagWithAlignment(c.tag, c.alignment), c.written);
  }
  // "|5" with left becomes "|5l", which now has its own position 5; "18|" with centre loses its position.
  EXPECT_EQ(readLineTag(tagWithAlignment("|5", 0)).ownPosition, 5);
  EXPECT_FALSE(readLineTag(tagWithAlignment("18|", 1)).ownPosition.has_value());

  EXPECT_EQ(tagWithoutSize("22|35c"), "|35c");
  EXPECT_EQ(tagWithoutSize("22"), "");
  EXPECT_EQ(tagWithoutSize(""), "");
  EXPECT_EQ(tagWithSize("19", "|35c"), "19|35c");
  EXPECT_EQ(tagWithSize("19", ""), "19");

  EXPECT_EQ(tagWithPositionAndAlignment("18|120r", 40, QChar('l')), "18|40l");
  EXPECT_EQ(tagWithPositionAndAlignment("18|120r", std::nullopt, QChar('c')), "18|c");
  EXPECT_EQ(tagWithPositionAndAlignment("", std::nullopt, std::nullopt), "|");
}

// One character after "|" means no own position, so a position below 10 is written with two
// digits: "|7" would be read as no position at all.
TEST(LineTag, OwnPositionsKeepAtLeastTwoDigits) {
  struct Case {
    const char* tag;
    std::optional<std::int32_t> position;
    std::optional<QChar> letter;
    const char* written;
  };
  const Case cases[] = {
      {"18", 7, {}, "18|07"},        {"", 0, {}, "|00"},         {"", 5, QChar('c'), "|05c"},
      {"18|120r", 9, {}, "18|09"},   {"", 10, {}, "|10"},        {"", 120, QChar('r'), "|120r"},
      {"", -5, {}, "|-5"},           {"", -120, QChar('l'), "|-120l"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    const QString written = tagWithPositionAndAlignment(c.tag, c.position, c.letter);
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(readLineTag(written).ownPosition, c.position);
  }
}

}  // namespace
}  // namespace kestrava
