/*
 * Builds the options dialog's controls page by page, with their start texts and enabled states,
 * and ties their signals to the handlers. The order in the constructor matters: pages first, then
 * the enable rules, then the values, so that loading a value runs the rules that depend on it.
 * Translation and the final sizing follow. Qt's parent and child ownership frees the controls; the
 * class keeps plain pointers to them. The destructor cuts the controls' connections first, because
 * they outlive the Form2 part of the object.
 */
#include "settings/widgets/Form2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "common/widgets/WidgetLook.h"
#include "documents/widgets/BatchScriptEditor.h"
#include "lang/ControlArray.h"
#include "lang/widgets/ApplyLanguage.h"

namespace kestrava {
namespace {

// The design's client area: 6090 by 5685 twips.
constexpr QSize kDesignSize(406, 379);

// The console's window styles by their place in cmbShowDos, always in English.
struct ConsoleStyle {
  const char* entry;
  // Kept as the entry's item data. It cannot be worked out from the place in the list: the last
  // entry has place 4 but style 6.
  int windowStyle;
};
// The order is part of the saved options, which keep the chosen place (ShowDosCombo). Moving an
// entry would change what a stored number selects.
constexpr ConsoleStyle kConsoleStyles[] = {
    {"Normal with focus", 1},  {"Minimized with focus", 2}, {"Maximized with focus", 3},
    {"Normal no focus", 4},    {"Minimized no focus", 6},
};

// Hands the control back with its own type, so creating, naming and storing it fit in one
// expression. `control` must not be null.
template <typename T>
T* named(T* control, const char* name) {
  control->setObjectName(QLatin1String(name));
  return control;
}

QCheckBox* checkBox(const char* name, const QString& text, QWidget* parent) {
  return named(new QCheckBox(text, parent), name);
}

QPushButton* pushButton(const char* name, const QString& text, QWidget* parent) {
  return named(new QPushButton(text, parent), name);
}

// There is no validator, so any text can be typed. The check comes at OK, in typedWhole.
QLineEdit* numberBox(const char* name, const QString& text, int width, QWidget* parent) {
  auto* box = named(new QLineEdit(text, parent), name);
  box->setFixedWidth(width);
  return box;
}

// A "?" or "..." button: as narrow as its caption, which a push button of this style never is.
QToolButton* smallButton(const char* name, const QString& text, QWidget* parent) {
  auto* button = named(new QToolButton(parent), name);
  button->setText(text);
  button->setToolButtonStyle(Qt::ToolButtonTextOnly);
  button->setMinimumWidth(24);
  return button;
}

// The layout has no parent yet: the caller must add it to another layout, which then owns it. With
// `stretch` the widgets stay together at the left; without it a line edit can take the free width,
// as the folder boxes do.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets, bool stretch = true) {
  auto* layout = new QHBoxLayout;
  for (QWidget* widget : widgets) layout->addWidget(widget);
  if (stretch) layout->addStretch(1);
  return layout;
}

}  // namespace

