#pragma once

#include <QMainWindow>
#include <QStringList>
#include <optional>
#include <vector>

#include "common/ColorRoutines.h"
#include "mainwindow/CommandLine.h"
#include "mainwindow/MainLayout.h"
#include "documents/BatchCommands.h"
#include "documents/SubtitleDocuments.h"
#include "render/RenderSurface.h"
#include "render/SubtitleRenderHost.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSlider;
class QTabBar;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QDragEnterEvent;
class QDropEvent;

namespace kestrava {

class Info;
class LabelEx;
class PreviewPicture;
class RenderStrip;
class SplitterBar;
class Form1Client;
class PanelFrame;
struct RoadSnapshot;
struct QuietRoadRun;

// The main window: the program's only entry. Creating it loads the first language document;
// Form_Load is the whole start-up; closing it (or "Exit") saves its settings.
//
// Controls carry the names the language files and the other windows know them by, as their
// member names and objectNames. The per-tab controls are control arrays: element t belongs
// to subtitle tab t and shows that tab of the record `Subtitles` (SubtitleDocuments.h), which
// holds every tab's file, rows and style. To the renderer it is the host that answers with the
// record's fonts and colours and shows the render surface.
class Form1 : public QMainWindow, public SubtitleRenderHost {
  Q_OBJECT

 public:
  explicit Form1(QWidget* parent = nullptr);
  ~Form1() override;

  // The start-up, in its fixed order, ending with the command line. Returns false when the
  // window has already unloaded (an unattended conversion ran), so the program ends.
  bool Form_Load(const QStringList& arguments, const QString& currentDir);
  bool isUnloaded() const { return unloaded_; }
  // The program's exit code after an unattended conversion: 0 when this run made the ".divx",
  // 1 otherwise, so a script or a file manager can tell success from failure.
  int autoExitCode() const { return autoMadeDivX_ ? 0 : 1; }

  // Settings of the main window and the tabs' styles.
  void LoadValues();
  void LoadValuesForIndex(int Index);
  void SaveValues();

  // Language.
  bool LoadNewLang(const QString& LangName);
  void mnuLangDef_Click(int Index);
  void ApplyLanguage();

  // Subtitle tabs.
  void TabStrip1_Click();
  void UnloadAllSrts();
  void mnuCloseSrt_Click();
  void LoadCorrectValues(std::optional<int> Index = std::nullopt);
  void EnableButtons(bool Enable);
  void ShowEditOnly(bool OnlyOut);
  void AddLanguages();
  void LoadTypes();
  void CreateColorButtons(OleColor Fore, OleColor Outline, OleColor Shadow);
  // Redraws the selected line of the active tab: the row selected in its visible list.
  void RefreshSelectedLine();

