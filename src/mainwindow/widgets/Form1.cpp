#include "mainwindow/widgets/Form1.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "common/widgets/Info.h"
#include "common/widgets/LabelEx.h"
#include "common/widgets/PropertyBag.h"
#include "common/widgets/WidgetLook.h"
#include "lang/ControlArray.h"
#include "lang/LanguageFiles.h"
#include "mainwindow/SubtitleBitmaps.h"
#include "documents/SubtitleTabs.h"
#include "mainwindow/widgets/Form1Client.h"
#include "mainwindow/widgets/Icons.h"
#include "mainwindow/widgets/RenderStrip.h"

namespace kestrava {
namespace {

// Design sizes of the client area, in twips.
constexpr double kTabStripTop = 90;
constexpr double kSplitterHeight = 60;
constexpr double kStatusHeight = 300;
constexpr double kMiddlePosDefault = 250;
// Four streams' rows under the panel's titles (pixels).
constexpr QSize kStreamPanelSize(380, 172);

QAction* addItem(QMenu* menu, const char* name, const QString& caption,
                 const QKeySequence& shortcut = {}) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QLatin1String(name));
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

QMenu* addMenu(QMenu* parent, const char* name, const QString& caption) {
  QMenu* menu = parent->addMenu(caption);
  menu->setObjectName(QLatin1String(name));
  return menu;
}

void addSeparator(QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(QLatin1String(name)); }

// Engraved captions lie over gaps of the toolbars, the design's placeholders or gaps of their
// own, at the height where the text of the lists and buttons beside them sits.
constexpr int kGapHeight = 22;

QWidget* addGap(QToolBar* bar, int width) {
  auto* gap = new QWidget(bar);
  gap->setFixedSize(width, kGapHeight);
  bar->addWidget(gap);
  return gap;
}

void placeOnGap(LabelEx* label, int left) {
  const QFontMetrics fm(label->Label1()->font());
  label->move(left, (kGapHeight - fm.height() + 1) / 2);
}

// One line high and as wide as its caption, so that no caption (nor a translation) is cut.
void fitToCaption(LabelEx* label) {
  const QFontMetrics fm(label->Label1()->font());
  label->setFixedSize(fm.horizontalAdvance(label->Caption()) + 6, fm.height() + 2);
}

// The width a placeholder of the style toolbar was designed with; it never gets narrower.
constexpr char kDesignWidth[] = "designWidth";

// A caption over a placeholder of the style toolbar: the placeholder widens (never below its
// design width) until the caption fits whole, as a translation may be longer than the design
// text. The caption then fills it, or, when `keepWidth`, keeps its own width and starts one
// pixel in.
void placeOnCaptionGap(LabelEx* label, bool keepWidth) {
  QWidget* gap = label->parentWidget();
  fitToCaption(label);
  const int inset = keepWidth ? 1 : 0;
  gap->setFixedWidth(std::max(gap->property(kDesignWidth).toInt(), label->width() + inset));
  if (!keepWidth) label->setFixedWidth(gap->width());
  placeOnGap(label, inset);
}

// An engraved caption as the window's design saved it: caption, alignment (0 left, 1 right)
// and weight.
LabelEx* engravedLabel(const char* name, const QString& caption, std::int32_t alignment, bool bold,
                       QWidget* parent) {
  auto* label = new LabelEx(parent);
  label->setObjectName(QLatin1String(name));
  PropertyBag design;
  design.WriteProperty(QStringLiteral("Caption"), caption);
  design.WriteProperty(QStringLiteral("Alignment"), alignment, 0);
  design.WriteProperty(QStringLiteral("FontBold"), bold, false);
  label->ReadProperties(design);
  fitToCaption(label);
  return label;
}

// The menu's shortcuts reach their commands wherever the focus is in the main window, as menu
// shortcuts do on the platform the program comes from: a control that would take one of those
// keys as its own (Ctrl+A selects all in a text box) leaves it to the menu. Dialogs keep their
// keys.
class MenuShortcutsFirst : public QObject {
 public:
  MenuShortcutsFirst(QWidget* window, std::vector<QAction*> items)
      : QObject(window), window_(window), items_(std::move(items)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ShortcutOverride) return false;
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_) return false;
    const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
    for (const QAction* item : items_) {
      if (item->isEnabled() && item->shortcut() == pressed) {
        // Not accepted: the control does not keep the key, and the shortcut runs.
        event->ignore();
        return true;
      }
    }
    return false;
  }

 private:
  QWidget* window_;
  std::vector<QAction*> items_;
};

