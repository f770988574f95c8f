/*
 * Shows the render surface in a widget fixed to the surface's size, repainted after each
 * showSurface.
 */
#include "mainwindow/widgets/RenderStrip.h"

#include <QPainter>

#include "common/widgets/WidgetLook.h"

namespace kestrava {

RenderStrip::RenderStrip(QWidget* parent) : QWidget(parent) {
  // Qt leaves the background unpainted, so paintEvent has to cover the whole widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void RenderStrip::showSurface() {
  setFixedSize(surface_.Width(), surface_.Height());
  update();
}

void RenderStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QImage shown = surface_.image();
  if (shown.isNull()) {
    painter.fillRect(rect(), shownColor(surface_.BackColor()));
  } else {
    painter.drawImage(0, 0, shown);
  }
}

}  // namespace kestrava