  // Subtitle documents. LoadFileToList makes FileName the active tab's file and fills the tab
  // (a SubRip file's rows, or an ".idx" file's placeholder row); false when the name is blank,
  // names no file, or the file is not taken (then the tab is left empty and, unless Silent,
  // the user is told why: the line that is no time line, NUL bytes, no time line at all, a
  // file cut short inside a cue, or that the file cannot be read or is too large).
  bool LoadFileToList(const QString& FileName, bool Silent);
  void mnuOpenSrt_Click();
  // Files dropped from a file manager: the first one is opened, an ".avi" (in any case) as the
  // film, anything else as a subtitle file.
  void Form_OLEDragDrop(const QStringList& files);
  // The safe-area check of the active tab; the number of its lines outside.
  std::int32_t ReCheckSrt();
  // Opens an AVI (empty FileName: asks for one and leaves the choice in FileName): reads its
  // header, sets the video standard, lists its streams in the stream panel and loads its
  // matching subtitle files as the options say. True when the file was read and every step
  // ran; only then is it the loaded AVI (AviFile). A file that cannot be read, or a path the
  // program would split wrongly, leaves no film loaded.
  bool OpenAnAviFile(QString& FileName, bool NoSubs, bool Silent);
  void mnuOpenAvi_Click();
  // "Create DivX": the road as a job from a snapshot of the tabs, the stream panel and the
  // options; true when this run wrote the output. Quiet: batch conversion.
  bool MakeFinalDivX(bool& Quiet);
  void mnuMakeDivX_Click();
  // What the road starts from, taken from the tab record, the stream panel and the options.
  RoadSnapshot roadSnapshot();
  // Batch command scripts. RunBatch runs the script at FileName on the active tab's all-lines
  // list, then says so in the status line, shows the selected count and redraws the selected
  // line; a script that cannot be read (a folder, a FIFO, no permission) is reported with its
  // name and runs nothing.
  void RunBatch(const QString& FileName);
  // Batch conversion ("Batch convert..."): the films listed in frmBatch, each opened and made
  // into a DivX quietly, and one message with the results. MakeQuietDivX is the road in its
  // quiet form for one film, which shows no message box but its questions and dialogs.
  void mnuBatchConvert_Click();
  QuietRoadRun MakeQuietDivX();
  // A script's Select: each row of the active tab's all-lines list ends up selected exactly
  // when it matches. It shows nothing.
  void RunSelectCommand(const SelectCriteria& Criteria);
  // A script's PosAlignment: every selected row of that list takes the command's position and
  // letter into its tag. It does not redraw.
  void RunPosAlCommand(const PosAlignmentCommand& Command);
  // A batch menu entry: its script in the program folder, or "File not found" when it is gone.
  void mnuBatch_Click(int Index);
  // Whether a script's path names something to run or to report: anything there but a hidden
  // file. A folder or a FIFO goes to RunBatch, which reports it by name and never opens it.
  static bool namesScript(const QString& path);
  // The line menu's "Select subtitles..." (then the selected count) and "Set pos and
  // alignment..." (then the selected line redrawn); both dialogs act on the list at once.
  void mnuSelectSub_Click();
  void mnuSetPosAlign_Click();
  // The main window a dialog belongs to: `widget` itself or the nearest of its parents that is
  // one; none for a dialog opened without it.
  static Form1* mainWindowOf(QWidget* widget);

  // Line lists (Index is the tab).
  void ListView1_Click(int Index);
  void ListView2_Click(int Index);
  void ListView1_ItemClick(int Index, QTreeWidgetItem* Item);
  void ListView2_ItemClick(int Index, QTreeWidgetItem* Item);
  void ListView1_MouseMove(int Index, const QPoint& at);
  void ListView2_MouseMove(int Index, const QPoint& at);
  void ListView1_MouseUp(int Index, Qt::MouseButton Button, const QPoint& at);
  void mnuLeftAl_Click();
  void mnuCenterAl_Click();
  void mnuRightAl_Click();
  void SetAlignForSelectedSubs(std::int32_t Align);
  static std::int32_t StrCount(const QString& Text, const QString& Find);

  // Font and colour dialogs of the active tab.
  void lblColor1_Click();
  void lblColorOutline_Click();
  void lblShadowColor_Click();
  void lblFont_Click();
  void mnuFont_Click();
  void mnuForeColor_Click();
  void mnuOutlineColor_Click();
  void mnuShadowColor_Click();

  // The render surface and SubDib for `Lines` text lines in tab `Index`'s style (the active
  // tab when none), with the window laid out again when `Resize` is set.
  void SetDibProp(bool Resize, std::optional<int> Index, int Lines);
  // One entry (0 to 15) of SubDib's palette.
  void SetColorInPalette(OleColor color, std::int16_t index);
  // Scales the composite into the visible preview; until a video frame's size is known it
  // only places the preview under the splitter bar.
  void RepaintPicture();
  // The video standard: "NTSC" (480 lines) or "PAL" (576), then the preview again.
  void Combo3_Click();

  // SubtitleRenderHost: the tabs' styles as the tab record holds them (Subtitles).
  int activeTab() const override;
  FontDescription tabFont(int tab) const override;
  OleColor tabForeColor(int tab) const override;
  OleColor tabOutlineColor(int tab) const override;
  OleColor tabShadowColor(int tab) const override;
  void placeRenderSurface(std::int32_t height) override;
  // Number of subtitle tabs open.
  int tabCount() const;
  // Selects strip tab `position` (0-based) as the user would, running TabStrip1_Click.
  void selectStripTab(int position);

