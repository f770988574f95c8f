/*
 * Runs dialogs through a replaceable runner, or their own exec() if none is set; setModalRunner
 * returns the former runner for restoring.
 */
#include "mainwindow/widgets/ModalDialogs.h"

#include <utility>

namespace kestrava {
namespace {
ModalRunner& current() {
  static ModalRunner runner;
  return runner;
}
}  // namespace

int runModal(QDialog& dialog) {
  if (current()) return current()(dialog);
  return dialog.exec();
}

ModalRunner setModalRunner(ModalRunner runner) { return std::exchange(current(), std::move(runner)); }

}  // namespace kestrava
