#include <QLabel>
#include <QTreeWidget>

#include "mainwindow/LineTag.h"
#include "mainwindow/SubtitleBitmaps.h"
#include "mainwindow/SubtitleTabs.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/Form1Client.h"
#include "mainwindow/widgets/RenderStrip.h"
#include "render/FormattedText.h"
#include "render/SubtitlePalette.h"
#include "render/TagScanner.h"

namespace kestrava {

int Form1::activeTab() const { return Subtitles.CurIdx; }

FontDescription Form1::tabFont(int tab) const { return TabsRenderHost(Subtitles).tabFont(tab); }
OleColor Form1::tabForeColor(int tab) const { return TabsRenderHost(Subtitles).tabForeColor(tab); }
OleColor Form1::tabOutlineColor(int tab) const { return TabsRenderHost(Subtitles).tabOutlineColor(tab); }
OleColor Form1::tabShadowColor(int tab) const { return TabsRenderHost(Subtitles).tabShadowColor(tab); }

void Form1::SetDibProp(bool Resize, std::optional<int> Index, int Lines) {
  // Before the window has taken its saved size there is nothing to lay out; the start-up lays
  // it out once it has.
  kestrava::SetDibProp(*this, Picture1->surface(), SubDib, Resize && !loading_, Index, Lines);
  Picture1->showSurface();
}

void Form1::placeRenderSurface(std::int32_t height) {
  // Only the client height counts; the full layout environment would measure the surface's
  // font again each time a line count changes the bitmap's size.
  geom_.picture1.height = height * kTwipsPerPixel;
  geom_.picture1.top = renderStripTop(geom_, client_->height() * kTwipsPerPixel);
  Picture1->move(twipsToPixels(geom_.picture1.left), twipsToPixels(geom_.picture1.top));
}

void Form1::SetColorInPalette(OleColor color, std::int16_t index) { kestrava::SetColorInPalette(SubDib, color, index); }

void Form1::RepaintPicture() {
  // No video frame has been read yet (that comes with the preview switch), so the preview only
  // takes its place under the splitter bar.
  geom_.preview.top = geom_.splitter.top + geom_.splitter.height + 2;
  picPreview->setGeometry(toPixels(geom_.preview));
  picPreview->update();
}

void Form1::RefreshSelectedLine() {
  const int t = Subtitles.CurIdx;
  if (!ListView1[t]->isHidden()) {
    ListView1_ItemClick(t, ListView1[t]->currentItem());
  } else {
    ListView2_ItemClick(t, ListView2[t]->currentItem());
  }
}

void Form1::ListView1_ItemClick(int Index, QTreeWidgetItem* Item) {
  const std::vector<SubtitleRow>& rows = Subtitles.tab(Index).rows;
  const int r = Item ? ListView1[Index]->indexOfTopLevelItem(Item) : -1;
  drawRow(Index, r >= 0 && r < static_cast<int>(rows.size()) ? &rows[static_cast<size_t>(r)] : nullptr);
}

void Form1::ListView2_ItemClick(int Index, QTreeWidgetItem* Item) {
  const std::vector<SubtitleRow>& rows = Subtitles.tab(Index).outside;
  const int r = Item ? ListView2[Index]->indexOfTopLevelItem(Item) : -1;
  drawRow(Index, r >= 0 && r < static_cast<int>(rows.size()) ? &rows[static_cast<size_t>(r)] : nullptr);
}

void Form1::drawRow(int Index, const SubtitleRow* row) {
  // Until the preview lays the line over a video frame, the render strip shows it alone.
  const SubtitleTab& tab = Subtitles.tab(Index);
  if (!row || tab.isIdx() || Index != Subtitles.CurIdx) return;
  const TabStyle& style = tab.style;
  const auto lines = static_cast<std::int32_t>(std::max<size_t>(1, SplitSubtitleLines(row->text).size()));
  SetDibProp(false, Index, lines);
  RenderSurface& surface = Picture1->surface();
  const LineTag tag = readLineTag(row->tag);
  if (style.FitFont && tag.fittedSize) {
    FontDescription fitted = style.Font;
    fitted.Size = *tag.fittedSize;
    surface.setFont(fitted);
    SubDib.SetFont(fitted);
  }
  const gdi::Rect rect{0, 0, SubDib.Width(), surface.Height() - 5};
  DrawFormattedText(SubDib, row->text, rect, surface, style.OutlineWidth, tabOutlineColor(Index),
                    tag.ownAlignment.value_or(style.InAlign), Subtitles.UseRightToLeftLang[Index],
                    style.ShadowBevel, tabShadowColor(Index));
  surface.setFont(style.Font);
  if (gdi::DeviceContext* shown = surface.hdc()) SubDib.Paint(shown, 0, 0);
  Picture1->showSurface();
}

}  // namespace kestrava