  // Status line.
  void postStatus(const QString& text);
  void lblUpdate_Change();
  void Timer1_Timer();
  void lblStatus2_Change();
  void Info1_LostFocus();
  void EnableEditMenu(bool) {}
  void EnableSaveEdit(bool, bool) {}

  // Layout and splitter.
  void Form_Resize() override;
  void lblDiax_MouseDown(Qt::MouseButtons Button, double Y);
  void lblDiax_MouseMove(Qt::MouseButtons Button, double Y);
  void lblDiax_MouseUp(Qt::MouseButton Button, double Y);
  const MainGeometry& geometryTwips() const { return geom_; }
  double splitterTop() const { return geom_.splitter.top; }
  void setSplitterTop(double twips);
  LayoutEnvironment layoutEnvironment() const;

  // Style controls: each stores into the active tab.
  void Combo1_Click();
  void Combo2_Click();
  void cmbType_Click();
  void txtShadowBevel_Change();
  void optLeft_Click();
  void optCenter_Click();
  void optRight_Click();
  void chkRightToLeft_Click();
  // The tab's position sliders: dragging shows the value, a new value stores it and moves the
  // selected line in the preview, unless the line has its own position (a beep and a notice).
  void Slider1_Scroll();
  void Slider2_Scroll();
  void Slider1_Change();
  void Slider2_Change();
  // The right button puts the horizontal offset back to 0.
  void Slider2_MouseDown(Qt::MouseButton Button);
  // After an alignment button: a line with its own alignment beeps and says so.
  void CheckForOwnAlignment();
  void mnuFitFont_Click();
  // The preview switch: on grabs the video's frame under the preview, off leaves a plain area.
  void mnuPreview_Click();
  void mnuOutlineWidthValue_Click(int Index);

  // Commands.
  void Toolbar2_ButtonClick(QAction* Button);
  void Toolbar1_ButtonClick(QAction* Button);
  void mnuAbout_Click();
  void mnuWelcome_Click();
  void mnuCreateLang_Click();
  void mnuExit_Click();

  // The options dialog, modal to the main window (Form1Options.cpp). It reaches the window
  // through an OptionsHost, which also shows the Batch page's two command dialogs.
  void mnuOptions_Click();
  class OptionsHost;

  // A toolbar button by its key.
  QAction* toolbarButton(QToolBar* toolbar, const QString& key) const;

  // --- controls -----------------------------------------------------------------------------
  QMenu* mnuFile = nullptr;
  QAction* mnuOpenAvi = nullptr;
  QAction* mnuOpenSrt = nullptr;
  QAction* mnuCloseThisSrt = nullptr;
  QAction* mnuCloseSrt = nullptr;
  QAction* mnuOptions = nullptr;
  QAction* mnuBatchConvert = nullptr;
  QAction* mnuExit = nullptr;
  QMenu* mnuSubtitles = nullptr;
  QAction* mnuFitFont = nullptr;
  QAction* mnuFont = nullptr;
  QAction* mnuForeColor = nullptr;
  QAction* mnuOutlineColor = nullptr;
  QMenu* mnuOutlineWidth = nullptr;
  std::vector<QAction*> mnuOutlineWidthValue;
  QAction* mnuShadowColor = nullptr;
  QAction* mnuPreview = nullptr;
  QAction* mnuMakeDivX = nullptr;
  QMenu* mnuBatchCommands = nullptr;
  std::vector<QAction*> mnuBatch;
  QMenu* mnuHelp = nullptr;
  QMenu* mnuLanguages = nullptr;
  QAction* mnuCreateLang = nullptr;
  std::vector<QAction*> mnuLangDef;
  QAction* mnuWelcome = nullptr;
  QAction* mnuAbout = nullptr;
  QMenu* mnuHidden = nullptr;
  QMenu* mnuForList = nullptr;
  QAction* mnuforSelectedSubs = nullptr;
  QAction* mnuLeftAl = nullptr;
  QAction* mnuCenterAl = nullptr;
  QAction* mnuRightAl = nullptr;
  QAction* mnuSetPosAlign = nullptr;
  QAction* mnuSelectSub = nullptr;

