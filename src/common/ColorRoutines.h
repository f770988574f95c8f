#pragma once

#include <QString>
#include <cstdint>

namespace kestrava {

// A colour as the program stores it: red in the lowest byte, then green, then blue.
// &H80000000 plus an index names the desktop's system colour of that index.
using OleColor = std::uint32_t;

inline constexpr OleColor kSystemColorFlag = 0x80000000u;
inline constexpr OleColor kInvalidColor = 0xFFFFFFFFu;

// The system colours the program's own controls are drawn in.
inline constexpr OleColor kWindowText = kSystemColorFlag | 8;
inline constexpr OleColor kHighlight = kSystemColorFlag | 13;
inline constexpr OleColor kHighlightText = kSystemColorFlag | 14;
inline constexpr OleColor kButtonFace = kSystemColorFlag | 15;
inline constexpr OleColor kButtonText = kSystemColorFlag | 18;
inline constexpr OleColor k3dHighlight = kSystemColorFlag | 20;
inline constexpr OleColor k3dLight = kSystemColorFlag | 22;

constexpr OleColor rgbColor(unsigned r, unsigned g, unsigned b) {
  return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}

// Takes the last six characters of `hexText` (the caller's text is shortened to them), pads
// with leading zeros and reads them as BBGGRR. A byte whose digits are not hexadecimal keeps
// the value the caller passed in.
void HexToRGB(QString& hexText, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);

// The low three bytes of the value; no system colour is translated.
void ColorToRGB(OleColor color, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);

// System colours (&H80000000 + index) become the current colour of that display element,
// taken from the application's palette; plain colours come back unchanged; anything else
// gives kInvalidColor (-1). The palette argument is kept for callers and is not used.
OleColor TranslateColor(OleColor oleColor, std::uintptr_t palette = 0);

}  // namespace kestrava
