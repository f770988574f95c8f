#pragma once

#include <QStringView>
#include <cstdint>

namespace kestrava {

// The one lenient reader for numbers typed by users and read back from files:
// blanks (space, tab, line feed) are skipped wherever they stand, then an optional sign,
// digits with at most one ".", and an optional exponent ("E" or "D", either case, with an
// optional sign and digits). The first character that cannot continue the number ends it;
// no number at all reads 0. ("12abc" 12, " 1 5" 15, "1D2" 100, ".5x" 0.5, "" 0)
double readNumber(QStringView text);

// Whether `text` is a whole number as a number box takes one: digits, blanks (as above)
// anywhere, and at most one sign before the first digit; at least one digit. readNumber reads
// such a text whole. (" 1 5", "+7", "-0" yes; "12abc", "1.5", "--3", "1E2", "" no)
bool isWholeNumberText(QStringView text);

// Nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
// Values beyond the 64-bit range, and NaN, are clamped (NaN gives 0).
std::int64_t roundHalfEven(double value);

// readNumber, rounded half to even and clamped into the signed 32-bit range: the form every
// whole-number setting and text box takes.
std::int32_t readInt32(QStringView text);

// Clamps a rounded value into the signed 32-bit range.
std::int32_t clampToInt32(std::int64_t value);

}  // namespace kestrava