// `host` is kept by reference and must outlive the dialog. `verb` may be null: the file manager's
// entry then reads as absent, and setting it does nothing and reports no problem.
Form2::Form2(Form2Host& host, QWidget* parent, std::unique_ptr<RightClickVerb> verb)
    : QDialog(parent), host_(host), verb_(std::move(verb)) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle("Options");
  // This replaces the whole set of flags, so the title bar has a close box but no minimise or
  // maximise button.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFont(designFont());

  auto* layout = new QVBoxLayout(this);
  TabStrip1 = named(new QTabWidget(this), "TabStrip1");
  const char* tabs[] = {"General", "Creating DivX", "Fonts", "Batch", "Extra"};
  // The count must match both `tabs` and the size of Picture1. The places also serve as page
  // numbers when typedWhole brings a page forward.
  for (int i = 0; i < 5; ++i) {
    if (i == 3) {
      // The Batch page is a widget of its own. It gets the host's two dialogs as callbacks, so the
      // host is asked only when the editor calls them.
      batchEditor = new BatchScriptEditor([this] { return host_.askSelectCommand(); },
                                          [this] { return host_.askPosAlignmentCommand(); }, TabStrip1);
      Picture1[i] = batchEditor;
    } else {
      Picture1[i] = new QWidget(TabStrip1);
    }
    Picture1[i]->setObjectName(QStringLiteral("Picture1"));
    // All five pages share one object name, so the index is what tells them apart.
    setControlIndex(Picture1[i], i);
    // The tab strip then sizes itself to the wrapped texts of its pages.
    QSizePolicy policy = Picture1[i]->sizePolicy();
    policy.setHeightForWidth(true);
    Picture1[i]->setSizePolicy(policy);
    TabStrip1->addTab(Picture1[i], QLatin1String(tabs[i]));
  }
  // Place 3 has no builder here, because that page is the BatchScriptEditor made in the loop.
  buildGeneralPage(Picture1[0]);
  buildCreatingPage(Picture1[1]);
  buildFontsPage(Picture1[2]);
  buildExtraPage(Picture1[4]);
  layout->addWidget(TabStrip1, 1);

  Command1 = pushButton("Command1", "Ok", this);
  Command2 = pushButton("Command2", "Cancel", this);
  // Enter presses OK wherever the focus is; Escape is Cancel, as the close box is.
  Command1->setDefault(true);
  for (QPushButton* button : {Command1, Command2}) button->setMinimumWidth(75);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  layout->addLayout(buttons);
  connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);

  // The rules must be connected after the pages exist and before LoadValues, whose changes to the
  // check boxes then set the enabled states of the controls that depend on them.
  connectRules();
  // The list is filled before LoadValues, which tests the stored place against the number of
  // entries. With an empty list a stored 2 would count as out of range and fall back to 0.
  for (const ConsoleStyle& style : kConsoleStyles) cmbShowDos->addItem(QLatin1String(style.entry), style.windowStyle);
  LoadValues();
  kestrava::ApplyLanguage(this);
  TabStrip1->setCurrentIndex(0);
  // Sizing comes last, because the translated texts can be longer or shorter than those the pages
  // were built with.
  fitToTexts(this, kDesignSize);
}

Form2::~Form2() {
  // The controls go after this part of the dialog: nothing they signal may reach it.
  lblBackColor->removeEventFilter(this);
  // Child controls are deleted by the base class destructor, when the members of Form2 are already
  // gone. The search goes through all levels, so controls inside the pages and group boxes are
  // covered too, and disconnecting by receiver also drops the lambdas that have this dialog as
  // their context.
  for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
}

// The texts and ticks given here are start values; LoadValues replaces them before the dialog is
// shown.
void Form2::buildGeneralPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  Label2 = plainLabel("Label2", "Frame to get for preview", page);
  txtFrameForPreview = numberBox("txtFrameForPreview", "0", 70, page);
  layout->addLayout(row({Label2, txtFrameForPreview}));
  chkAutoShowAviInfo = checkBox("chkAutoShowAviInfo", "Auto show avi info (streams) after opening an avi file", page);
  layout->addWidget(chkAutoShowAviInfo);

  Frame2 = named(new QGroupBox("After loading an <a name>.srt file (and not loaded any .avi file)", page), "Frame2");
  auto* avi = new QVBoxLayout(Frame2);
  chkLoadAviAuto = checkBox("chkLoadAviAuto", "Search to load <a name>.avi file at same folder", Frame2);
  chkLoadAviAutoFolder = checkBox("chkLoadAviAutoFolder", "Search to load <a name>.avi file at this folder", Frame2);
  txtLoadAviAutoFolder = named(new QLineEdit(Frame2), "txtLoadAviAutoFolder");
  // Command4 belongs to the avi folder and Command3 to the srt folder, the reverse of their order
  // on the page.
  Command4 = smallButton("Command4", "... ", Frame2);
  avi->addWidget(chkLoadAviAuto);
  avi->addWidget(chkLoadAviAutoFolder);
  avi->addLayout(row({txtLoadAviAutoFolder, Command4}, false));
  layout->addWidget(Frame2);

  Frame1 = named(new QGroupBox("After loading an <a name>.avi file", page), "Frame1");
  auto* srt = new QVBoxLayout(Frame1);
  chkUnLoadSrt = checkBox("chkUnLoadSrt", "First unload all .srt files allready loaded", Frame1);
  chkUnLoadSrt->setChecked(true);
  chkLoadSrtAuto = checkBox("chkLoadSrtAuto", "Search to load <a name>*.srt files at same folder", Frame1);
  chkLoadSrtAutoFolder = checkBox("chkLoadSrtAutoFolder", "Search to load <a name>*.srt files at this folder", Frame1);
  txtLoadSrtAutoFolder = named(new QLineEdit(Frame1), "txtLoadSrtAutoFolder");
  Command3 = smallButton("Command3", "... ", Frame1);
  srt->addWidget(chkUnLoadSrt);
  srt->addWidget(chkLoadSrtAuto);
  srt->addWidget(chkLoadSrtAutoFolder);
  srt->addLayout(row({txtLoadSrtAutoFolder, Command3}, false));
  layout->addWidget(Frame1);
  // The two folder check boxes start unticked, and loading "off" into an unticked box sends no
  // toggled signal. The controls that depend on them must therefore start disabled here.
  for (QWidget* control : std::initializer_list<QWidget*>{txtLoadAviAutoFolder, Command4, txtLoadSrtAutoFolder, Command3}) {
    control->setEnabled(false);
  }

  Label1 = plainLabel("Label1", "Background color for subtitles", page);
  lblBackColor = named(new QLabel(page), "lblBackColor");
  lblBackColor->setFixedSize(48, 20);
  lblBackColor->setFrameShape(QFrame::Box);
  // A label does not paint its own background unless told to, and the colour is shown as that
  // background.
  lblBackColor->setAutoFillBackground(true);
  lblBackColor->setCursor(Qt::PointingHandCursor);
  // QLabel has no clicked signal, so eventFilter turns a mouse release on it into
  // lblBackColor_Click.
  lblBackColor->installEventFilter(this);
  showBackColor(backColor_);
  layout->addLayout(row({Label1, lblBackColor}));
  layout->addStretch(1);

  connect(Command3, &QToolButton::clicked, this, &Form2::Command3_Click);
  connect(Command4, &QToolButton::clicked, this, &Form2::Command4_Click);
}

