#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace kestrava {

// A short guide to the program, shown at the first start and from the Help menu. Its texts
// come from the language file where it has them.
class frmWelcome : public QDialog {
  Q_OBJECT
 public:
  explicit frmWelcome(QWidget* parent = nullptr);

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label7 = nullptr;
  QLabel* Label8 = nullptr;
  QLabel* Label10 = nullptr;
  QPushButton* OKButton = nullptr;
};

}  // namespace kestrava
