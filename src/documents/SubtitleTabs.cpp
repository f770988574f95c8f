/*
 * Derives captions, tooltips, a status colour and the meaning of a tab-strip choice from the
 * values passed in; it changes no tab, so the caller has to carry out the switch or creation it is
 * told of.
 */
#include "documents/SubtitleTabs.h"

#include "common/NumberText.h"
#include "common/PathHelpers.h"
#include "platform/ProgramFolder.h"

namespace kestrava {

QString tabCaption(int tabIndex) { return QStringLiteral("Subtitle %1").arg(tabIndex + 1); }

bool isNewTabPlace(int tabCount, int position) { return tabCount < kMaxSubtitleTabs && position == tabCount; }

TabChoice chooseStripTab(int position, const SubtitleDocuments& tabs) {
  if (!isNewTabPlace(tabs.count(), position)) return {TabChoice::Switch, position};
  // With three tabs, place 3 is the new one: if tab 2 has no file, the choice goes back to index
  // 2, so empty tabs do not pile up; otherwise tab 3 is to be created.
  const int last = position - 1;  // the last numbered tab
  if (last >= 0 && tabs.tab(last).SrtFile.isEmpty()) return {TabChoice::SelectOther, last};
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
  // Format 'g' drops trailing zeros, so 22.0 reads "22" while 10.5 keeps its half.
  QString text = name + QStringLiteral(" (") + QString::number(size, 'g', 10) + QStringLiteral(")");
  if (bold) text += QStringLiteral(", B");
  if (italic) text += QStringLiteral(", I");
  return text;
}

QString rgbTooltip(const gdi::RgbQuad& entry) {
  return QStringLiteral("RGB = (%1, %2, %3)").arg(entry.rgbRed).arg(entry.rgbGreen).arg(entry.rgbBlue);
}

OleColor outsideCountColor(const QString& caption, bool fitFontChecked, OleColor buttonFace) {
  // The count arrives as caption text; zero or less gives the button face whatever fitFontChecked
  // says.
  if (readNumber(caption) <= 0) return buttonFace;
  return fitFontChecked ? rgbColor(255, 255, 100) : rgbColor(255, 0, 0);
}

}  // namespace kestrava
