/*
 * Holds the subtitle tabs' state as parallel arrays, where one tab index reads the same tab in
 * each of them, and builds the captions, tooltips and colours shown for it. The strip itself is
 * known here just by its captions: they decide how many tabs there are and whether a click
 * switches tabs, creates one or goes back to an empty one.
 */
#include "mainwindow/SubtitleTabs.h"

#include "common/NumberText.h"
#include "common/PathHelpers.h"
#include "platform/ProgramFolder.h"

namespace kestrava {

std::int16_t CurIdx = 0;
std::vector<QString> SrtFiles(1);
std::vector<bool> FitFont(1);
std::vector<std::int32_t> OutlineWidth(1);
std::vector<std::int32_t> ShadowBevel(1);
std::vector<TabColors> Colors(1);
std::vector<QString> Language(1);
std::vector<std::int32_t> SubType(1);
std::array<std::int32_t, kMaxSubtitleTabs> VertPos{};
std::array<std::int32_t, kMaxSubtitleTabs> HorPos{};
std::array<std::int32_t, kMaxSubtitleTabs> InAlign{};

gdi::RgbQuad paletteEntry(OleColor color) {
  gdi::RgbQuad entry;
  ColorToRGB(color, entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
  return entry;
}

OleColor entryColor(const gdi::RgbQuad& entry) { return rgbColor(entry.rgbRed, entry.rgbGreen, entry.rgbBlue); }

// Unlike a resize, assign also overwrites the slots that already exist.
void resetTabArrays(int count) {
  SrtFiles.assign(count, QString());
  FitFont.assign(count, false);
  OutlineWidth.assign(count, 0);
  ShadowBevel.assign(count, 0);
  Colors.assign(count, TabColors{});
  Language.assign(count, QString());
  SubType.assign(count, 0);
}

// The seven arrays must change size together, since one index serves them all. Added slots start
// as "", 0 or false. CurIdx is left alone, so after shrinking it is the caller who keeps it in
// range.
void resizeTabArrays(int count) {
  SrtFiles.resize(count);
  FitFont.resize(count);
  OutlineWidth.resize(count);
  ShadowBevel.resize(count);
  Colors.resize(count);
  Language.resize(count);
  SubType.resize(count);
}

void keepFirstTabOnly() {
  resizeTabArrays(1);
  SrtFiles[0].clear();
}

bool isIdxFile(const QString& path) { return path.right(4).toLower() == QLatin1String(".idx"); }

QString tabCaption(int tabIndex) { return QStringLiteral("Subtitle %1").arg(tabIndex + 1); }

int subtitleTabCount(const QStringList& stripCaptions) {
  // "Subtitle 1", "Subtitle 2", "<New>" gives 2; a full strip has no "<New>" at its end, and its
  // whole size counts.
  if (!stripCaptions.isEmpty() && stripCaptions.last() == kNewTabCaption) {
    return static_cast<int>(stripCaptions.size()) - 1;
  }
  return static_cast<int>(stripCaptions.size());
}

TabChoice chooseStripTab(const QStringList& stripCaptions, int position,
                         const std::vector<QString>& srtFiles) {
  // A position outside the strip reads as an empty caption and so comes back as Switch with that
  // same index.
  if (stripCaptions.value(position) != kNewTabCaption) return {TabChoice::Switch, position};
  const int last = position - 1;  // the last numbered tab
  // With "<New>" at position 3, tab 2 is checked: without a file it is selected, otherwise tab 3
  // is created. At position 0 last is -1, and the range test leads to Create.
  if (last >= 0 && last < static_cast<int>(srtFiles.size()) && srtFiles[last].isEmpty()) {
    return {TabChoice::SelectOther, last};
  }
  return {TabChoice::Create, position};
}

QString programVersion() {
  return QStringLiteral("%1.%2.%3").arg(KESTRAVA_VERSION_MAJOR).arg(KESTRAVA_VERSION_MINOR).arg(KESTRAVA_VERSION_PATCH);
}

QString baseCaption() {
  return QStringLiteral("%1 ver. %2 by Fenwold").arg(QLatin1String(kAppTitle), programVersion());
}

QString windowCaption(const QString& srtFile) {
  if (srtFile.isEmpty()) return baseCaption();
  return GetFileNameOnly(srtFile) + QStringLiteral(" - ") + baseCaption();
}

QString fontDescription(const QString& name, double size, bool bold, bool italic) {
  // The 'g' format drops trailing zeros: 22.0 shows as "22", 10.5 as "10.5".
  QString text = name + QStringLiteral(" (") + QString::number(size, 'g', 10) + QStringLiteral(")");
  if (bold) text += QStringLiteral(", B");
  if (italic) text += QStringLiteral(", I");
  return text;
}

QString rgbTooltip(const gdi::RgbQuad& entry) {
  return QStringLiteral("RGB = (%1, %2, %3)").arg(entry.rgbRed).arg(entry.rgbGreen).arg(entry.rgbBlue);
}

OleColor outsideCountColor(const QString& caption, bool fitFontChecked, OleColor buttonFace) {
  // The count is tested first, so without lines outside the check box has no effect on the colour.
  if (readNumber(caption) <= 0) return buttonFace;
  return fitFontChecked ? rgbColor(255, 255, 100) : rgbColor(255, 0, 0);
}

}  // namespace kestrava