// A menu item's click runs `command` through the window's rule of one command at a time.
template <class Command>
void connectMenuItem(Form1& window, QAction* item, Command command) {
  QObject::connect(item, &QAction::triggered, &window, [&window, item, command] {
    if (item->isCheckable()) item->setChecked(!item->isChecked());
    window.runCommand(command);
  });
}

}  // namespace

Form1::Form1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(baseCaption());
  setWindowIcon(programIcon());
  // The window's design font for all its controls, the engraved captions' font.
  setFont(designFont());
  // Subtitle files dropped from a file manager are opened.
  setAcceptDrops(true);
  Form_Initialize();
  buildMenus();
  buildToolbars();
  buildClientArea();
  // Menus pop up as windows of their own, which take no font from the window.
  for (QMenu* menu : findChildren<QMenu*>()) menu->setFont(font());
  menuShortcuts_ = new MenuShortcutsFirst(this, {mnuOpenAvi, mnuOpenSrt, mnuPreview, mnuMakeDivX});
  qApp->installEventFilter(menuShortcuts_);
}

Form1::~Form1() {
  qApp->removeEventFilter(menuShortcuts_);
  // The controls outlive this part of the window (Qt deletes them afterwards): nothing they
  // signal while they go may reach handlers whose state is gone.
  for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
  // The subtitle bitmap lives as long as the main window.
  SubDib.Destroy();
}

void Form1::Form_Initialize() {
  // The English file first; the saved language replaces it while the settings load.
  loadStartupLanguage();
}

