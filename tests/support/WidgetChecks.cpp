/*
 * Compares the real sizes of visible widgets with the sizes Qt's hints ask for, to find cut-off
 * text, and saves pictures of windows. Findings are GoogleTest expectations, so one call reports
 * every widget that is too small.
 */
#include "WidgetChecks.h"

#include <QAbstractButton>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include "TestSupport.h"

namespace kestrava::test {
namespace {

// The widget's corner is translated into the window's coordinates, so `window` must be the widget
// or one of its ancestors.
bool liesInside(QWidget* window, QWidget* widget) {
  return window->rect().contains(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
}

}  // namespace

void expectTextsWhole(QWidget* window, QWidget* root) {
  if (!root) root = window;
  for (QLabel* label : root->findChildren<QLabel*>()) {
    // isVisibleTo leaves out what is hidden within the window, such as a page not in front, but
    // does not need the window itself to be on screen.
    if (label->text().isEmpty() || !label->isVisibleTo(window)) continue;
    SCOPED_TRACE(label->objectName().toStdString() + ": " + label->text().toStdString());
    EXPECT_TRUE(liesInside(window, label));
    if (label->wordWrap()) {
      EXPECT_GE(label->height(), label->heightForWidth(label->width()));
      // No single word is wider than the label.
      EXPECT_GE(label->width(), label->minimumSizeHint().width());
    } else {
      EXPECT_GE(label->width(), label->sizeHint().width());
      EXPECT_GE(label->height(), label->sizeHint().height());
    }
  }
  for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(window)) continue;
    SCOPED_TRACE(button->objectName().toStdString() + ": " + button->text().toStdString());
    EXPECT_TRUE(liesInside(window, button));
    EXPECT_GE(button->width(), button->sizeHint().width());
  }
  for (QGroupBox* frame : root->findChildren<QGroupBox*>()) {
    if (!frame->isVisibleTo(window)) continue;
    SCOPED_TRACE(frame->objectName().toStdString() + ": " + frame->title().toStdString());
    EXPECT_TRUE(liesInside(window, frame));
    // A group box counts its title in its minimum size hint.
    EXPECT_GE(frame->width(), frame->minimumSizeHint().width());
  }
}

QString saveScreenshot(QWidget& window, const QString& name) {
  const QString path = QDir(testOutputDir()).filePath(name + ".png");
  if (!window.grab().save(path)) return QString();
  return path;
}

}  // namespace kestrava::test
