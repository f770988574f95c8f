#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "common/ColorRoutines.h"
#include "platform/gdi/GdiTypes.h"

namespace kestrava {

// A tab's colours as entries of a bitmap's colour table: entry 1 is the fore, 2 the outline,
// 3 the shadow colour; entry 0 is not read, and no entry's reserved byte is written.
using TabColors = std::array<gdi::RgbQuad, 4>;

gdi::RgbQuad paletteEntry(OleColor color);
OleColor entryColor(const gdi::RgbQuad& entry);

inline constexpr int kMaxSubtitleTabs = 8;

// The subtitle tabs' record, indexed by tab index. The dynamic arrays hold one slot per open
// tab; the fixed ones always exist in full. Tests reset them with resetTabArrays.
extern std::int16_t CurIdx;
extern std::vector<QString> SrtFiles;       // "" = empty tab
extern std::vector<bool> FitFont;
extern std::vector<std::int32_t> OutlineWidth;
extern std::vector<std::int32_t> ShadowBevel;
extern std::vector<TabColors> Colors;
extern std::vector<QString> Language;       // an item of the language list, "en ENGLISH"
extern std::vector<std::int32_t> SubType;   // 1 to 17
extern std::array<std::int32_t, kMaxSubtitleTabs> VertPos;
extern std::array<std::int32_t, kMaxSubtitleTabs> HorPos;
extern std::array<std::int32_t, kMaxSubtitleTabs> InAlign;  // 0 left, 1 centre, 2 right

// The dynamic arrays become `count` cleared slots ("", 0, false); the fixed arrays stay.
void resetTabArrays(int count);
// The dynamic arrays grow (or shrink) to `count`, keeping the slots they have.
void resizeTabArrays(int count);
// Closing all tabs: one slot is left, tab 0's style kept, its file forgotten.
void keepFirstTabOnly();

// An idx tab's file goes to the muxer unchanged; its style controls are off.
bool isIdxFile(const QString& path);

// The tab strip: "Subtitle 1" ... "Subtitle 8", and while there are fewer than eight tabs a
// trailing "<New>" that stands for no tab and makes one when chosen.
inline const QString kNewTabCaption = QStringLiteral("<New>");
QString tabCaption(int tabIndex);
int subtitleTabCount(const QStringList& stripCaptions);

// What choosing strip tab `position` (0-based) means.
struct TabChoice {
  enum Kind {
    Switch,       // make tab `index` active
    Create,       // make tab `index` (the position of "<New>") and make it active
    SelectOther,  // the last tab is still empty: select strip tab `index` instead
  } kind = Switch;
  int index = 0;
};
TabChoice chooseStripTab(const QStringList& stripCaptions, int position,
                         const std::vector<QString>& srtFiles);

// The program's version as its windows show it: "3.5.0".
QString programVersion();
// The window caption: "Kestrava ver. 3.5.0 by Fenwold", or "<file name> - " before it.
QString baseCaption();
QString windowCaption(const QString& srtFile);

// "Arial (22)", "Arial (10.5), B, I": the description of a subtitle font.
QString fontDescription(const QString& name, double size, bool bold, bool italic);

// "RGB = (255, 255, 255)": the tooltip of a colour button.
QString rgbTooltip(const gdi::RgbQuad& entry);

// The second status pane's colour: button face for no lines outside the safe area, pale
// yellow when they will be fitted, red when they will not.
OleColor outsideCountColor(const QString& caption, bool fitFontChecked, OleColor buttonFace);

}  // namespace kestrava