void Form1::buildMenus() {
  QMenuBar* bar = menuBar();
  mnuFile = bar->addMenu(tr("File"));
  mnuFile->setObjectName(QStringLiteral("mnuFile"));
  mnuOpenAvi = addItem(mnuFile, "mnuOpenAvi", "Open avi...", QKeySequence(Qt::CTRL | Qt::Key_A));
  mnuOpenSrt = addItem(mnuFile, "mnuOpenSrt", "Open srt/idx...", QKeySequence(Qt::CTRL | Qt::Key_S));
  mnuCloseThisSrt = addItem(mnuFile, "mnuCloseThisSrt", "Close active srt/idx file");
  // Its command was never settled; the item stays hidden and does nothing.
  mnuCloseThisSrt->setVisible(false);
  mnuCloseSrt = addItem(mnuFile, "mnuCloseSrt", "Close all srt/idx files");
  addSeparator(mnuFile, "mnuSep2");
  mnuOptions = addItem(mnuFile, "mnuOptions", "Options...");
  addSeparator(mnuFile, "mnuSep3");
  mnuBatchConvert = addItem(mnuFile, "mnuBatchConvert", "Batch convert...");
  addSeparator(mnuFile, "mnuSep156");
  mnuExit = addItem(mnuFile, "mnuExit", "Exit");

  mnuSubtitles = bar->addMenu("Subtitles");
  mnuSubtitles->setObjectName(QStringLiteral("mnuSubtitles"));
  mnuFitFont = addItem(mnuSubtitles, "mnuFitFont", "Fit font size");
  mnuFitFont->setCheckable(true);
  addSeparator(mnuSubtitles, "mnuSep4");
  mnuFont = addItem(mnuSubtitles, "mnuFont", "Font...");
  mnuForeColor = addItem(mnuSubtitles, "mnuForeColor", "Fore color...");
  mnuOutlineColor = addItem(mnuSubtitles, "mnuOutlineColor", "Outline color...");
  mnuOutlineWidth = addMenu(mnuSubtitles, "mnuOutlineWidth", "Outline width");
  for (int i = 0; i < 5; ++i) {
    QAction* item = addItem(mnuOutlineWidth, "mnuOutlineWidthValue", QString::number(i));
    item->setCheckable(true);
    setControlIndex(item, i);
    mnuOutlineWidthValue.push_back(item);
  }
  mnuShadowColor = addItem(mnuSubtitles, "mnuShadowColor", "Shadow color...");
  addSeparator(mnuSubtitles, "mnuSep12");
  mnuPreview = addItem(mnuSubtitles, "mnuPreview", "Preview", QKeySequence(Qt::Key_F8));
  mnuPreview->setCheckable(true);
  addSeparator(mnuSubtitles, "mnuSep17");
  mnuMakeDivX = addItem(mnuSubtitles, "mnuMakeDivX", "Create DivX", QKeySequence(Qt::CTRL | Qt::Key_D));
  addSeparator(mnuSubtitles, "mnuSep39");
  mnuBatchCommands = addMenu(mnuSubtitles, "mnuBatchCommands", "Batch commands");
  QAction* noBatch = addItem(mnuBatchCommands, "mnuBatch", "None batch file");
  setControlIndex(noBatch, 0);
  mnuBatch.push_back(noBatch);

  mnuHelp = bar->addMenu("Help");
  mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
  mnuLanguages = addMenu(mnuHelp, "mnuLanguages", "Languages");
  mnuCreateLang = addItem(mnuLanguages, "mnuCreateLang", "Create new Language...");
  addSeparator(mnuLanguages, "mnuSep59");
  QAction* langDefault = addItem(mnuLanguages, "mnuLangDef", "Default");
  langDefault->setCheckable(true);
  setControlIndex(langDefault, 0);
  mnuLangDef.push_back(langDefault);
  mnuWelcome = addItem(mnuHelp, "mnuWelcome", "Welcome dialog...");
  addSeparator(mnuHelp, "mnuSep73");
  mnuAbout = addItem(mnuHelp, "mnuAbout", "About...");

  // The holder of the line lists' popup menu; start-up takes it off the menu bar.
  mnuHidden = bar->addMenu("Hidden");
  mnuHidden->setObjectName(QStringLiteral("mnuHidden"));
  mnuForList = addMenu(mnuHidden, "mnuForList", "for list");
  mnuforSelectedSubs = addItem(mnuForList, "mnuforSelectedSubs", "Menu for selected subtitles");
  mnuforSelectedSubs->setEnabled(false);
  addSeparator(mnuForList, "mnuforSelectedSubsSep");
  mnuLeftAl = addItem(mnuForList, "mnuLeftAl", "Left alignment");
  mnuCenterAl = addItem(mnuForList, "mnuCenterAl", "Center alignment");
  mnuRightAl = addItem(mnuForList, "mnuRightAl", "Right alignment");
  addSeparator(mnuForList, "mnuSep29");
  mnuSetPosAlign = addItem(mnuForList, "mnuSetPosAlign", "Set pos and alignment...");
  mnuSelectSub = addItem(mnuForList, "mnuSelectSub", "Select subtitles...");

  connectCommand(mnuExit, &Form1::mnuExit_Click);
  connectCommand(mnuOpenSrt, &Form1::mnuOpenSrt_Click);
  connectCommand(mnuOpenAvi, &Form1::mnuOpenAvi_Click);
  connectCommand(mnuCloseSrt, &Form1::mnuCloseSrt_Click);
  connectCommand(mnuFitFont, &Form1::mnuFitFont_Click);
  connectCommand(mnuFont, &Form1::mnuFont_Click);
  connectCommand(mnuForeColor, &Form1::mnuForeColor_Click);
  connectCommand(mnuOutlineColor, &Form1::mnuOutlineColor_Click);
  connectCommand(mnuShadowColor, &Form1::mnuShadowColor_Click);
  for (int i = 0; i < static_cast<int>(mnuOutlineWidthValue.size()); ++i) {
    connectCommand(mnuOutlineWidthValue[i], &Form1::mnuOutlineWidthValue_Click, i);
  }
  connectCommand(mnuPreview, &Form1::mnuPreview_Click);
  connectCommand(mnuMakeDivX, &Form1::mnuMakeDivX_Click);
  connectCommand(mnuCreateLang, &Form1::mnuCreateLang_Click);
  connectCommand(mnuWelcome, &Form1::mnuWelcome_Click);
  connectCommand(mnuAbout, &Form1::mnuAbout_Click);
  connectCommand(mnuLeftAl, &Form1::mnuLeftAl_Click);
  connectCommand(mnuCenterAl, &Form1::mnuCenterAl_Click);
  connectCommand(mnuRightAl, &Form1::mnuRightAl_Click);
  connectCommand(mnuSetPosAlign, &Form1::mnuSetPosAlign_Click);
  connectCommand(mnuSelectSub, &Form1::mnuSelectSub_Click);
  connectCommand(mnuBatchConvert, &Form1::mnuBatchConvert_Click);
  connectCommand(mnuOptions, &Form1::mnuOptions_Click);
}