  QToolBar* Toolbar2 = nullptr;  // main toolbar
  QToolBar* Toolbar1 = nullptr;  // style toolbar
  QToolBar* positionBar = nullptr;
  QActionGroup* outlineButtons = nullptr;

  LabelEx* Text2 = nullptr;  // "Fore color:"
  LabelEx* Text3 = nullptr;  // the font description
  LabelEx* Text4 = nullptr;  // "Outline color:"
  LabelEx* Text5 = nullptr;  // "Outline width:"
  LabelEx* Text6 = nullptr;  // "Font:"
  LabelEx* LabelEx1 = nullptr;  // language list
  LabelEx* LabelEx2 = nullptr;  // vertical position
  LabelEx* LabelEx3 = nullptr;  // inside alignment
  LabelEx* LabelEx4 = nullptr;  // "Shadow color:"
  LabelEx* LabelEx5 = nullptr;  // "Bevel:"
  LabelEx* LabelEx6 = nullptr;  // type list
  LabelEx* LabelEx7 = nullptr;  // horizontal position
  QLineEdit* txtShadowBevel = nullptr;
  QComboBox* Combo1 = nullptr;   // outline width (inside Frame1)
  QComboBox* Combo2 = nullptr;   // stream language
  QComboBox* cmbType = nullptr;  // subtitle type
  QComboBox* Combo3 = nullptr;   // "NTSC" / "PAL"
  QSlider* Slider1 = nullptr;    // vertical position
  QLabel* Label5 = nullptr;      // its value
  QSlider* Slider2 = nullptr;    // horizontal offset
  QLabel* Label6 = nullptr;      // its value
  QRadioButton* optLeft = nullptr;
  QRadioButton* optCenter = nullptr;
  QRadioButton* optRight = nullptr;
  QCheckBox* chkRightToLeft = nullptr;

  QTabBar* TabStrip1 = nullptr;
  std::vector<QTreeWidget*> ListView1;
  std::vector<QTreeWidget*> ListView2;
  QFrame* Frame1 = nullptr;
  std::vector<QLabel*> lblFont;
  std::vector<QLabel*> lblColor1;
  std::vector<QLabel*> lblColorOutline;
  std::vector<QLabel*> lblShadowColor;
  SplitterBar* lblDiax = nullptr;
  PreviewPicture* picPreview = nullptr;
  RenderSurface Picture2;  // the composite surface: the frame with the line over it, not shown
  RenderStrip* Picture1 = nullptr;  // the render surface
  QLineEdit* Text1 = nullptr;
  QLabel* lblStatus = nullptr;
  QLabel* lblStatus2 = nullptr;
  QLabel* lblStatus3 = nullptr;
  QLabel* lblStatus4 = nullptr;
  QLabel* lblUpdate = nullptr;
  QLabel* lblSubOut = nullptr;
  QLabel* lblSubSelected = nullptr;
  QLabel* lblBatch = nullptr;
  QLabel* lblOwnPos = nullptr;
  QLabel* lblOwnAlign = nullptr;
  QLabel* lblCreateBitmaps = nullptr;
  QTimer* Timer1 = nullptr;
  Info* Info1 = nullptr;  // the stream panel, over the lists below the "AviInfo" button

