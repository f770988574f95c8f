#pragma once

#include <QFrame>
#include <QImage>
#include <QToolBar>
#include <QWidget>

#include "mainwindow/MainLayout.h"

namespace kestrava {

class Form1;

// The main window's client area below the toolbars. Its controls are placed by the main
// window's layout, in twips; the etched separator lines are drawn here.
class Form1Client : public QWidget {
  Q_OBJECT
 public:
  Form1Client(const MainGeometry& geometry, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const MainGeometry& geometry_;
};

// The splitter bar between the line list and the preview: an etched groove the user drags.
// Mouse positions are handed on in twips, in the bar's own coordinates.
class SplitterBar : public QWidget {
  Q_OBJECT
 public:
  explicit SplitterBar(Form1& form, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Form1& form_;
};

// The visible preview `picPreview`. Until a video frame has been grabbed it shows where the
// frame will appear: an empty screen of 4:3 proportions with the program's picture faded in it.
// Then it shows the composite scaled to the size the preview gives it, from its top left
// corner, on its background colour, and keeps it until it is given another.
class PreviewPicture : public QWidget {
  Q_OBJECT
 public:
  explicit PreviewPicture(QWidget* parent);

  // Clears the preview and draws the picture stretched to `size` (nearest pixel).
  void showPicture(const QImage& picture, const QSize& size);
  const QImage& shownPicture() const { return shown_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage shown_;
};

// A toolbar painted flat in the button face, the colour the engraved captions laid on it are
// made for; `groove` draws an etched line along its bottom edge to part it from the next row.
class FlatToolBar : public QToolBar {
  Q_OBJECT
 public:
  FlatToolBar(const QString& title, bool groove, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool groove_;
};

// The border of a panel that lies over other controls, as the stream panel lies over the tabs
// and the lists: a dark line around a raised edge just outside the panel, shown, hidden, moved
// and stacked with it, so the panel reads as one piece laid over what is under it.
class PanelFrame : public QFrame {
  Q_OBJECT
 public:
  explicit PanelFrame(QWidget* panel);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void follow();
  QWidget* panel_;
};

}  // namespace kestrava