void Form1::connectCommand(QAction* item, void (Form1::*handler)()) {
  connectMenuItem(*this, item, [this, handler] { (this->*handler)(); });
}

void Form1::connectCommand(QAction* item, void (Form1::*handler)(int), int Index) {
  connectMenuItem(*this, item, [this, handler, Index] { (this->*handler)(Index); });
}

void Form1::undoRefusedClick(QAction* button) {
  if (!button->isCheckable()) return;
  if (button->actionGroup() == outlineButtons) {
    // One button of the group is always down: the one of the tab's outline width.
    const QString key = QStringLiteral("out%1").arg(Subtitles.OutlineWidth(Subtitles.CurIdx));
    if (QAction* out = toolbarButton(Toolbar1, key)) out->setChecked(true);
  } else {
    button->setChecked(!button->isChecked());
  }
}

void Form1::buildToolbars() {
  setIconSize(QSize(16, 16));
  Toolbar2 = new FlatToolBar(QStringLiteral("Toolbar2"), true, this);
  addToolBar(Toolbar2);
  Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
  struct Button {
    const char* key;
    const char* tooltip;
    bool check;
  };
  const Button mainButtons[] = {
      {"OpenAvi", "Open avi", false},
      {"AviInfo", "Show avi info (streams)", true},
      {"OpenSrt", "Open srt/idx", false},
      {"OnlyOut", "Show only subtitles that are outside safe viewing area", true},
      {"FitFont", "Fit font size for \"big\" subtitles when create DivX", true},
      {"CreateDivX", "Create DivX", false},
      {"Options", "Options", false},
  };
  for (const Button& b : mainButtons) {
    QAction* action = Toolbar2->addAction(QString());
    action->setProperty("key", QLatin1String(b.key));
    action->setToolTip(QLatin1String(b.tooltip));
    action->setCheckable(b.check);
  }
  connect(Toolbar2, &QToolBar::actionTriggered, this, [this](QAction* button) {
    if (!runCommand([this, button] { Toolbar2_ButtonClick(button); })) undoRefusedClick(button);
  });

  // The stream's language and type, and the video standard, sit beside the commands.
  Toolbar2->addSeparator();
  LabelEx1 = engravedLabel("LabelEx1", "Lang:", 1, true, addGap(Toolbar2, 0));
  Combo2 = new QComboBox(Toolbar2);
  Combo2->setObjectName(QStringLiteral("Combo2"));
  Combo2->setMaxVisibleItems(20);
  Combo2->setFixedWidth(150);
  Toolbar2->addWidget(Combo2);
  LabelEx6 = engravedLabel("LabelEx6", "Type:", 1, true, addGap(Toolbar2, 0));
  cmbType = new QComboBox(Toolbar2);
  cmbType->setObjectName(QStringLiteral("cmbType"));
  cmbType->setFixedWidth(140);
  Toolbar2->addWidget(cmbType);
  Combo3 = new QComboBox(Toolbar2);
  Combo3->setObjectName(QStringLiteral("Combo3"));
  Combo3->setToolTip("Video system");
  connect(Combo3, &QComboBox::activated, this, [this] { Combo3_Click(); });
  Toolbar2->addWidget(Combo3);

  addToolBarBreak();
  Toolbar1 = new FlatToolBar(QStringLiteral("Toolbar1"), true, this);
  addToolBar(Toolbar1);
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  // A placeholder is a gap of a fixed width over which an engraved caption is laid.
  auto placeholder = [this](const char* key, int width) {
    QWidget* gap = addGap(Toolbar1, width);
    gap->setProperty(kDesignWidth, width);
    Toolbar1->actions().last()->setProperty("key", QLatin1String(key));
    return gap;
  };
  auto button = [this](const char* key) {
    QAction* action = Toolbar1->addAction(QString());
    action->setProperty("key", QLatin1String(key));
    return action;
  };
  QWidget* plFontFont = placeholder("plFontFont", 30);
  QWidget* plFont = placeholder("plFont", 120);
  button("font");
  QWidget* plColor = placeholder("plColor", 70);
  button("color");
  QWidget* plOutColor = placeholder("plOutColor", 75);
  button("outcolor");
  QWidget* plOutWidth = placeholder("plOutWidth", 75);
  outlineButtons = new QActionGroup(this);
  outlineButtons->setExclusive(true);
  for (int i = 0; i < 5; ++i) {
    QAction* out = button(qPrintable(QStringLiteral("out%1").arg(i)));
    out->setCheckable(true);
    out->setToolTip(QStringLiteral("Outline width %1").arg(i));
    outlineButtons->addAction(out);
  }
  QWidget* plShadowColor = placeholder("plShadowColor", 95);
  button("shadowcolor");
  // Right-aligned over its gap, so it ends at the shadow colour's button.
  LabelEx4 = engravedLabel("LabelEx4", "Shadow color:", 1, false, plShadowColor);
  placeOnCaptionGap(LabelEx4, false);
  LabelEx5 = engravedLabel("LabelEx5", "Bevel:", 1, false, addGap(Toolbar1, 0));
  txtShadowBevel = new QLineEdit(Toolbar1);
  txtShadowBevel->setObjectName(QStringLiteral("txtShadowBevel"));
  txtShadowBevel->setToolTip("Use positive or negative values");
  txtShadowBevel->setFixedWidth(34);
  Toolbar1->addWidget(txtShadowBevel);
  connect(Toolbar1, &QToolBar::actionTriggered, this, [this](QAction* button) {
    if (!runCommand([this, button] { Toolbar1_ButtonClick(button); })) undoRefusedClick(button);
  });

  // The five captions sit over their placeholders, in the order they are placed at start-up.
  Text6 = engravedLabel("Text6", "Font:", 0, true, plFontFont);
  Text2 = engravedLabel("Text2", "Fore color:", 1, false, plColor);
  Text3 = engravedLabel("Text3", "font name ", 1, false, plFont);
  Text4 = engravedLabel("Text4", "Outline color:", 1, false, plOutColor);
  Text5 = engravedLabel("Text5", "Outline width:", 1, false, plOutWidth);

  // The tab's place and alignment.
  addToolBarBreak();
  positionBar = new FlatToolBar(QStringLiteral("Position"), false, this);
  addToolBar(positionBar);
  positionBar->setObjectName(QStringLiteral("positionBar"));
  LabelEx2 = engravedLabel("LabelEx2", "Vertical pos", 1, false, addGap(positionBar, 0));
  Slider1 = new QSlider(Qt::Horizontal, positionBar);
  Slider1->setObjectName(QStringLiteral("Slider1"));
  Slider1->setRange(0, 500);
  Slider1->setFixedWidth(100);
  positionBar->addWidget(Slider1);
  Label5 = new QLabel(positionBar);
  Label5->setObjectName(QStringLiteral("Label5"));
  Label5->setTextFormat(Qt::PlainText);
  Label5->setMinimumWidth(28);
  positionBar->addWidget(Label5);
  positionBar->addSeparator();
  LabelEx3 = engravedLabel("LabelEx3", "Inside alignment", 0, false, addGap(positionBar, 0));
  optLeft = new QRadioButton("Left", positionBar);
  optLeft->setObjectName(QStringLiteral("optLeft"));
  optCenter = new QRadioButton("Center", positionBar);
  optCenter->setObjectName(QStringLiteral("optCenter"));
  optRight = new QRadioButton("Right", positionBar);
  optRight->setObjectName(QStringLiteral("optRight"));
  for (QRadioButton* b : {optLeft, optCenter, optRight}) positionBar->addWidget(b);
  positionBar->addSeparator();
  LabelEx7 = engravedLabel("LabelEx7", "Horizontall pos", 1, false, addGap(positionBar, 0));
  Slider2 = new QSlider(Qt::Horizontal, positionBar);
  Slider2->setObjectName(QStringLiteral("Slider2"));
  Slider2->setRange(-200, 200);
  Slider2->setFixedWidth(100);
  positionBar->addWidget(Slider2);
  Label6 = new QLabel(positionBar);
  Label6->setObjectName(QStringLiteral("Label6"));
  Label6->setTextFormat(Qt::PlainText);
  Label6->setMinimumWidth(28);
  positionBar->addWidget(Label6);
  chkRightToLeft = new QCheckBox("Right to left", Toolbar2);
  chkRightToLeft->setObjectName(QStringLiteral("chkRightToLeft"));
  chkRightToLeft->setToolTip("Use it for right to left languages");
  Toolbar2->addSeparator();
  Toolbar2->addWidget(chkRightToLeft);

  connect(Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
  connect(cmbType, &QComboBox::activated, this, [this] { cmbType_Click(); });
  connect(txtShadowBevel, &QLineEdit::textChanged, this, [this] { txtShadowBevel_Change(); });
  connect(optLeft, &QRadioButton::clicked, this, [this] { optLeft_Click(); });
  connect(optCenter, &QRadioButton::clicked, this, [this] { optCenter_Click(); });
  connect(optRight, &QRadioButton::clicked, this, [this] { optRight_Click(); });
  connect(chkRightToLeft, &QCheckBox::clicked, this, [this] { chkRightToLeft_Click(); });
  // A slider tells its new value when it is let go; while it is dragged it only shows it.
  for (QSlider* slider : {Slider1, Slider2}) slider->setTracking(false);
  connect(Slider1, &QSlider::valueChanged, this, [this] { Slider1_Change(); });
  connect(Slider2, &QSlider::valueChanged, this, [this] { Slider2_Change(); });
  connectPreview();
}

void Form1::buildClientArea() {
  client_ = new Form1Client(geom_, this);
  setCentralWidget(client_);

  TabStrip1 = new QTabBar(client_);
  TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
  TabStrip1->setExpanding(false);
  TabStrip1->setDrawBase(false);
  TabStrip1->addTab(tabCaption(0));
  TabStrip1->addTab(kNewTabCaption);
  connect(TabStrip1, &QTabBar::currentChanged, this, [this] { TabStrip1_Click(); });

  Frame1 = new QFrame(client_);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Combo1 = new QComboBox(Frame1);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { Combo1_Click(); });

  createTabControls(0);

  lblDiax = new SplitterBar(*this, client_);
  lblDiax->setObjectName(QStringLiteral("lblDiax"));
  picPreview = new PreviewPicture(client_);
  picPreview->setObjectName(QStringLiteral("picPreview"));
  Picture1 = new RenderStrip(client_);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Text1 = new QLineEdit(client_);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setReadOnly(true);
  Text1->hide();

  auto pane = [this](const char* name) {
    auto* label = new QLabel(client_);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAutoFillBackground(true);
    label->setIndent(4);
    return label;
  };
  lblStatus = pane("lblStatus");
  lblStatus2 = pane("lblStatus2");
  lblStatus3 = pane("lblStatus3");
  lblStatus4 = pane("lblStatus4");

  // Hidden labels whose captions are texts the window composes (translated with it).
  auto store = [this](const char* name, const QString& caption) {
    auto* label = new QLabel(caption, client_);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->hide();
    return label;
  };
  lblUpdate = store("lblUpdate", QString());
  lblSubOut = store("lblSubOut", " subtitle(s) outside safe viewing area");
  lblSubSelected = store("lblSubSelected", " subtitle(s) selected");
  lblBatch = store("lblBatch", "Batch commands executed in file ");
  lblOwnPos = store("lblOwnPos", "Selected subtitle has own position");
  lblOwnAlign = store("lblOwnAlign", "Selected subtitle has own alignment");
  lblCreateBitmaps = store("lblCreateBitmaps", "Creating Bitmaps... ");

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setSingleShot(true);
  Timer1->setInterval(4000);
  connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);

  // The stream panel lies over the tabs and the lists in a frame of its own, in front of
  // everything the window holds, so it belongs to the window itself rather than to the client
  // area; it is shown while "AviInfo" is down.
  Info1 = new Info(this);
  Info1->setObjectName(QStringLiteral("Info1"));
  Info1->resize(kStreamPanelSize);
  Info1->hide();
  streamPanelFrame_ = new PanelFrame(Info1);
  connect(Info1, &Info::LostFocus, this, &Form1::Info1_LostFocus);

  // Design geometry (twips); the layout takes it from here.
  geom_.tabStrip = {2, kTabStripTop, 9000, 3000};
  geom_.splitter = {0, kMiddlePosDefault, 9000, kSplitterHeight};
  geom_.frame1 = {0, kTabStripTop, 0, 1500};
  geom_.picture1 = {0, 0, 720 * kTwipsPerPixel, 76 * kTwipsPerPixel};
  geom_.preview = {0, 0, 9000, 1500};
  geom_.text1 = {60, 0, 6000, 300};
  for (TwipBox& s : geom_.status) s = {0, 0, 2000, kStatusHeight};
  const TwipBox client = tabStripClientArea(geom_.tabStrip, layoutEnvironment());
  geom_.listView1 = {client.left - 1, client.top, client.width, client.height};
  geom_.listView2 = geom_.listView1;
}