void Form2::buildCreatingPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  Frame5 = named(new QGroupBox("Method for creating final DivX", page), "Frame5");
  auto* method = new QGridLayout(Frame5);
  // Radio buttons exclude each other within one parent. Having Frame5 here and Frame3 below as
  // parents keeps the two choices independent. Neither method is ticked yet, so the one LoadValues
  // picks sends its signal and runs its rule.
  optUseBmpToxSub = named(new QRadioButton("Use BmpToxSub (Res 720x480)", Frame5), "optUseBmpToxSub");
  optUseBmpToxSub->setToolTip(
      "Program will create bitmaps, use BmpToxSub to make them an xSub file and after DivXMux to put them in "
      "final DivX file");
  chkUsePalMode1 = checkBox("chkUsePalMode1", "Use PALMODE1", Frame5);
  Command11 = smallButton("Command11", "?", Frame5);
  optUseDivXMuxOnly = named(new QRadioButton("Use only DivXMux (Res 640x480)", Frame5), "optUseDivXMuxOnly");
  optUseDivXMuxOnly->setToolTip("Program will create bitmaps and use DivXMux only to put them in final DivX file");
  chkForceVideoHeight = checkBox("chkForceVideoHeight", "Force video height to ", Frame5);
  chkForceVideoHeight->setToolTip("Usually this is your's TV height");
  // This text stays when the options hold no forced height, as LoadValues then leaves the box
  // alone.
  txtForceVideoHeight = numberBox("txtForceVideoHeight", "570", 50, Frame5);
  Command7 = smallButton("Command7", "?", Frame5);
  Label11 = plainLabel("Label11", "Check this if you have problems", Frame5);
  for (QWidget* control : std::initializer_list<QWidget*>{chkForceVideoHeight, txtForceVideoHeight}) {
    control->setEnabled(false);
  }
  method->addWidget(optUseBmpToxSub, 0, 0);
  method->addLayout(row({chkUsePalMode1, Command11}), 0, 1);
  method->addWidget(optUseDivXMuxOnly, 1, 0);
  auto* force = row({chkForceVideoHeight, txtForceVideoHeight, Command7, Label11});
  // Indents the row under the method it belongs to.
  force->insertSpacing(0, 16);
  method->addLayout(force, 2, 0, 1, 2);
  layout->addWidget(Frame5);

  chkDeleteTemp = checkBox("chkDeleteTemp", "Delete all temp files at \"<program's folder>\\tmp\"", page);
  chkDeleteBmp = checkBox("chkDeleteBmp", "Delete *.bmp files at \"<program's folder>\\tmp\"", page);
  chkDeleteOther = checkBox("chkDeleteOther", "Delete all other files at \"<program's folder>\\tmp\"", page);
  chkWaitToEndDos = checkBox("chkWaitToEndDos", "Kestrava will wait until DOS window ends and show a message", page);
  // Ticked to match the boxes that depend on it, which start enabled. Loading "on" changes nothing
  // and runs no rule; loading "off" sends the signal that disables them.
  chkWaitToEndDos->setChecked(true);
  for (QWidget* control : std::initializer_list<QWidget*>{chkDeleteTemp, chkDeleteBmp, chkDeleteOther, chkWaitToEndDos}) {
    layout->addWidget(control);
  }

  Frame3 = named(new QGroupBox("If the output DivX file exist", page), "Frame3");
  optAdd_ = named(new QRadioButton("Add an \"_\" after the name", Frame3), "optAdd_");
  optAdd_->setChecked(true);
  optReplace = named(new QRadioButton("Replace it", Frame3), "optReplace");
  auto* exists = new QHBoxLayout(Frame3);
  exists->addWidget(optAdd_);
  exists->addWidget(optReplace);
  exists->addStretch(1);
  layout->addWidget(Frame3);

  chkRunDivX = checkBox("chkRunDivX", "Run the DivX file after creation", page);
  chkShowDos = checkBox("chkShowDos", "Show the DOS window", page);
  chkShowDosPause = checkBox("chkShowDosPause", "Add a pause at end (to check for errors)", page);
  cmbShowDos = named(new QComboBox(page), "cmbShowDos");
  // Disabled to match chkShowDos, which starts unticked.
  chkShowDosPause->setEnabled(false);
  cmbShowDos->setEnabled(false);
  layout->addWidget(chkRunDivX);
  layout->addLayout(row({chkShowDos, cmbShowDos}));
  auto* pause = row({chkShowDosPause});
  pause->insertSpacing(0, 16);
  layout->addLayout(pause);
  layout->addStretch(1);

  connect(Command7, &QToolButton::clicked, this, &Form2::Command7_Click);
  connect(Command11, &QToolButton::clicked, this, &Form2::Command11_Click);
}