  // Set while LoadCorrectValues presses an alignment button.
  bool LoadingValues = false;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Initialize();
  void Form_Unload();
  void buildMenus();
  void buildToolbars();
  void buildClientArea();
  void buildLanguageMenu();
  void buildBatchMenu();
  void createTabControls(int index);
  void destroyTabControls(int index);
  void setFullRowSelect(QTreeWidget* list);
  void placeWidgets();
  // The captions that sit in a toolbar row of their own take the width their text needs.
  void fitEngravedCaptions();
  // The captions of the style toolbar over their placeholders, which widen for a longer text.
  void placeStyleCaptions();
  // The font description over its placeholder, which widens for a longer description.
  void placeFontDescription();
  // The size of a first start: the design size, or larger where the toolbars or the status
  // line need more to show everything they hold.
  QSize firstStartSize();
  void applyGeometryAtLoad();
  void autoStart(const QString& aviPath);
  QTreeWidget* visibleList() const;
  QString selectedCountText(QTreeWidget* list) const;
  QString outsideCountText() const;
  void selectWithMarker(QComboBox* combo, int index);
  // The controls that show a tab's record: its colour labels, its font label, its lists' font
  // and its lists' rows.
  void showTabColors(int tab);
  // The font description on Text3, as its inside tooltip and as the "font" button's tooltip.
  void showFontDescription(const FontDescription& font);
  void showTabFont(int tab);
  void showListFont(int tab);
  void showRows(int tab);
  // The tab's outside list from its record, keeping the rows chosen in it that are still there.
  void showOutsideRows(int tab);
  void pressAlignment(std::int32_t alignment);
  // Steps 2 and 3 of opening a file: into as many free tabs as LoadSubManyTimes asks.
  void openSubtitleFile(const QString& file);
  void connectLineList(QTreeWidget* list, bool allLines);
  void showRowTag(QTreeWidget* list, const std::vector<SubtitleRow>& rows, const QPoint& at, const QString& lead);
  // The preview's own connections: the sliders' dragging and the horizontal slider's right
  // button.
  void connectPreview();
  // The item click of either list: the row rendered, laid over the frame and shown.
  void previewRow(int Index, const SubtitleRow* row, QTreeWidget* list);
  // The row selected in the active tab's visible list, if any.
  const SubtitleRow* selectedRow() const;
  // The selected line laid over the frame again at the sliders' place, as it is drawn now.
  void recompose();
  // The beep and the status notice for a line the tab's change does not move.
  void noticeOwn(const QLabel* caption);
  // After a slider moved: the selected line laid over the frame again, unless it has a place
  // of its own, which the sliders do not move (then the notice).
  void recomposeUnlessOwnPosition();
  void chooseTabColor(int entry, const char* buttonKey);
  // After a film that cannot be opened: no film is loaded, and nothing read of the one before
  // (its frame, its size, the open file of the preview) stays to be shown or muxed.
  void forgetLoadedFilm();

  Form1Client* client_ = nullptr;
  PanelFrame* streamPanelFrame_ = nullptr;  // the stream panel's border
  MainGeometry geom_;
  double diaxStartY_ = 0;  // DiaxStartY
  bool unloaded_ = false;
  bool loading_ = true;
  bool autoMadeDivX_ = false;

  // --- one command at a time ----------------------------------------------------------------
  // The user's commands (menu items, toolbar buttons, their shortcuts, dropped files) run one
  // at a time. A long command lets the window's events run (opening a film, the waits of the
  // DivX road), and a command given meanwhile would start inside it, on half-changed tabs or
  // a film half opened: it is refused without a word. The window still repaints, and the
  // running command's own dialogs still work.
 public:
  bool commandRunning() const { return commandRunning_; }
  // Runs `command` as a command of the user unless one is running; false when it is refused.
  template <class Command>
  bool runCommand(Command&& command) {
    if (commandRunning_) return false;
    commandRunning_ = true;
    struct Ended {
      bool& running;
      ~Ended() { running = false; }
    } ended{commandRunning_};
    command();
    return true;
  }
  // A menu item's command, run through runCommand. The handlers of items with a check mark
  // set the marks themselves, so the mark that the click has turned over is put back first.
  void connectCommand(QAction* item, void (Form1::*handler)());
  void connectCommand(QAction* item, void (Form1::*handler)(int), int Index);

 private:
  // A refused click on a check button of a toolbar leaves the button as it was.
  void undoRefusedClick(QAction* button);

  bool commandRunning_ = false;
  QObject* menuShortcuts_ = nullptr;  // gives the menu's shortcuts precedence over the controls
};

}  // namespace kestrava
