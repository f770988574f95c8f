#pragma once

#include <QFont>
#include <array>
#include <cstdint>
#include <memory>

namespace kestrava::gdi {

// Windows' LOGFONT, field for field. The face name is held as bytes of the system code page.
struct LogFont {
  std::int32_t lfHeight = 0;  // < 0: character height in pixels; > 0: cell height; 0: default
  std::int32_t lfWidth = 0;
  std::int32_t lfEscapement = 0;
  std::int32_t lfOrientation = 0;
  std::int32_t lfWeight = 0;  // 0 default, 400 normal, 700 bold
  std::uint8_t lfItalic = 0;
  std::uint8_t lfUnderline = 0;
  std::uint8_t lfStrikeOut = 0;
  std::uint8_t lfCharSet = 0;
  std::uint8_t lfOutPrecision = 0;
  std::uint8_t lfClipPrecision = 0;
  std::uint8_t lfQuality = 0;
  std::uint8_t lfPitchAndFamily = 0;
  std::array<char, 32> lfFaceName{};  // zero-terminated
  friend bool operator==(const LogFont&, const LogFont&) = default;
};

// A realised font: the Qt font that draws it and its metrics in pixels.
struct FontObject {
  LogFont logFont;
  QFont font;
  std::int32_t ascent = 0;
  std::int32_t descent = 0;
  // The line height DrawText advances by: ascent plus descent, no leading.
  std::int32_t height = 0;
  std::uint64_t serial = 0;  // tells fonts apart in caches
};

// A font handle. Handles made from equal LOGFONTs share one realised font; the last copy
// released deletes it.
using Font = std::shared_ptr<const FontObject>;

// Makes the faces the program's design names but fontconfig does not alias resolve as on
// Windows: "MS Sans Serif" becomes Liberation Sans, which has its successors' metrics. For
// bitmaps and widgets alike; runs once, later calls do nothing.
void AddFaceSubstitutions();

// CreateFontIndirect. Glyphs are drawn without antialiasing and without kerning, as GDI draws
// into a palette bitmap. The face name resolves to an installed family the way a widget's font
// resolves it (fontconfig's aliases: "Arial" gives Liberation Sans, "Times New Roman" Liberation
// Serif; a face nobody knows, fontconfig's default), so a bitmap shows the font the font label
// and the dialogs show. Needs a QGuiApplication.
Font CreateFontIndirect(const LogFont& logFont);

// The font a new device context holds: "MS Sans Serif" at 8 points.
Font StockFont();

}  // namespace kestrava::gdi