void Form2::buildFontsPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  Label3 = plainLabel("Label3",
                      "Select the font that will be used for displaying subtitles at listviews. \n"
                      "Useful for right to left languages\n",
                      page);
  layout->addWidget(Label3);
  auto* grid = new QGridLayout;
  // Five buttons fill the first row and three the second: k = 6 gives row 1, column 1 and the
  // caption "Subtitle 7".
  for (int k = 0; k < 8; ++k) {
    Command5[k] = pushButton("Command5", QStringLiteral("Subtitle %1").arg(k + 1), page);
    setControlIndex(Command5[k], k);
    grid->addWidget(Command5[k], k / 5, k % 5);
    // `k` is captured by value, because the loop variable is gone when the button is pressed. The
    // handler gets the index from 0, one less than the number in the caption.
    connect(Command5[k], &QPushButton::clicked, this, [this, k] { Command5_Click(k); });
  }
  layout->addLayout(grid);
  layout->addStretch(1);
}

void Form2::buildExtraPage(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  chkAtRightClick = checkBox("chkAtRightClick",
                             "Add the \"Create .divx with subs\" (auto) at right click for .avi files", page);
  chkLoadSubManyTimes = checkBox("chkLoadSubManyTimes", "Load the same srt subtitle multiple times", page);
  layout->addWidget(chkAtRightClick);
  layout->addWidget(chkLoadSubManyTimes);
  Frame6 = named(new QGroupBox(page), "Frame6");
  auto* times = new QVBoxLayout(Frame6);
  Label9 = plainLabel("Label9", "Times to load", Frame6);
  // The "2" stays in the box when the options ask for a single load, so ticking the check box
  // offers two.
  txtLoadSubManyTimes = numberBox("txtLoadSubManyTimes", "2", 40, Frame6);
  Label10 = plainLabel("Label10",
                       "Use this to auto load the same subtitle many times with different settings (I use it to load "
                       "the same subtitle with different vertical positions)",
                       Frame6);
  Label10->setWordWrap(true);
  times->addLayout(row({Label9, txtLoadSubManyTimes}));
  times->addWidget(Label10);
  // Matches chkLoadSubManyTimes, which starts unticked. The labels are greyed along with the box.
  for (QWidget* control : std::initializer_list<QWidget*>{Label9, Label10, txtLoadSubManyTimes}) control->setEnabled(false);
  layout->addWidget(Frame6);
  layout->addStretch(1);
}

// Sets the field and the label together, so the colour that OK hands to the main window is the one
// on show.
void Form2::showBackColor(OleColor color) {
  backColor_ = color;
  setShownColor(lblBackColor, QPalette::Window, color);
}

// A click counts when the left button is released inside the label, so dragging off it before
// letting go cancels, as with a button. The type is tested first because the casts to QMouseEvent
// hold only for mouse events. A handled click stops here; other events go on to QDialog.
bool Form2::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblBackColor && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && lblBackColor->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
    lblBackColor_Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace kestrava
