#pragma once

#include <QWidget>

#include "render/RenderSurface.h"

namespace kestrava {

// The render surface `Picture1` on screen: the strip at the bottom of the main window that
// shows the current line's bitmap at its real size. The surface holds the font, the size and
// the background colour the renderer works with, and what is copied onto it; the strip takes
// the surface's size and paints what it shows.
class RenderStrip : public QWidget {
  Q_OBJECT

 public:
  explicit RenderStrip(QWidget* parent);

  RenderSurface& surface() { return surface_; }
  const RenderSurface& surface() const { return surface_; }

  // Takes the surface's width and height and shows what is drawn on it now.
  void showSurface();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  RenderSurface surface_;
};

}  // namespace kestrava
