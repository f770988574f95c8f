/*
 * Checks the conversions between a packed colour number, hex text and separate red, green and blue
 * bytes. The packed form holds red in its lowest byte and blue in its third, so 0xFF0000 is pure
 * blue, and hex text is read the same way round. The two RGB routines answer through reference
 * parameters, so the tests preload those to see what gets written. The system colour checks read
 * the application palette, so a QGuiApplication has to exist when they run.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>

#include "common/ColorRoutines.h"

using namespace kestrava;

TEST(ColorToRGB, TakesTheLowThreeBytes) {
  const struct {
    OleColor color;
    std::uint8_t r, g, b;
  } cases[] = {
      {0x0000FF, 255, 0, 0},         {0xFF0000, 0, 0, 255},      {0, 0, 0, 0},
      {0x12345678, 0x78, 0x56, 0x34}, {0x8000000F, 15, 0, 0},    {0xFFFFFFFF, 255, 255, 255},
      {16711680, 0, 0, 255},         {rgbColor(70, 70, 70), 70, 70, 70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.color);
    // No row expects a 1, so a channel that is never written fails the check.
    std::uint8_t r = 1, g = 1, b = 1;
    ColorToRGB(c.color, r, g, b);
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(g, c.g);
    EXPECT_EQ(b, c.b);
  }
}

TEST(HexToRGB, ReadsTheLastSixDigitsBlueFirst) {
  const struct {
    const char* text;
    const char* textAfter;
    std::uint8_t r, g, b;
  } cases[] = {
      {"FF", "FF", 255, 0, 0},
      {"123456789", "456789", 0x89, 0x67, 0x45},
      {"FF0000", "FF0000", 0, 0, 255},
      {"", "", 0, 0, 0},
      {"abcdef", "abcdef", 0xEF, 0xCD, 0xAB},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    QString text = c.text;
    std::uint8_t r = 9, g = 9, b = 9;
    // The text itself is shortened in place: "123456789" becomes "456789", whose last pair 89 is
    // red, 67 green and 45 blue.
    HexToRGB(text, r, g, b);
    EXPECT_EQ(text, c.textAfter);
    EXPECT_EQ(r, c.r);
    EXPECT_EQ(g, c.g);
    EXPECT_EQ(b, c.b);
  }
}

TEST(HexToRGB, ByteWithoutHexDigitsKeepsItsValue) {
  QString text = "zz00FF";
  std::uint8_t r = 1, g = 2, b = 3;
  // FF is red and 00 green, while "zz" has no hex digit, so blue keeps its 3.
  HexToRGB(text, r, g, b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 3);
}

TEST(TranslateColor, PlainColoursStayAndInvalidOnesGiveMinusOne) {
  EXPECT_EQ(TranslateColor(0x00123456), 0x00123456u);
  EXPECT_EQ(TranslateColor(0), 0u);
  EXPECT_EQ(TranslateColor(0x02123456), 0x00123456u);  // palette-relative: its RGB part
  EXPECT_EQ(TranslateColor(0x02000000), 0u);
  EXPECT_EQ(TranslateColor(0x80000040), kInvalidColor);  // no system colour of that index
  EXPECT_EQ(TranslateColor(0x40000000), kInvalidColor);
  EXPECT_EQ(TranslateColor(0xFFFFFFFF), kInvalidColor);
}

TEST(TranslateColor, SystemColoursComeFromTheApplicationPalette) {
  const QPalette pal = QGuiApplication::palette();
  const auto ole = [](const QColor& c) { return rgbColor(c.red(), c.green(), c.blue()); };
  EXPECT_EQ(TranslateColor(kSystemColorFlag + 8), ole(pal.color(QPalette::Text)));
  EXPECT_EQ(TranslateColor(kSystemColorFlag + 13), ole(pal.color(QPalette::Highlight)));
  EXPECT_EQ(TranslateColor(kSystemColorFlag + 14), ole(pal.color(QPalette::HighlightedText)));
  EXPECT_EQ(TranslateColor(kSystemColorFlag + 18), ole(pal.color(QPalette::ButtonText)));
  EXPECT_EQ(TranslateColor(kSystemColorFlag + 20), ole(pal.color(QPalette::Light)));
  EXPECT_EQ(TranslateColor(kSystemColorFlag + 22), ole(pal.color(QPalette::Midlight)));
  for (unsigned index = 0; index <= 30; ++index) {
    SCOPED_TRACE(index);
    if (index == 25) continue;
    // The shift leaves only the top byte, so the system flag must be gone whatever the colour is.
    EXPECT_EQ(TranslateColor(kSystemColorFlag + index) >> 24, 0u);  // a plain colour
  }
}
