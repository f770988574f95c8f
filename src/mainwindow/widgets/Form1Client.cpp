/*
 * Paints the main window's client area, splitter bar, preview, toolbars and panel border by hand
 * from palette and fixed colours. The layout is held in twips and turned into pixels only when
 * separators are drawn, while the splitter's mouse positions go the other way before Form1 gets
 * them. The preview keeps one picture already scaled and paints a placeholder when it has none.
 * The panel border is a separate widget behind its panel, kept in step by watching the panel's
 * events.
 */
#include "mainwindow/widgets/Form1Client.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/Icons.h"

namespace kestrava {
namespace {

void drawLine(QPainter& p, const TwipLine& line, const QColor& color) {
  p.setPen(color);
  const int y = twipsToPixels(line.y1);
  p.drawLine(twipsToPixels(line.x1), y, twipsToPixels(line.x2), twipsToPixels(line.y2));
}

// The height is measured from the top of the bar itself, not of the window, so its origin moves
// with the bar.
double twipsOf(const QMouseEvent* event) { return event->position().y() * kTwipsPerPixel; }

}  // namespace

Form1Client::Form1Client(const MainGeometry& geometry, QWidget* parent)
    : QWidget(parent), geometry_(geometry) {}

void Form1Client::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  // Each separator is a shadow line with a light line under it: an etched groove.
  drawLine(p, geometry_.line2, pal.color(QPalette::Mid));
  drawLine(p, geometry_.line1, pal.color(QPalette::Light));
  drawLine(p, geometry_.line4, pal.color(QPalette::Mid));
  drawLine(p, geometry_.line3, pal.color(QPalette::Light));
}

SplitterBar::SplitterBar(Form1& form, QWidget* parent) : QWidget(parent), form_(form) {
  setCursor(Qt::SplitVCursor);
}

void SplitterBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int m = height() / 2;
  p.setPen(palette().color(QPalette::Mid));
  p.drawLine(0, m + 1, width(), m + 1);
  p.setPen(palette().color(QPalette::Light));
  p.drawLine(0, m - 1, width(), m - 1);
}

// Press and move pass the set of buttons held down, since a move event has no single button of its
// own. Release passes the one button let go, which is no longer in that set.
void SplitterBar::mousePressEvent(QMouseEvent* event) {
  form_.lblDiax_MouseDown(event->buttons(), twipsOf(event));
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event) {
  form_.lblDiax_MouseMove(event->buttons(), twipsOf(event));
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event) {
  form_.lblDiax_MouseUp(event->button(), twipsOf(event));
}

// With this attribute Qt does not clear the background first, so each path through paintEvent has
// to fill the whole area.
PreviewPicture::PreviewPicture(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

// Scales once here so that repaints only copy pixels. The proportions are whatever the given size
// says. A null picture or an empty size leaves no image, which brings back the placeholder.
void PreviewPicture::showPicture(const QImage& picture, const QSize& size) {
  shown_ = size.isEmpty() || picture.isNull() ? QImage()
                                              : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  update();
}

void PreviewPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!shown_.isNull()) {
    p.fillRect(rect(), palette().color(QPalette::Button));
    p.drawImage(0, 0, shown_);
    return;
  }
  p.fillRect(rect(), QColor(30, 31, 34));
  // The screen: 4:3, most of the height, never wider than the area.
  int h = height() * 5 / 6;
  // In a 200 by 300 area h is 250 and w 333, over the limit of 180, so the screen becomes 180 by
  // 135.
  int w = h * 4 / 3;
  if (w > width() * 9 / 10) {
    w = width() * 9 / 10;
    h = w * 3 / 4;
  }
  if (w < 8 || h < 8) return;
  const QRect screen((width() - w) / 2, (height() - h) / 2, w, h);
  p.fillRect(screen, QColor(38, 40, 44));
  p.setPen(QColor(56, 58, 63));
  p.drawRect(screen.adjusted(0, 0, -1, -1));
  // The icon takes a third of the screen's height up to 64 pixels, and is left out when the screen
  // is lower than 48.
  const int side = std::min(64, h / 3);
  if (side < 16) return;
  p.setOpacity(0.28);
  programIcon().paint(&p, QRect(screen.center().x() - side / 2, screen.center().y() - side / 2, side, side));
}

FlatToolBar::FlatToolBar(const QString& title, bool groove, QWidget* parent)
    : QToolBar(title, parent), groove_(groove) {
  setMovable(false);
}

void FlatToolBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  p.fillRect(rect(), pal.color(QPalette::Button));
  if (!groove_) return;
  const int y = height() - 2;
  p.setPen(pal.color(QPalette::Mid));
  p.drawLine(0, y, width(), y);
  p.setPen(pal.color(QPalette::Light));
  p.drawLine(0, y + 1, width(), y + 1);
}

// The frame is a sibling of the panel, because stackUnder works only between children of one
// parent.
PanelFrame::PanelFrame(QWidget* panel) : QFrame(panel->parentWidget()), panel_(panel) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(2);
  setFocusPolicy(Qt::NoFocus);
  panel->installEventFilter(this);
  follow();
}

// With a border of 2, a 200 by 100 panel at (100, 50) gets a 204 by 104 frame at (98, 48), so only
// the two-pixel rim shows around it.
void PanelFrame::follow() {
  const int border = frameWidth();
  setGeometry(panel_->geometry().adjusted(-border, -border, border, border));
  setVisible(panel_->isVisible());
  stackUnder(panel_);
}

void PanelFrame::paintEvent(QPaintEvent*) {
  // A line in the window text colour, as the panel's own border is meant to be drawn, with the
  // lit and shaded edges of a raised panel inside it.
  QPainter p(this);
  const QPalette& pal = palette();
  const QRect outer = rect().adjusted(0, 0, -1, -1);
  p.setPen(pal.color(QPalette::WindowText));
  p.drawRect(outer);
  const QRect inner = outer.adjusted(1, 1, -1, -1);
  p.setPen(pal.color(QPalette::Light));
  p.drawLine(inner.topLeft(), inner.topRight());
  p.drawLine(inner.topLeft(), inner.bottomLeft());
  p.setPen(pal.color(QPalette::Mid));
  p.drawLine(inner.bottomLeft(), inner.bottomRight());
  p.drawLine(inner.topRight(), inner.bottomRight());
}

bool PanelFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == panel_) {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::ZOrderChange: follow(); break;
      default: break;
    }
  }
  return QFrame::eventFilter(watched, event);
}

}  // namespace kestrava
