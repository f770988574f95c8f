/*
 * Defines the shared record of subtitle tabs and converts between OleColor and palette entries. A
 * tab's kind is not stored but worked out from SrtFile at each call, so it follows the path.
 */
#include "mainwindow/SubtitleDocuments.h"

#include "common/PathHelpers.h"
#include "mainwindow/SubtitleTabs.h"

namespace kestrava {

SubtitleDocuments Subtitles;

gdi::RgbQuad paletteEntry(OleColor color) {
  gdi::RgbQuad entry;
  ColorToRGB(color, entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
  return entry;
}

OleColor entryColor(const gdi::RgbQuad& entry) { return rgbColor(entry.rgbRed, entry.rgbGreen, entry.rgbBlue); }

SubtitleKind SubtitleTab::kind() const {
  if (SrtFile.isEmpty()) return SubtitleKind::None;
  return isIdxPath(SrtFile) ? SubtitleKind::Idx : SubtitleKind::SubRip;
}

void SubtitleDocuments::resize(int count) { tabs.resize(static_cast<size_t>(count)); }

void SubtitleDocuments::keepFirstTabOnly() {
  // Resizing first makes sure tabs[0] exists, even when the list was empty.
  resize(1);
  tabs[0].SrtFile.clear();
  tabs[0].rows.clear();
  tabs[0].outside.clear();
}

}  // namespace kestrava
