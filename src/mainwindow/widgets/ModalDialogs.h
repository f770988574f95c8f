#pragma once

#include <QDialog>
#include <functional>

namespace kestrava {

// Every modal showing of one of our own dialogs goes through here, so tests can answer it
// without a user: the runner gets the dialog, fully loaded and as wide as its title
// (widenToTitle), and returns its result.
using ModalRunner = std::function<int(QDialog&)>;

int runModal(QDialog& dialog);
// Installs a runner; an empty one goes back to QDialog::exec. Returns the previous runner.
ModalRunner setModalRunner(ModalRunner runner);

}  // namespace kestrava
