#pragma once

#include <QString>
#include <cstdint>

namespace kestrava {

// A font as the program's controls carry it and as the font dialog and the settings give it:
// name, size in points (fractions allowed), style and character set. The bitmap class makes
// its logical fonts from it.
struct FontDescription {
  QString Name = QStringLiteral("Arial");
  double Size = 22.0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strikethrough = false;
  std::int16_t Charset = 1;  // DEFAULT_CHARSET
  friend bool operator==(const FontDescription&, const FontDescription&) = default;
};

}  // namespace kestrava
