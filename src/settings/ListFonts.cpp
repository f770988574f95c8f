/*
 * Runs the choice of a tab's list font through a dialog. An open tab supplies and receives the
 * font itself; for a closed tab it is read from and written to the settings file. A stored number
 * out of range ends the choice before the dialog, and a dialog that returns false leaves
 * everything as it was.
 */
#include "settings/ListFonts.h"

#include <limits>

#include "common/NumberText.h"

namespace kestrava {
namespace {

// The stored value rounded half to even, when it lies within [low, high].
std::optional<std::int64_t> wholeWithin(SettingsFile& file, const SettingKey& key, int tab,
                                        std::int64_t low, std::int64_t high) {
  // Rounding comes before the range check: 255.4 passes a limit of 255 as 255, while 255.5 becomes
  // 256 and is refused.
  const std::int64_t value = roundHalfEven(file.readNumber(key, tab));
  if (value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace

std::optional<FontSetting> readClosedTabListFont(SettingsFile& file, int tab) {
  using Int32 = std::numeric_limits<std::int32_t>;
  FontSetting font;
  font.name = file.readText(keys::FontNameL, tab);
  const std::optional<std::int64_t> size = wholeWithin(file, keys::FontSizeL, tab, Int32::min(), Int32::max());
  if (!size) return std::nullopt;
  font.size = static_cast<double>(*size);
  font.bold = file.readBool(keys::FontBoldL, tab);
  font.italic = file.readBool(keys::FontItalicL, tab);
  const std::optional<std::int64_t> charset = wholeWithin(file, keys::FontCharsetL, tab, 0, 255);
  if (!charset) return std::nullopt;
  font.charset = static_cast<std::uint8_t>(*charset);
  return font;
}

bool chooseListFont(int tab, OpenTabListFonts& tabs, const ListFontDialog& dialog) {
  FontSetting font;
  if (tabs.isTabOpen(tab)) {
    font = tabs.listFont(tab);
    // An open tab's size is clamped where a stored one would be refused; 8.5 becomes 8.
    font.size = static_cast<double>(clampToInt32(roundHalfEven(font.size)));
  } else {
    SettingsFile file;
    const std::optional<FontSetting> stored = readClosedTabListFont(file, tab);
    if (!stored) return false;
    font = *stored;
  }
  if (!dialog(font)) return false;
  // Where the font goes is decided by the tabs as they stand when it is chosen.
  if (tabs.isTabOpen(tab)) {
    tabs.setListFont(tab, font);
  } else {
    // Also reached when the tab was open at the start but closed during the dialog.
    SettingsFile file;
    writeListFont(file, font, tab);
  }
  return true;
}

}  // namespace kestrava
