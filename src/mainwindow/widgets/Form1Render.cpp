#include <QTreeWidget>

#include "mainwindow/SubtitleBitmaps.h"
#include "documents/SubtitleTabs.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/Form1Client.h"
#include "mainwindow/widgets/RenderStrip.h"
#include "render/SubtitlePalette.h"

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

void Form1::RefreshSelectedLine() {
  const int t = Subtitles.CurIdx;
  if (!ListView1[t]->isHidden()) {
    ListView1_ItemClick(t, ListView1[t]->currentItem());
  } else {
    ListView2_ItemClick(t, ListView2[t]->currentItem());
  }
}

}  // namespace kestrava