void Form1::createTabControls(int index) {
  auto colorLabel = [this, index](const char* name, std::vector<QLabel*>& array) {
    auto* label = new QLabel(Frame1);
    label->setObjectName(QLatin1String(name));
    label->setAutoFillBackground(true);
    label->setTextFormat(Qt::PlainText);
    setControlIndex(label, index);
    if (static_cast<int>(array.size()) <= index) array.resize(index + 1, nullptr);
    array[index] = label;
  };
  colorLabel("lblColor1", lblColor1);
  colorLabel("lblColorOutline", lblColorOutline);
  colorLabel("lblShadowColor", lblShadowColor);
  colorLabel("lblFont", lblFont);

  auto list = [this, index](const char* name, std::vector<QTreeWidget*>& array) {
    auto* view = new QTreeWidget(client_);
    view->setObjectName(QLatin1String(name));
    setControlIndex(view, index);
    view->setRootIsDecorated(false);
    view->setUniformRowHeights(true);
    view->setAlternatingRowColors(true);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setHeaderLabels({"A/A", "Show", "Hide", "Text"});
    view->setColumnWidth(0, 56);
    view->setColumnWidth(1, 92);
    view->setColumnWidth(2, 92);
    view->header()->setStretchLastSection(true);
    if (index > 0) {
      // A new tab's lists take element 0's size and font and start hidden.
      view->setFont(array[0]->font());
      view->setGeometry(array[0]->geometry());
      view->hide();
    }
    if (static_cast<int>(array.size()) <= index) array.resize(index + 1, nullptr);
    array[index] = view;
    return view;
  };
  connectLineList(list("ListView1", ListView1), true);
  QTreeWidget* outside = list("ListView2", ListView2);
  outside->hide();
  connectLineList(outside, false);
}

