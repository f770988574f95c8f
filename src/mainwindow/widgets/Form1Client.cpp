#include "mainwindow/widgets/Form1Client.h"

#include <QMouseEvent>
#include <QPainter>

#include "mainwindow/widgets/Form1.h"

namespace kestrava {
namespace {

void drawLine(QPainter& p, const TwipLine& line, const QColor& color) {
  p.setPen(color);
  const int y = twipsToPixels(line.y1);
  p.drawLine(twipsToPixels(line.x1), y, twipsToPixels(line.x2), twipsToPixels(line.y2));
}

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

void SplitterBar::mousePressEvent(QMouseEvent* event) {
  form_.lblDiax_MouseDown(event->buttons(), twipsOf(event));
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event) {
  form_.lblDiax_MouseMove(event->buttons(), twipsOf(event));
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event) {
  form_.lblDiax_MouseUp(event->button(), twipsOf(event));
}

}  // namespace kestrava
