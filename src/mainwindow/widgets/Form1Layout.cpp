#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTreeWidget>

#include "documents/SubtitleTabs.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/Form1Client.h"
#include "mainwindow/widgets/RenderStrip.h"

namespace kestrava {

LayoutEnvironment Form1::layoutEnvironment() const {
  LayoutEnvironment env;
  env.clientWidth = client_->width() * kTwipsPerPixel;
  env.clientHeight = client_->height() * kTwipsPerPixel;
  env.tabBarHeight = TabStrip1->sizeHint().height() * kTwipsPerPixel;
  env.tabFrame = 2 * kTwipsPerPixel;
  // A short word in the render surface's font: the height of one subtitle line.
  env.sampleTextHeight = Picture1->surface().TextHeight(u"Sample") * kTwipsPerPixel;
  return env;
}

void Form1::Form_Resize() {
  geom_.picture1.width = Picture1->surface().Width() * kTwipsPerPixel;
  geom_.picture1.height = Picture1->surface().Height() * kTwipsPerPixel;
  // Only the active tab's lists are laid out; the geometry holds theirs.
  if (Subtitles.CurIdx < static_cast<int>(ListView1.size())) {
    const QRect l1 = ListView1[Subtitles.CurIdx]->geometry();
    geom_.listView1.left = l1.left() * kTwipsPerPixel;
    geom_.listView1.top = l1.top() * kTwipsPerPixel;
  }
  layoutMainWindow(geom_, layoutEnvironment());
  placeWidgets();
  RepaintPicture();
}

void Form1::placeWidgets() {
  lblDiax->setGeometry(toPixels(geom_.splitter));
  QRect strip = toPixels(geom_.tabStrip);
  TabStrip1->setGeometry(strip.left(), strip.top(), strip.width(), TabStrip1->sizeHint().height());
  Frame1->setGeometry(toPixels(geom_.frame1));
  if (Subtitles.CurIdx < static_cast<int>(ListView1.size())) {
    ListView1[Subtitles.CurIdx]->setGeometry(toPixels(geom_.listView1));
    ListView2[Subtitles.CurIdx]->setGeometry(toPixels(geom_.listView2));
    // Every tab's lists lie at the same place; a list shown later must not appear elsewhere.
    for (size_t t = 0; t < ListView1.size(); ++t) {
      ListView1[t]->setGeometry(ListView1[Subtitles.CurIdx]->geometry());
      ListView2[t]->setGeometry(ListView2[Subtitles.CurIdx]->geometry());
    }
  }
  Picture1->move(twipsToPixels(geom_.picture1.left), twipsToPixels(geom_.picture1.top));
  Text1->setGeometry(toPixels(geom_.text1));
  QLabel* panes[] = {lblStatus, lblStatus2, lblStatus3, lblStatus4};
  for (int i = 0; i < 4; ++i) panes[i]->setGeometry(toPixels(geom_.status[i]));
  // The bottom line may lie inside the render strip (a line taller than two rows of text, its
  // outline): the strip is stacked above the preview, so the preview's bottom goes under the
  // strip rather than the strip's top rows under the preview. The lists and the splitter stay
  // above both.
  Picture1->lower();
  picPreview->lower();
  lblDiax->raise();
  client_->update();
}

void Form1::setSplitterTop(double twips) {
  geom_.splitter.top = twips;
  lblDiax->move(lblDiax->x(), twipsToPixels(twips));
}

void Form1::lblDiax_MouseDown(Qt::MouseButtons, double Y) {
  diaxStartY_ = Y;
  lblDiax->raise();
}

void Form1::lblDiax_MouseMove(Qt::MouseButtons Button, double Y) {
  if (Button != Qt::LeftButton) return;
  // While dragging the bar moves freely; nothing else is laid out until it is let go.
  setSplitterTop(geom_.splitter.top + Y - diaxStartY_);
}

void Form1::lblDiax_MouseUp(Qt::MouseButton Button, double) {
  if (Button != Qt::LeftButton) return;
  setSplitterTop(splitterAfterDrag(geom_.splitter.top, geom_.picture1.top, geom_.splitter.height));
  Form_Resize();
}

}  // namespace kestrava
