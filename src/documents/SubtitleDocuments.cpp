/*
 * Holds the program's one shared record of tabs and the operations that change it; a tab's kind is
 * worked out from its file path on each call instead of being stored, so clearing the path is
 * enough to make it None.
 */
#include "documents/SubtitleDocuments.h"

#include <algorithm>

#include "common/PathHelpers.h"
#include "documents/SubtitleTabs.h"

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

void SubtitleTab::setTag(std::size_t row, const QString& tag) {
  SubtitleRow& written = rows.at(row);
  written.tag = tag;
  // The binary search relies on outside rows standing in ascending number order; a row without an
  // outside copy fails the equality check below, and that list stays as it is.
  const auto copy = std::lower_bound(outside.begin(), outside.end(), written.number,
                                     [](const SubtitleRow& out, std::int32_t number) { return out.number < number; });
  if (copy != outside.end() && copy->number == written.number) copy->tag = tag;
}

void SubtitleDocuments::resize(int count) { tabs.resize(static_cast<size_t>(count)); }

void SubtitleDocuments::keepFirstTabOnly() {
  resize(1);
  tabs[0].SrtFile.clear();
  tabs[0].rows.clear();
  tabs[0].outside.clear();
}

}  // namespace kestrava
