#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "common/ColorRoutines.h"
#include "documents/SubtitleDocuments.h"

namespace kestrava {

// The tab strip: "Subtitle 1" ... "Subtitle 8", and while there are fewer than eight tabs a
// trailing "<New>" that stands for no tab and makes one when chosen. The trailing tab is known
// by its place, never by its caption (a caption is only text).
inline const QString kNewTabCaption = QStringLiteral("<New>");
QString tabCaption(int tabIndex);
// Whether strip tab `position` (0-based) is the trailing "<New>" of a strip over `tabCount` tabs.
bool isNewTabPlace(int tabCount, int position);

// What choosing strip tab `position` (0-based) of the strip over `tabs` means.
struct TabChoice {
  enum Kind {
    Switch,       // make tab `index` active
    Create,       // make tab `index` (the place of "<New>") and make it active
    SelectOther,  // the last tab is still empty: select strip tab `index` instead
  } kind = Switch;
  int index = 0;
};
TabChoice chooseStripTab(int position, const SubtitleDocuments& tabs);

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
