/*
 * Moves a subtitle tab's style and fonts between the settings file and plain structs. The keys of
 * one colour or one font are gathered in small tables, so one pair of helpers serves three colours
 * and another serves two fonts. Nothing is cached here: each call works on the SettingsFile it is
 * given. The list font can also be kept without a tab index, and its size and flags are then
 * written in another form than a tab's.
 */
#include "settings/TabStyleSettings.h"

#include "common/NumberText.h"
#include "platform/UiService.h"

namespace kestrava {

// Starts from a copy of `current`, so whatever a FontSetting does not carry stays as the record
// has it.
FontDescription fontFromSetting(const FontSetting& setting, const FontDescription& current) {
  FontDescription font = current;
  font.Name = setting.name;
  if (setting.size > 0) font.Size = setting.size;
  font.Bold = setting.bold;
  font.Italic = setting.italic;
  font.Charset = setting.charset;
  return font;
}

FontSetting settingFromFont(const FontDescription& font) {
  // Only the low eight bits of the character set are kept. The cast is written out because a
  // braced list rejects a narrowing conversion.
  return {font.Name, font.Size, font.Bold, font.Italic, static_cast<std::uint8_t>(font.Charset)};
}

namespace {

// A colour is stored as three separate keys, one for each channel. The members are references, so
// the keys must outlive the table.
struct ColorKeys {
  const SettingKey& red;
  const SettingKey& green;
  const SettingKey& blue;
};

const ColorKeys kFore{keys::Color1R, keys::Color1G, keys::Color1B};
const ColorKeys kOutline{keys::Color2R, keys::Color2G, keys::Color2B};
const ColorKeys kShadow{keys::Color3R, keys::Color3G, keys::Color3B};

// Each channel is looked up on its own: with only the red key present, the colour mixes the stored
// red with the default green and blue.
OleColor readTabColor(SettingsFile& file, const ColorKeys& k, int tab) {
  const std::uint8_t r = file.readByte(k.red, tab);
  const std::uint8_t g = file.readByte(k.green, tab);
  const std::uint8_t b = file.readByte(k.blue, tab);
  return rgbColor(r, g, b);
}

// The reverse of readTabColor: the colour is split into its channels before anything is written.
void writeTabColor(SettingsFile& file, const ColorKeys& k, int tab, OleColor color) {
  std::uint8_t r = 0, g = 0, b = 0;
  ColorToRGB(color, r, g, b);
  file.writeWhole(k.red, r, tab);
  file.writeWhole(k.green, g, tab);
  file.writeWhole(k.blue, b, tab);
}

struct FontKeys {
  const SettingKey& name;
  const SettingKey& size;
  const SettingKey& bold;
  const SettingKey& italic;
  const SettingKey& charset;
};

const FontKeys kSubtitleFont{keys::FontName, keys::FontSize, keys::FontBold, keys::FontItalic,
                             keys::FontCharset};
const FontKeys kListFont{keys::FontNameL, keys::FontSizeL, keys::FontBoldL, keys::FontItalicL,
                         keys::FontCharsetL};

FontSetting readFont(SettingsFile& file, const FontKeys& k, int tab) {
  FontSetting font;
  font.name = file.readText(k.name, tab);
  // A size the font dialog cannot give was not chosen there; it would draw the render strip
  // over the whole window and not survive the next save.
  font.size = file.readNumberWithin(k.size, kFontDialogMinPoints, kFontDialogMaxPoints, tab);
  font.bold = file.readBool(k.bold, tab);
  font.italic = file.readBool(k.italic, tab);
  font.charset = file.readByte(k.charset, tab);
  return font;
}

// Per-tab fonts are kept in whole points with "1"/"0" flags.
void writeTabFont(SettingsFile& file, const FontKeys& k, int tab, const FontSetting& font) {
  file.writeText(k.name, font.name, tab);
  // Half goes to the even neighbour: 8.5 is stored as 8 and 9.5 as 10, so a size with a fraction
  // comes back changed at the next read.
  file.writeWhole(k.size, roundHalfEven(font.size), tab);
  file.writeFlag(k.bold, font.bold, tab);
  file.writeFlag(k.italic, font.italic, tab);
  file.writeWhole(k.charset, font.charset, tab);
}

}  // namespace

// Every field is assigned, so a missing key's value comes from the file's reader and not from the
// initialisers in TabStyleSetting. A new field needs a line here and one in writeTabStyle.
TabStyleSetting readTabStyle(SettingsFile& file, int tab) {
  TabStyleSetting style;
  style.fitFont = file.readBool(keys::FitFont, tab);
  style.vertPos = file.readWhole(keys::VertPos, tab);
  style.horPos = file.readWhole(keys::HorPos, tab);
  style.inAlign = file.readWhole(keys::InAlign, tab);
  style.language = file.readText(keys::Language, tab);
  style.subType = file.readWhole(keys::SubType, tab);
  style.fore = readTabColor(file, kFore, tab);
  style.outline = readTabColor(file, kOutline, tab);
  style.shadow = readTabColor(file, kShadow, tab);
  style.outlineWidth = file.readWhole(keys::OutlineWidth, tab);
  style.shadowBevel = file.readWhole(keys::ShadowBevel, tab);
  style.font = readFont(file, kSubtitleFont, tab);
  style.listFont = readFont(file, kListFont, tab);
  return style;
}

void writeTabStyle(SettingsFile& file, int tab, const TabStyleSetting& style) {
  // writeBool stores true as "-1", unlike the "1" of the font flags below. readBool reads both
  // forms back.
  file.writeBool(keys::FitFont, style.fitFont, tab);
  file.writeText(keys::Language, style.language, tab);
  file.writeWhole(keys::SubType, style.subType, tab);
  writeTabColor(file, kFore, tab, style.fore);
  writeTabColor(file, kOutline, tab, style.outline);
  writeTabColor(file, kShadow, tab, style.shadow);
  file.writeWhole(keys::OutlineWidth, style.outlineWidth, tab);
  file.writeWhole(keys::ShadowBevel, style.shadowBevel, tab);
  writeTabFont(file, kSubtitleFont, tab, style.font);
  file.writeWhole(keys::VertPos, style.vertPos, tab);
  file.writeWhole(keys::HorPos, style.horPos, tab);
  file.writeWhole(keys::InAlign, style.inAlign, tab);
  writeTabFont(file, kListFont, tab, style.listFont);
}

// kNoTab passes straight through to each read, so both sets of keys share one path; only writing
// tells them apart.
FontSetting readListFont(SettingsFile& file, int tab) { return readFont(file, kListFont, tab); }

void writeListFont(SettingsFile& file, const FontSetting& font, int tab) {
  if (tab != kNoTab) {
    writeTabFont(file, kListFont, tab, font);
    return;
  }
  file.writeText(keys::FontNameL, font.name);
  // The fraction is kept here: 8.25 stays 8.25, where a tab's own key would get 8.
  file.writeNumber(keys::FontSizeL, font.size);
  file.writeBool(keys::FontBoldL, font.bold);
  file.writeBool(keys::FontItalicL, font.italic);
  file.writeWhole(keys::FontCharsetL, font.charset);
}

}  // namespace kestrava
