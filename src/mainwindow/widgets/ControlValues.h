#pragma once

#include <QLineEdit>
#include <QSlider>
#include <functional>

namespace kestrava {

// Qt tells nothing when a value is set to what a control already has; the program's
// handlers run either way, so these call the handler themselves then.
inline void setTextRunningHandler(QLineEdit* box, const QString& text, const std::function<void()>& handler) {
  if (box->text() == text) {
    handler();
  } else {
    box->setText(text);
  }
}

inline void setValueRunningHandler(QSlider* slider, int value, const std::function<void()>& handler) {
  if (slider->value() == value) {
    handler();
  } else {
    slider->setValue(value);
  }
}

}  // namespace kestrava
