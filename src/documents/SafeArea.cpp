/*
 * Measures the rows at the tab's font size, then shrinks the font one step at a time for those
 * that do not fit. The first pass strips old sizes and rebuilds the outside list; the second works
 * through that list alone. The tab, SubDib and Picture1 change size together through useFontSize.
 */
#include "documents/SafeArea.h"

#include "common/NumberText.h"
#include "documents/LineTag.h"
#include "render/FormattedText.h"

namespace kestrava {
namespace {

// The tab's size is set first because SubDib takes its whole font from the tab's style.
void useFontSize(SubtitleTab& tab, cDIB& SubDib, RenderSurface& Picture1, double size) {
  tab.style.Font.Size = size;
  FontDescription font = Picture1.Font();
  font.Size = size;
  Picture1.setFont(font);
  SubDib.SetFont(tab.style.Font);
}

}  // namespace

SafeAreaCheck checkSafeArea(SubtitleTab& tab, cDIB& SubDib, RenderSurface& Picture1, std::int32_t bitmapWidth) {
  SafeAreaCheck check;
  const gdi::Rect area{0, 0, bitmapWidth, SubDib.Height()};
  tab.outside.clear();
  for (std::size_t k = 0; k < tab.rows.size(); ++k) {
    const SubtitleRow& row = tab.rows[k];
    const bool fits = MeasureFormattedTextEx(SubDib, row.text, area, Picture1, false, check.fontTag);
    // An old size has to go before the copy below is made, or the fitting loop would skip that row
    // as already done.
    tab.setTag(k, tagWithoutSize(row.tag));
    if (!fits) {
      ++check.outside;
      // The copy carries its row's tag (without a size), as every later write keeps it.
      tab.outside.push_back({row.number, row.show, row.hide, row.text, row.tag});
    }
  }
  if (check.fontTag) tab.style.ShadowBevel = 0;
  // No font has been changed yet, so there is nothing to restore.
  if (check.outside == 0) return check;

  const double start = tab.style.Font.Size;
  // Only the trial size is rounded; `start` stays exact for the restore. A size of 20.5 rounds to
  // 20, so the first trial is 19.
  std::int64_t size = roundHalfEven(start);
  for (;;) {
    // Tested before the step down, so 5 is the last size tried, and a tab already at 5 or less
    // gets no trial.
    if (size <= 5) break;
    --size;
    useFontSize(tab, SubDib, Picture1, static_cast<double>(size));
    bool missed = false;
    for (SubtitleRow& out : tab.outside) {
      if (readLineTag(out.tag).fittedSize) continue;
      bool fontTag = false;
      if (!MeasureFormattedTextEx(SubDib, out.text, area, Picture1, false, fontTag)) {
        missed = true;
        continue;
      }
      // Row numbers count from 1. A copy whose number has no row in the tab keeps its size in its
      // own tag alone.
      const bool hasRow = out.number >= 1 && out.number <= static_cast<std::int32_t>(tab.rows.size());
      const std::size_t all = hasRow ? static_cast<std::size_t>(out.number - 1) : 0;
      const QString sized = tagWithSize(QString::number(tab.style.Font.Size), hasRow ? tab.rows[all].tag : QString());
      if (hasRow) {
        tab.setTag(all, sized);
      } else {
        out.tag = sized;
      }
    }
    if (!missed) break;
  }
  useFontSize(tab, SubDib, Picture1, start);
  return check;
}

}  // namespace kestrava
