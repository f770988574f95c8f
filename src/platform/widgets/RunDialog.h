#pragma once

#include "platform/UiService.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace kestrava {

// The Run dialog: an icon and a description above a line where the user types what to run,
// OK, Cancel and Browse to pick a program. OK hands the text to the request's `run` and
// closes the dialog only when it ran, so a mistyped name can be mended in place.
class RunDialog : public QDialog {
  Q_OBJECT

 public:
  explicit RunDialog(const RunDialogRequest& request, QWidget* parent = nullptr);

 private:
  void tryRun();
  void browse();

  std::function<bool(const QString&)> run_;
  QLineEdit* txtOpen_;
  QPushButton* cmdOK_;
};

// A path in the form QProcess::splitCommand reads back as one word: quoted when it holds a
// blank or a quote, a quote in it tripled.
QString commandWord(const QString& path);

}  // namespace kestrava
