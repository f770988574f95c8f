#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/ColorRoutines.h"
#include "settings/RightClickVerb.h"
#include "settings/widgets/Form2Host.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace kestrava {

class BatchScriptEditor;

// The options dialog, "Options": five pages ("General", "Creating DivX", "Fonts", "Batch",
// "Extra") over the options in force (ProgramOptions). It is made afresh for every showing:
// the constructor fills it from the options (LoadValues) and applies the current language.
// Only OK stores the controls into the options, gives the main window its render surface's
// width and background colour (and a new preview frame), and writes the settings file;
// Cancel, Escape and the close box change no option. Either way the batch commands menu is
// rebuilt when the Batch page wrote a script, and a list font chosen on the Fonts page stays.
class Form2 : public QDialog {
  Q_OBJECT

 public:
  explicit Form2(Form2Host& host, QWidget* parent = nullptr,
                 std::unique_ptr<RightClickVerb> verb = platformRightClickVerb());
  ~Form2() override;

  // Rebuilds the main window's batch commands menu.
  void ReloadBatch();
  // The file manager's entry for AVI films.
  bool IsAtRightClick();
  [[nodiscard]] QString PutAtRightClick(bool Wanted);
  // Writes the options, the main window's background colour and the file manager's entry;
  // a failure of either is told to the user.
  void SaveValues();
  // Copies the options in force into the controls.
  void LoadValues();

  // Event handlers.
  void Command1_Click();  // "Ok"
  void Command2_Click();  // "Cancel"
  void Command3_Click();  // the folder of txtLoadSrtAutoFolder
  void Command4_Click();  // the folder of txtLoadAviAutoFolder
  void Command5_Click(int Index);  // the list font of subtitle tab Index
  void Command7_Click();   // the force-height help
  void Command11_Click();  // the PALMODE help
  void lblBackColor_Click();
  void chkShowDos_Click();
  void chkWaitToEndDos_Click();
  void chkDeleteTemp_Click();
  void chkLoadSrtAutoFolder_Click();
  void chkLoadAviAutoFolder_Click();
  void chkLoadSubManyTimes_Click();
  void chkForceVideoHeight_Click();
  void optUseBmpToxSub_Click();
  void optUseDivXMuxOnly_Click();

  // The colour lblBackColor shows.
  OleColor backColor() const { return backColor_; }

  // --- controls -----------------------------------------------------------------------------
  QTabWidget* TabStrip1 = nullptr;
  std::array<QWidget*, 5> Picture1{};  // the pages, in the order of the tabs
  QPushButton* Command1 = nullptr;     // "Ok"
  QPushButton* Command2 = nullptr;     // "Cancel"

  // "General"
  QLabel* Label2 = nullptr;
  QLineEdit* txtFrameForPreview = nullptr;
  QCheckBox* chkAutoShowAviInfo = nullptr;
  QGroupBox* Frame2 = nullptr;
  QCheckBox* chkLoadAviAuto = nullptr;
  QCheckBox* chkLoadAviAutoFolder = nullptr;
  QLineEdit* txtLoadAviAutoFolder = nullptr;
  QToolButton* Command4 = nullptr;
  QGroupBox* Frame1 = nullptr;
  QCheckBox* chkUnLoadSrt = nullptr;
  QCheckBox* chkLoadSrtAuto = nullptr;
  QCheckBox* chkLoadSrtAutoFolder = nullptr;
  QLineEdit* txtLoadSrtAutoFolder = nullptr;
  QToolButton* Command3 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* lblBackColor = nullptr;

  // "Creating DivX"
  QGroupBox* Frame5 = nullptr;
  QRadioButton* optUseBmpToxSub = nullptr;
  QCheckBox* chkUsePalMode1 = nullptr;
  QToolButton* Command11 = nullptr;
  QRadioButton* optUseDivXMuxOnly = nullptr;
  QCheckBox* chkForceVideoHeight = nullptr;
  QLineEdit* txtForceVideoHeight = nullptr;
  QToolButton* Command7 = nullptr;
  QLabel* Label11 = nullptr;
  QCheckBox* chkDeleteTemp = nullptr;
  QCheckBox* chkDeleteBmp = nullptr;
  QCheckBox* chkDeleteOther = nullptr;
  QCheckBox* chkWaitToEndDos = nullptr;
  QGroupBox* Frame3 = nullptr;
  QRadioButton* optAdd_ = nullptr;
  QRadioButton* optReplace = nullptr;
  QCheckBox* chkRunDivX = nullptr;
  QCheckBox* chkShowDos = nullptr;
  QCheckBox* chkShowDosPause = nullptr;
  QComboBox* cmbShowDos = nullptr;

  // "Fonts"
  QLabel* Label3 = nullptr;
  std::array<QPushButton*, 8> Command5{};

  // "Batch"
  BatchScriptEditor* batchEditor = nullptr;

  // "Extra"
  QCheckBox* chkAtRightClick = nullptr;
  QCheckBox* chkLoadSubManyTimes = nullptr;
  QGroupBox* Frame6 = nullptr;
  QLabel* Label9 = nullptr;
  QLineEdit* txtLoadSubManyTimes = nullptr;
  QLabel* Label10 = nullptr;

 public slots:
  // Cancel, Escape and the close box alike.
  void reject() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildGeneralPage(QWidget* page);
  void buildCreatingPage(QWidget* page);
  void buildFontsPage(QWidget* page);
  void buildExtraPage(QWidget* page);
  void connectRules();
  void showBackColor(OleColor color);
  // The whole number typed into `box`, when the box holds nothing but a whole number (blanks
  // and a leading sign allowed) from `low` to `high`; else nullopt after the user was told,
  // naming the field by `caption` (its label), with the page and the box brought forward. A
  // disabled box is not judged: its text is read as it stands.
  std::optional<std::int32_t> typedWhole(QLineEdit* box, const QString& caption, std::int64_t low,
                                         std::int64_t high, int message, int page);

  Form2Host& host_;
  std::unique_ptr<RightClickVerb> verb_;
  OleColor backColor_ = rgbColor(0, 0, 255);
};

}  // namespace kestrava
