/*
 * Shows a dialog modally through the installed runner, or through QDialog::exec when there is
 * none, after widening it to its title.
 */
#include "mainwindow/widgets/ModalDialogs.h"

#include <utility>

#include "platform/widgets/WidgetUi.h"

namespace kestrava {
namespace {
ModalRunner& current() {
  static ModalRunner runner;
  return runner;
}
}  // namespace

int runModal(QDialog& dialog) {
  widenToTitle(dialog);
  if (current()) return current()(dialog);
  return dialog.exec();
}

ModalRunner setModalRunner(ModalRunner runner) { return std::exchange(current(), std::move(runner)); }

}  // namespace kestrava
