#pragma once

#include <QString>
#include <cstdint>

#include "common/ColorRoutines.h"
#include "platform/gdi/FontDescription.h"
#include "settings/SettingsFile.h"

namespace kestrava {

// A font as the settings file keeps it.
struct FontSetting {
  QString name;
  double size = 0;
  bool bold = false;
  bool italic = false;
  std::uint8_t charset = 1;
};

// A font of a tab's record as the settings keep it, and back: the stored name, style and
// character set over the record's font (a stored size of 0 or less keeps the record's size).
FontDescription fontFromSetting(const FontSetting& setting, const FontDescription& current);
FontSetting settingFromFont(const FontDescription& font);

// One subtitle tab's style as the settings file keeps it, under the per-tab keys with the
// tab index as suffix. The main window copies it into the tab record and its controls (and
// back before a save); the defaults are what a tab with no keys of its own starts with.
struct TabStyleSetting {
  bool fitFont = true;
  std::int32_t vertPos = 40;
  std::int32_t horPos = 0;
  std::int32_t inAlign = 1;  // 0 left, 1 centre, 2 right (anything else reads as right)
  QString language = QStringLiteral("en ENGLISH");
  std::int32_t subType = 2;
  OleColor fore = rgbColor(255, 255, 255);
  OleColor outline = rgbColor(0, 0, 0);
  OleColor shadow = rgbColor(70, 70, 70);
  std::int32_t outlineWidth = 1;
  std::int32_t shadowBevel = 0;
  FontSetting font{QStringLiteral("Arial"), 22, false, false, 1};               // lblFont
  FontSetting listFont{QStringLiteral("MS Sans Serif"), 8, false, false, 1};    // the line lists
};

// Reads tab `tab`'s keys ("FitFont<tab>" ...), each missing key giving its default. The values
// come as stored: the main window applies its own limits (the sliders' range) afterwards.
TabStyleSetting readTabStyle(SettingsFile& file, int tab);

// Writes tab `tab`'s keys in the saver's order. Font sizes are written rounded to whole
// points (half to even), the bold and italic flags "1" and "0".
void writeTabStyle(SettingsFile& file, int tab, const TabStyleSetting& style);

// The list font of tab `tab` ("FontNameL<tab>" ...), or with kNoTab the keys without suffix
// that decide tab 0's lists at start-up.
FontSetting readListFont(SettingsFile& file, int tab = kNoTab);

// With a tab index: size rounded to whole points, flags "1" and "0" (as writeTabStyle, and as
// the options dialog writes the list font of a tab that is not open). With kNoTab: the size
// with its fraction and the flags "-1" and "0".
void writeListFont(SettingsFile& file, const FontSetting& font, int tab = kNoTab);

}  // namespace kestrava
