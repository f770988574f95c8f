#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace kestrava::test {

// Every label and button of a window shows its whole text inside the window: a label that
// wraps is as tall as its text needs at its width, any other is as large as its text.
inline void expectTextsWhole(QWidget* window) {
  const QRect inside = window->rect();
  for (QLabel* label : window->findChildren<QLabel*>()) {
    if (label->text().isEmpty()) continue;
    SCOPED_TRACE(label->objectName().toStdString() + ": " + label->text().toStdString());
    EXPECT_TRUE(inside.contains(QRect(label->mapTo(window, QPoint(0, 0)), label->size())));
    if (label->wordWrap()) {
      EXPECT_GE(label->height(), label->heightForWidth(label->width()));
      // No single word is wider than the label.
      EXPECT_GE(label->width(), label->minimumSizeHint().width());
    } else {
      EXPECT_GE(label->width(), label->sizeHint().width());
      EXPECT_GE(label->height(), label->sizeHint().height());
    }
  }
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_TRUE(inside.contains(QRect(button->mapTo(window, QPoint(0, 0)), button->size())));
    EXPECT_GE(button->width(), button->sizeHint().width());
  }
}

}  // namespace kestrava::test
