#pragma once

#include <QString>

namespace kestrava {

// A key of the settings file with the text a missing key reads as. A per-tab key is the
// name followed by the tab index in decimal ("FitFont0" ... "FitFont7").
struct SettingKey {
  const char* name;
  const char* defaultText;
};

inline constexpr int kNoTab = -1;
inline constexpr int kMaxSettingTabs = 8;

// The key's name, with the tab index appended unless `tab` is kNoTab.
QString settingKeyName(const SettingKey& key, int tab = kNoTab);

// Every key of "Kestrava.ini", section "General", with its default text. The stored form of
// each (boolean, whole number, number with a fraction, colour, text) is the SettingsFile
// reader and writer of the same kind.
namespace keys {

// Keys without a tab suffix, in the order the main window's loader reads them.
inline constexpr SettingKey Lang{"Lang", "English"};                       // text
inline constexpr SettingKey UseBmpToXSub{"UseBmpToXSub", "-1"};            // boolean
inline constexpr SettingKey DivXMuxPath{"DivXMuxPath", ""};                // text
inline constexpr SettingKey bmpToxSubPath{"bmpToxSubPath", ""};            // text
inline constexpr SettingKey UseRightToLeftLang{"UseRightToLeftLang", "0"}; // boolean, per tab 0-7
inline constexpr SettingKey BatchToRun{"BatchToRun", ""};                  // text
inline constexpr SettingKey BackColor{"BackColor", "16711680"};            // colour (blue)
inline constexpr SettingKey Preview{"Preview", "-1"};                      // boolean
inline constexpr SettingKey deleteTemp{"deleteTemp", "-1"};                // boolean
inline constexpr SettingKey deleteBmp{"deleteBmp", "0"};                   // boolean
inline constexpr SettingKey deleteOther{"deleteOther", "0"};               // boolean
inline constexpr SettingKey ReplaceDivX{"ReplaceDivX", "0"};               // boolean
inline constexpr SettingKey FrameForPreview{"FrameForPreview", "50"};      // whole number
inline constexpr SettingKey ForceVideoHeight{"ForceVideoHeight", ""};      // whole number
inline constexpr SettingKey UsePalMode1{"UsePalMode1", "0"};               // boolean
inline constexpr SettingKey LoadSubManyTimes{"LoadSubManyTimes", "1"};     // whole number
inline constexpr SettingKey UnLoadSrt{"UnLoadSrt", "-1"};                  // boolean
inline constexpr SettingKey LoadSrtAuto{"LoadSrtAuto", "-1"};              // boolean
inline constexpr SettingKey LoadSrtAutoFolder{"LoadSrtAutoFolder", "0"};   // boolean
inline constexpr SettingKey LoadSrtAutoFolderText{"LoadSrtAutoFolderText", ""};  // text
inline constexpr SettingKey LoadAviAuto{"LoadAviAuto", "-1"};              // boolean
inline constexpr SettingKey LoadAviAutoFolder{"LoadAviAutoFolder", "0"};   // boolean
inline constexpr SettingKey LoadAviAutoFolderText{"LoadAviAutoFolderText", ""};  // text
inline constexpr SettingKey ShowDos{"ShowDos", "-1"};                      // boolean
inline constexpr SettingKey ShowDosPause{"ShowDosPause", "-1"};            // boolean
inline constexpr SettingKey WaitToEndDos{"WaitToEndDos", "-1"};            // boolean
inline constexpr SettingKey ShowDosCombo{"ShowDosCombo", "0"};             // whole number
inline constexpr SettingKey RunDivX{"RunDivX", "0"};                       // boolean
inline constexpr SettingKey AutoShowAviInfo{"AutoShowAviInfo", "0"};       // boolean
inline constexpr SettingKey MiddlePos{"MiddlePos", "250"};                 // number (twips)
// The list font of tab 0 without suffix ("FontNameL" ...) shares its names with the per-tab
// list-font keys below: pass kNoTab for it.
// Read by the main window's start-up itself:
inline constexpr SettingKey MainX{"MainX", "150"};                         // number (twips)
inline constexpr SettingKey MainY{"MainY", "150"};                         // number (twips)
inline constexpr SettingKey MainWidth{"MainWidth", "9000"};                // number (twips)
inline constexpr SettingKey MainHeight{"MainHeight", "9000"};              // number (twips)
inline constexpr SettingKey ShowWelcome{"ShowWelcome", "-1"};              // boolean

// Per-tab keys, in the order one tab's style is read.
inline constexpr SettingKey FitFont{"FitFont", "-1"};                      // boolean
inline constexpr SettingKey VertPos{"VertPos", "40"};                      // whole number
inline constexpr SettingKey HorPos{"HorPos", "0"};                         // whole number
inline constexpr SettingKey InAlign{"InAlign", "1"};                       // whole number
inline constexpr SettingKey Language{"Language", "en ENGLISH"};            // text
inline constexpr SettingKey SubType{"SubType", "2"};                       // whole number
inline constexpr SettingKey Color1R{"Color1R", "255"};                     // colour component
inline constexpr SettingKey Color1G{"Color1G", "255"};
inline constexpr SettingKey Color1B{"Color1B", "255"};
inline constexpr SettingKey Color2R{"Color2R", ""};
inline constexpr SettingKey Color2G{"Color2G", ""};
inline constexpr SettingKey Color2B{"Color2B", ""};
inline constexpr SettingKey Color3R{"Color3R", "70"};
inline constexpr SettingKey Color3G{"Color3G", "70"};
inline constexpr SettingKey Color3B{"Color3B", "70"};
inline constexpr SettingKey OutlineWidth{"OutlineWidth", "1"};             // whole number
inline constexpr SettingKey ShadowBevel{"ShadowBevel", "0"};               // whole number
inline constexpr SettingKey FontName{"FontName", "Arial"};                 // text
inline constexpr SettingKey FontSize{"FontSize", "22"};                    // number, written whole
inline constexpr SettingKey FontBold{"FontBold", "0"};                     // boolean, written "1"/"0"
inline constexpr SettingKey FontItalic{"FontItalic", "0"};                 // boolean, written "1"/"0"
inline constexpr SettingKey FontCharset{"FontCharset", "1"};               // whole number 0-255
inline constexpr SettingKey FontNameL{"FontNameL", "MS Sans Serif"};       // text
inline constexpr SettingKey FontSizeL{"FontSizeL", "8"};                   // number
inline constexpr SettingKey FontBoldL{"FontBoldL", "0"};                   // boolean
inline constexpr SettingKey FontItalicL{"FontItalicL", "0"};               // boolean
inline constexpr SettingKey FontCharsetL{"FontCharsetL", "1"};             // whole number 0-255

}  // namespace keys
}  // namespace kestrava
