/*
 * Turns loosely typed text into numbers in stages: readNumber filters the text into a plain string
 * for strtod, roundHalfEven makes a 64-bit whole number of the result, clampToInt32 narrows it,
 * and readInt32 chains the three. isWholeNumberText only checks and converts nothing. No function
 * reports an error, so unreadable text and a typed 0 both give 0.
 */
#include "common/NumberText.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace kestrava {
namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; }
// ASCII digits only, so the casts to char in readNumber lose nothing.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

double readNumber(QStringView text) {
  // Collect the characters that form the number (blanks dropped), then let strtod read it.
  std::string number;
  qsizetype i = 0;
  const qsizetype n = text.size();
  auto skipBlanks = [&] {
    while (i < n && isBlank(text[i])) ++i;
  };

  skipBlanks();
  if (i < n && (text[i] == u'-' || text[i] == u'+')) {
    number += static_cast<char>(text[i].unicode());
    ++i;
  }
  bool digits = false;
  bool point = false;
  for (;;) {
    skipBlanks();
    if (i >= n) break;
    QChar c = text[i];
    if (isDigit(c)) {
      number += static_cast<char>(c.unicode());
      digits = true;
    } else if (c == u'.' && !point) {
      number += '.';
      point = true;
    } else {
      break;
    }
    ++i;
  }
  // A lone sign or point ("-", ".") ends here as 0.
  if (!digits) return 0.0;

  skipBlanks();
  if (i < n && (text[i] == u'E' || text[i] == u'e' || text[i] == u'D' || text[i] == u'd')) {
    // Gathered apart and appended only once a digit follows, so "12E+" still reads 12. D is
    // written as "e", the form strtod knows.
    std::string exponent = "e";
    qsizetype j = i + 1;
    auto skipBlanksAt = [&] {
      while (j < n && isBlank(text[j])) ++j;
    };
    skipBlanksAt();
    if (j < n && (text[j] == u'-' || text[j] == u'+')) {
      exponent += static_cast<char>(text[j].unicode());
      ++j;
    }
    bool expDigits = false;
    for (;;) {
      skipBlanksAt();
      if (j >= n || !isDigit(text[j])) break;
      exponent += static_cast<char>(text[j].unicode());
      expDigits = true;
      ++j;
    }
    if (expDigits) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

bool isWholeNumberText(QStringView text) {
  bool digits = false;
  bool sign = false;
  for (const QChar c : text) {
    if (isBlank(c)) continue;
    if (isDigit(c)) {
      digits = true;
    } else if ((c == u'-' || c == u'+') && !digits && !sign) {
      sign = true;
    } else {
      return false;
    }
  }
  return digits;
}

std::int64_t roundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  // nearbyint rounds in the current mode, which is round-to-nearest-even unless changed.
  double r = std::nearbyint(value);
  // Casting a double of 2^63 or more would be undefined, so the ends, infinities included, are
  // caught before the cast.
  constexpr double kMax = 9223372036854774784.0;  // largest double below 2^63
  if (r >= kMax) return std::numeric_limits<std::int64_t>::max();
  if (r <= -kMax) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(r);
}

std::int32_t clampToInt32(std::int64_t value) {
  if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// "2.5" gives 2; "1E99" stops at the 64-bit maximum, then at 2147483647.
std::int32_t readInt32(QStringView text) { return clampToInt32(roundHalfEven(readNumber(text))); }

}  // namespace kestrava
