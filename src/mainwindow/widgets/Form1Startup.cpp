#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>

#include "common/PathHelpers.h"
#include "common/widgets/Info.h"
#include "common/widgets/LabelEx.h"
#include "lang/Credits.h"
#include "lang/LangDoc.h"
#include "lang/LanguageFiles.h"
#include "lang/widgets/ApplyLanguage.h"
#include "lang/widgets/frmCreateLang.h"
#include "documents/BatchScript.h"
#include "mainwindow/SubtitleBitmaps.h"
#include "documents/SubtitleTabs.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/Form1Client.h"
#include "mainwindow/widgets/Icons.h"
#include "mainwindow/widgets/ModalDialogs.h"
#include "mainwindow/widgets/frmAbout.h"
#include "mainwindow/widgets/frmWelcome.h"
#include "platform/ProgramFolder.h"
#include "platform/UiService.h"
#include "render/FrameGrab.h"
#include "settings/Options.h"
#include "settings/SettingsFile.h"

namespace kestrava {
namespace {

// A menu caption shows a name from outside as it is: "&" is no access key there.
QString menuText(const QString& name) {
  QString text = name;
  return text.replace(u'&', QStringLiteral("&&"));
}

}  // namespace

bool Form1::Form_Load(const QStringList& arguments, const QString& currentDir) {
  loading_ = true;
  buildLanguageMenu();

  cmbType->view()->setMinimumWidth(200);
  LoadTypes();
  mnuHidden->menuAction()->setVisible(false);
  Combo3->addItems({"NTSC", "PAL"});
  LabelEx2->setCaption("Vertical position");
  LabelEx3->setCaption("Inside alignment");
  fitEngravedCaptions();

  geom_.splitter.left = 0;
  geom_.preview.left = 0;
  geom_.line3.x1 = 0;
  geom_.line4.x1 = 0;

  SetUpStreamPanel(*Info1);
  Subtitles = SubtitleDocuments{};
  SubDib.Create(640, 480, 4);
  {
    // A start palette until the first tab's colours are loaded.
    std::array<RgbQuad, 16> start{};
    start[0] = RgbQuad{0, 255, 0, 0};
    start[1] = RgbQuad{0, 0, 255, 0};
    start[2] = RgbQuad{255, 0, 0, 0};
    start[15] = RgbQuad{255, 255, 255, 0};
    SubDib.SetPalette(start);
  }
  geom_.frame1.width = 0;

  placeStyleCaptions();
  {
    const QSignalBlocker quiet(Combo1);
    Combo1->addItems({"0", "1", "2", "3", "4"});
    Combo1->setCurrentIndex(-1);
  }
  AddLanguages();
  setFullRowSelect(ListView1[Subtitles.CurIdx]);
  setFullRowSelect(ListView2[Subtitles.CurIdx]);

  const char* mainIcons[][2] = {{"OpenAvi", "OPENAVI"},   {"OpenSrt", "OPENSRT"}, {"CreateDivX", "CREATEDIVX"},
                                {"OnlyOut", "ONLYOUT"},   {"Options", "OPTIONS"}, {"FitFont", "FITFONT"},
                                {"AviInfo", "AVIINFO"}};
  for (const auto& [key, icon] : mainIcons) toolbarButton(Toolbar2, key)->setIcon(iconResource(icon));
  // The colour buttons show a stand-in picture until the tab's colours are known.
  const char* styleIcons[][2] = {{"color", "OPENAVI"}, {"font", "FONT"},     {"outcolor", "OPENAVI"},
                                 {"shadowcolor", "OPENAVI"}, {"out0", "OUT0"}, {"out1", "OUT1"},
                                 {"out2", "OUT2"},       {"out3", "OUT3"},     {"out4", "OUT4"}};
  for (const auto& [key, icon] : styleIcons) toolbarButton(Toolbar1, key)->setIcon(iconResource(icon));
  geom_.line1 = {0, 15, 0, 15};
  geom_.line2 = {0, 0, 0, 0};

  LoadValues();
  // The box shows the first tab's saved flag from the start, not only after a tab switch.
  chkRightToLeft->setChecked(Subtitles.UseRightToLeftLang[Subtitles.CurIdx]);
  SetDibProp(false, Subtitles.CurIdx, 2);
  lblStatus4->setText(creditsLine(lblStatus4->text()));
  EnableEditMenu(false);

  applyGeometryAtLoad();
  geom_.status[0].left = 0;
  geom_.status[1].left = 0;

  // The first layout at the restored size.
  loading_ = false;
  layout()->activate();
  QCoreApplication::processEvents();
  Form_Resize();

  const LayoutEnvironment env = layoutEnvironment();
  geom_.tabStrip.left = 2;
  const TwipBox client = tabStripClientArea(geom_.tabStrip, env);
  geom_.listView1.left = client.left - 1;
  geom_.listView1.top = client.top;
  geom_.listView2.left = geom_.listView1.left;
  geom_.listView2.top = geom_.listView1.top;
  ListView1[Subtitles.CurIdx]->move(twipsToPixels(geom_.listView1.left), twipsToPixels(geom_.listView1.top));
  ListView2[Subtitles.CurIdx]->move(ListView1[Subtitles.CurIdx]->pos());
  // The stream panel hangs below the toolbars, in its frame from the window's left edge, under
  // the "AviInfo" button near that edge: it lies over the tabs and the lists, and no control of
  // a toolbar shows cut beside it.
  const int border = streamPanelFrame_->frameWidth();
  Info1->move(border, client_->geometry().top() + border);
  Info1->raise();
  // A saved splitter position that leaves the list or the preview no room comes back into view.
  setSplitterTop(splitterIntoView(geom_.splitter.top, geom_, env));
  Form_Resize();

  buildBatchMenu();

  const StartRequest request = parseCommandLine(arguments, currentDir);
  if (request.autoConvert) {
    autoStart(request.aviPath);
    return false;
  }

  show();
  // The keys start in the line list: the first control in the window's order is the stream
  // language list, where a stray arrow key would change the language the film is muxed with.
  ListView1[Subtitles.CurIdx]->setFocus(Qt::OtherFocusReason);
  EnableSaveEdit(false, false);
  const QString text = Text1->text();
  if (!text.trimmed().isEmpty()) {
    if (QFileInfo(text).isFile()) {
      LoadFileToList(text, false);
    } else {
      Text1->clear();
    }
  }
  SettingsFile file;
  if (file.readBool(keys::ShowWelcome)) {
    frmWelcome welcome(this);
    runModal(welcome);
    file.writeText(keys::ShowWelcome, QStringLiteral("0"));
  }
  ApplyLanguage();
  return true;
}

QSize Form1::firstStartSize() {
  // The toolbars' rows and the menu bar above the client area keep their heights at any width.
  layout()->activate();
  const int chrome = height() - client_->height();
  // A hidden window hears nothing of its next size: the layout must run again once it has it.
  layout()->invalidate();
  int width = twipsToPixels(readSettingNumber(QString::fromLatin1(keys::MainWidth.defaultText)));
  // A toolbar narrower than what it holds hides the rest behind its overflow arrow.
  for (QToolBar* bar : {Toolbar2, Toolbar1, positionBar}) width = std::max(width, bar->sizeHint().width());
  // The panes that show counts are measured with a count of four digits, as a film's lines
  // have; the credits pane with what it shows.
  const auto need = [](const QLabel* pane, const QString& text) {
    return (pane->fontMetrics().horizontalAdvance(text) + pane->indent() + 2 * pane->frameWidth() +
            2 * pane->margin() + 2) * kTwipsPerPixel;
  };
  const QString count = QStringLiteral("9999");
  const std::array<double, 4> needs{0, need(lblStatus2, count + lblSubOut->text()),
                                    need(lblStatus3, count + lblSubSelected->text()),
                                    need(lblStatus4, lblStatus4->text())};
  width = std::max(width, twipsToPixels(smallestStatusLineWidth(needs)));
  const int height = std::max(twipsToPixels(readSettingNumber(QString::fromLatin1(keys::MainHeight.defaultText))),
                              chrome + twipsToPixels(smallestClientHeight(geom_, layoutEnvironment())));
  return QSize(width, height);
}

void Form1::applyGeometryAtLoad() {
  SettingsFile file;
  const QSize minimum = minimumSizeHint().boundedTo(QSize(480, 360));
  // Without a stored size (the first start) the window opens as large as it must be to show
  // every control whole; a stored size is the user's and is kept.
  const QSize first = firstStartSize();
  const bool stored = file.holds(keys::MainWidth) || file.holds(keys::MainHeight);
  const QSize size = stored ? usableWindowSize(file.readNumber(keys::MainWidth), file.readNumber(keys::MainHeight),
                                               first.width() * kTwipsPerPixel, first.height() * kTwipsPerPixel,
                                               minimum)
                            : first;
  const QPoint place(twipsToPixels(file.readNumber(keys::MainX)), twipsToPixels(file.readNumber(keys::MainY)));
  const QRect saved(place, size);
  QList<QRect> screens;
  if (QScreen* primary = QGuiApplication::primaryScreen()) screens << primary->availableGeometry();
  for (QScreen* screen : QGuiApplication::screens()) {
    if (screen != QGuiApplication::primaryScreen()) screens << screen->availableGeometry();
  }
  const QRect frame = windowIntoView(saved, screens, minimum);
  move(frame.topLeft());
  resize(frame.size());
}

void Form1::autoStart(const QString& aviPath) {
  Text1->setText(aviPath);
  ApplyLanguage();
  show();
  // The whole conversion is one command: nothing the user gives meanwhile starts inside it.
  runCommand([this, &aviPath] {
    QString path = aviPath;
    OpenAnAviFile(path, false, false);
    // With no subtitle file in the first tab there is nothing to convert.
    if (Subtitles.SrtFiles(0).isEmpty() || !QFileInfo(Subtitles.SrtFiles(0)).isFile()) {
      msgBox("Can not find any subtitles", QLatin1String(kAppTitle));
    } else {
      // As the menu command does, keeping the result for the exit code.
      bool quiet = false;
      autoMadeDivX_ = MakeFinalDivX(quiet);
    }
  });
  close();
}

void Form1::Form_Unload() {
  if (isVisible()) hide();
  FrameDib.Destroy();
  // The video the preview kept open for its grabs is let go with the window.
  previewGrabber().close();
  SaveValues();
  unloaded_ = true;
}

void Form1::buildLanguageMenu() {
  while (mnuLangDef.size() > 1) {
    delete mnuLangDef.back();
    mnuLangDef.pop_back();
  }
  const QStringList names = languageNames();
  for (const QString& name : names) {
    const int index = static_cast<int>(mnuLangDef.size());
    QAction* entry = mnuLanguages->addAction(menuText(name));
    entry->setObjectName(QStringLiteral("mnuLangDef"));
    entry->setProperty("language", name);
    entry->setCheckable(true);
    setControlIndex(entry, index);
    connectCommand(entry, &Form1::mnuLangDef_Click, index);
    mnuLangDef.push_back(entry);
  }
  mnuLangDef[0]->setVisible(false);
}

void Form1::buildBatchMenu() {
  while (mnuBatch.size() > 1) {
    delete mnuBatch.back();
    mnuBatch.pop_back();
  }
  for (const QString& name : batchScriptNames(programFolder())) {
    QAction* entry = mnuBatchCommands->addAction(menuText(name));
    entry->setObjectName(QStringLiteral("mnuBatch"));
    entry->setProperty("file", name);
    const int index = static_cast<int>(mnuBatch.size());
    setControlIndex(entry, index);
    connectCommand(entry, &Form1::mnuBatch_Click, index);
    mnuBatch.push_back(entry);
  }
  if (mnuBatch.size() > 1) {
    mnuBatch[0]->setVisible(false);
  } else {
    mnuBatch[0]->setVisible(true);
    mnuBatch[0]->setEnabled(false);
  }
}

void Form1::ApplyLanguage() {
  kestrava::ApplyLanguage(this);
  // The tab strip's captions are the program's own: a language file's keys for them are ignored.
  for (int i = 0; i < TabStrip1->count(); ++i) {
    TabStrip1->setTabText(i, isNewTabPlace(tabCount(), i) ? kNewTabCaption : tabCaption(i));
  }
  fitEngravedCaptions();
  placeStyleCaptions();
}

bool Form1::LoadNewLang(const QString& LangName) {
  if (!loadLanguage(LangName)) return false;
  ApplyLanguage();
  lblStatus4->setText(creditsLine(lblStatus4->text()));
  return true;
}

void Form1::mnuLangDef_Click(int Index) {
  const QString name = mnuLangDef[Index]->property("language").toString();
  if (!LoadNewLang(langBaseName(name))) return;
  for (QAction* entry : mnuLangDef) entry->setChecked(false);
  mnuLangDef[Index]->setChecked(true);
  lblStatus2->setText(outsideCountText());
  lblStatus2_Change();
  lblStatus3->setText(selectedCountText(ListView1[Subtitles.CurIdx]));
}

// Both are centred on the main window and stay in front of it, so the keys always reach them.
void Form1::mnuAbout_Click() {
  frmAbout about(this);
  runModal(about);
}

void Form1::mnuWelcome_Click() {
  frmWelcome welcome(this);
  runModal(welcome);
}

void Form1::mnuCreateLang_Click() {
  // Modal to the main window, so it never hides behind it. Nothing is reloaded afterwards: a
  // new language shows in the menu from the next start on.
  frmCreateLang editor(programVersion(), this);
  runModal(editor);
}

}  // namespace kestrava
