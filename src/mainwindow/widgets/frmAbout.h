#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

namespace kestrava {

// The about box: title, version, description and icon, links to the home page and to the two
// tools' pages, and a button that starts a system-information tool. Its texts are fixed.
class frmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit frmAbout(QWidget* parent = nullptr);

  void ApplyCaptions();
  // Starts the first system-information tool found on the search path, or says that none is.
  void StartSysInfo();
  // The programs StartSysInfo looks for, in order.
  static QStringList systemInformationTools();

  QLabel* picIcon = nullptr;
  QLabel* lblTitle = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* Label4 = nullptr;  // home page link
  QLabel* lblDescription = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Info2 = nullptr;   // DivXMux link
  QLabel* Label3 = nullptr;
  QLabel* Info1 = nullptr;   // BmpToxSub link
  QLabel* lblDisclaimer = nullptr;
  QLabel* Label2 = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdSysInfo = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kestrava