void Form1::destroyTabControls(int index) {
  for (auto* array : {&lblColor1, &lblColorOutline, &lblShadowColor, &lblFont}) delete (*array)[index];
  // A list going away tells the window nothing more (its selection empties as it goes).
  for (QTreeWidget* list : {ListView1[index], ListView2[index]}) {
    list->disconnect(this);
    list->viewport()->removeEventFilter(this);
    delete list;
  }
}

void Form1::setFullRowSelect(QTreeWidget* list) {
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setAllColumnsShowFocus(true);
}

void Form1::fitEngravedCaptions() {
  for (LabelEx* label : {LabelEx1, LabelEx6, LabelEx5, LabelEx2, LabelEx3, LabelEx7}) {
    fitToCaption(label);
    label->parentWidget()->setFixedSize(label->width(), kGapHeight);
    placeOnGap(label, 0);
  }
}

void Form1::placeStyleCaptions() {
  // Each fills its placeholder but "Font:", which keeps its width and starts two twips in.
  for (LabelEx* label : {Text6, Text2, Text4, Text5, LabelEx4}) placeOnCaptionGap(label, label == Text6);
  placeFontDescription();
}

void Form1::placeFontDescription() {
  // A long font name with its size and style ("DejaVu Serif (28), B") widens its placeholder
  // as a longer caption does.
  placeOnCaptionGap(Text3, false);
}

QAction* Form1::toolbarButton(QToolBar* toolbar, const QString& key) const {
  for (QAction* action : toolbar->actions()) {
    if (action->property("key").toString() == key) return action;
  }
  return nullptr;
}

void Form1::closeEvent(QCloseEvent* event) {
  if (!unloaded_) Form_Unload();
  event->accept();
}

void Form1::mnuExit_Click() { close(); }

void Form1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (!loading_) Form_Resize();
}

}  // namespace kestrava
