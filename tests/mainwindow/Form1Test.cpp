#include <QAction>
#include <QFontMetrics>
#include <QScreen>
#include <QFile>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

#include "Form1Fixture.h"
#include "TestSupport.h"
#include "common/clsIniFile.h"
#include "common/widgets/Info.h"
#include "common/widgets/LabelEx.h"
#include "lang/LangDoc.h"
#include "mainwindow/SubtitleBitmaps.h"
#include "documents/SubtitleTabs.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/Form1Client.h"
#include "mainwindow/widgets/ModalDialogs.h"
#include "mainwindow/widgets/RenderStrip.h"
#include "mainwindow/widgets/frmAbout.h"
#include "platform/UiService.h"
#include "settings/Options.h"

namespace kestrava {
namespace {

QByteArray languageFile(const QString& creator, const QString& version, const QString& file,
                        const QString& subtitles) {
  return QString(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Lang>\n"
             "  <Private Creator=\"%1\" ProgramVersion=\"%2\"/>\n"
             "  <Form1_Design mnuFile=\"%3\" mnuSubtitles=\"%4\" lblSubSelected=\" selected\" "
             "Toolbar2_1_ToolTipText=\"%3 avi\"/>\n</Lang>\n")
      .arg(creator, version, file, subtitles)
      .toUtf8();
}

class Form1Test : public test::Form1Fixture {};

TEST_F(Form1Test, LanguageMenuListsTheFilesAndChecksTheSavedOne) {
  folder.write("English.Kestrava.exe.xml", languageFile("Ann", KESTRAVA_VERSION, "File", "Subtitles"));
  folder.write("German.Kestrava.exe.xml", languageFile("Bernd", "3.4.1", "Datei", "Untertitel"));
  folder.write("Kestrava.exe.xml", languageFile("x", "1", "x", "x"));
  putSetting("Lang", "German");
  putSetting("ShowWelcome", "0");
  Form1& f = start();
  ASSERT_EQ(f.mnuLangDef.size(), 3u);
  EXPECT_FALSE(f.mnuLangDef[0]->isVisible());
  EXPECT_EQ(f.mnuLangDef[1]->text(), "English");
  EXPECT_EQ(f.mnuLangDef[2]->text(), "German");
  EXPECT_FALSE(f.mnuLangDef[1]->isChecked());
  EXPECT_TRUE(f.mnuLangDef[2]->isChecked());
  EXPECT_EQ(f.lblStatus4->text(), "Language by Bernd (3.4.1)");
  EXPECT_EQ(f.mnuFile->title(), "Datei");
  EXPECT_EQ(LangFile, "German.Kestrava.exe");
}

TEST_F(Form1Test, SwitchingTheLanguageTranslatesTheWindow) {
  folder.write("English.Kestrava.exe.xml", languageFile("Ann", KESTRAVA_VERSION, "File", "Subtitles"));
  folder.write("German.Kestrava.exe.xml", languageFile("Bernd", "3.4.1", "Datei", "Untertitel"));
  putSetting("ShowWelcome", "0");
  Form1& f = start();
  EXPECT_EQ(f.mnuFile->title(), "File");
  EXPECT_TRUE(f.mnuLangDef[1]->isChecked());
  f.mnuLangDef[2]->trigger();
  EXPECT_EQ(f.mnuFile->title(), "Datei");
  EXPECT_EQ(f.mnuSubtitles->title(), "Untertitel");
  EXPECT_EQ(f.toolbarButton(f.Toolbar2, "OpenAvi")->toolTip().contains("Datei avi"), true);
  EXPECT_FALSE(f.mnuLangDef[1]->isChecked());
  EXPECT_TRUE(f.mnuLangDef[2]->isChecked());
  EXPECT_EQ(f.lblStatus4->text(), "Language by Bernd (3.4.1)");
  EXPECT_EQ(f.lblStatus3->text(), "0 selected");
  EXPECT_EQ(f.lblStatus2->text(), "0 subtitle(s) outside safe viewing area");
  closeForm();
  EXPECT_EQ(setting("Lang"), "German");

  // A language whose file is gone since the start changes nothing.
  start();
  QFile::remove(folder.file("English.Kestrava.exe.xml"));
  form->mnuLangDef[1]->trigger();
  EXPECT_TRUE(form->mnuLangDef[2]->isChecked());
  EXPECT_FALSE(form->mnuLangDef[1]->isChecked());
  EXPECT_EQ(form->mnuFile->title(), "Datei");
}

// A language file named in other case is listed, chosen and remembered like any other.
TEST_F(Form1Test, LanguageFileInOtherCaseGetsAMenuEntry) {
  folder.write("german.kestrava.exe.xml", languageFile("Bernd", "3.4.1", "Datei", "Untertitel"));
  putSetting("ShowWelcome", "0");
  Form1& f = start();
  ASSERT_EQ(f.mnuLangDef.size(), 2u);
  EXPECT_EQ(f.mnuLangDef[1]->text(), "german");
  f.mnuLangDef[1]->trigger();
  EXPECT_TRUE(f.mnuLangDef[1]->isChecked());
  EXPECT_EQ(f.mnuFile->title(), "Datei");
  closeForm();
  EXPECT_EQ(setting("Lang"), "german");
  Form1& again = start();
  EXPECT_TRUE(again.mnuLangDef[1]->isChecked());
  EXPECT_EQ(again.mnuFile->title(), "Datei");
}

// 50,000 nested elements as the English file crashed every start, with no settings file too.
TEST_F(Form1Test, DeeplyNestedEnglishFileStartsWithTheDesignTexts) {
  QByteArray deep;
  for (int i = 0; i < 50000; ++i) deep += "<Form1_Design mnuFile=\"Deep\">";
  for (int i = 0; i < 50000; ++i) deep += "</Form1_Design>";
  folder.write("English.Kestrava.exe.xml", deep);
  Form1& f = start();
  ASSERT_TRUE(loaded);
  EXPECT_EQ(f.mnuFile->title(), "File");
  EXPECT_FALSE(LangDoc().hasRoot());
}

TEST_F(Form1Test, BatchMenuListsTheScripts) {
  putSetting("ShowWelcome", "0");
  {
    Form1& f = start();
    ASSERT_EQ(f.mnuBatch.size(), 1u);
    EXPECT_TRUE(f.mnuBatch[0]->isVisible());
    EXPECT_FALSE(f.mnuBatch[0]->isEnabled());
    EXPECT_EQ(f.mnuBatch[0]->text(), "None batch file");
  }
  folder.write("a.kvx", "");
  folder.write("B&b.KVX", "");
  folder.write("notes.txt", "");
  Form1& f = start();
  ASSERT_EQ(f.mnuBatch.size(), 3u);
  EXPECT_FALSE(f.mnuBatch[0]->isVisible());
  EXPECT_EQ(f.mnuBatch[1]->property("file").toString(), "B&b.KVX");
  EXPECT_EQ(f.mnuBatch[1]->text(), "B&&b.KVX");  // the "&" shows as it is
  EXPECT_EQ(f.mnuBatch[2]->text(), "a.kvx");
}

TEST_F(Form1Test, WelcomeDialogAtTheFirstStartOnly) {
  start();
  ASSERT_EQ(shownDialogs.size(), 1u);
  EXPECT_EQ(shownDialogs[0], "frmWelcome");
  EXPECT_EQ(setting("ShowWelcome"), "0");
  closeForm();
  start();
  EXPECT_EQ(shownDialogs.size(), 1u);
}

// The dialogs of the Help menu are modal to the main window: centred on it and in front of it,
// where the keys reach them.
TEST_F(Form1Test, HelpMenuDialogsOpenModalToTheMainWindow) {
  putSetting("ShowWelcome", "0");
  Form1& f = start();
  QWidget* owner = nullptr;
  QString caption;
  setModalRunner([&](QDialog& dialog) {
    shownDialogs.push_back(dialog.objectName());
    owner = dialog.parentWidget();
    caption = dialog.windowTitle();
    return static_cast<int>(QDialog::Rejected);
  });
  const struct {
    QAction* command;
    const char* dialog;
    QString caption;
  } cases[] = {{f.mnuCreateLang, "frmCreateLang", "Create new language for program Kestrava ver. " + programVersion()},
               {f.mnuAbout, "frmAbout", "About Kestrava"},
               {f.mnuWelcome, "frmWelcome", "Welcome to the program"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog);
    shownDialogs.clear();
    owner = nullptr;
    c.command->trigger();
    ASSERT_EQ(shownDialogs, std::vector<QString>{c.dialog});
    EXPECT_EQ(owner, &f);
    EXPECT_EQ(caption, c.caption);
  }
}

TEST_F(Form1Test, AutoStartWithoutSubtitlesSaysSoAndEnds) {
  putSetting("ShowWelcome", "-1");
  start({"/AUTO", folder.file("Autos/film.avi")});
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(form->isUnloaded());
  EXPECT_EQ(form->Text1->text(), folder.file("Autos/film.avi"));
  // There is no such film: it cannot be read, and then there is nothing to convert.
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].text, "Error geting info for file\r\n" + folder.file("Autos/film.avi") + ": not a regular file");
  EXPECT_EQ(dialogs.messages[1].text, "Can not find any subtitles");
  EXPECT_EQ(dialogs.messages[1].title, "Kestrava");
  EXPECT_TRUE(AviFile.isEmpty());
  EXPECT_TRUE(shownDialogs.empty());  // no welcome on this road
  EXPECT_NE(setting("MainX"), "<missing>");  // it unloaded, saving its settings
}

TEST_F(Form1Test, ClosingSavesEveryKeyAndTheNextStartRestoresThem) {
  putSetting("ShowWelcome", "0");
  Form1& f = start();
  f.move(40, 30);
  f.resize(700, 560);
  QCoreApplication::processEvents();
  f.setSplitterTop(3000);
  Subtitles.UseRightToLeftLang[0] = true;
  Subtitles.UseRightToLeftLang[5] = true;
  f.mnuPreview->setChecked(false);
  FontDescription& listFont = Subtitles.tab(0).style.ListFont;
  listFont.Name = "Liberation Serif";
  listFont.Size = 11;
  listFont.Bold = true;
  // Tab 0's style through its controls, tab 1's through a new tab.
  f.Combo2->setCurrentIndex(f.Combo2->findText("de GERMAN"));
  f.Combo2_Click();
  f.cmbType->setCurrentIndex(6);
  f.cmbType_Click();
  f.txtShadowBevel->setText("-3");
  f.mnuOutlineWidthValue_Click(3);
  f.optRight->setChecked(true);
  f.optRight_Click();
  f.Slider1->setValue(120);
  Subtitles.Colors(0)[1] = paletteEntry(rgbColor(255, 0, 0));
  fillActiveTabAndAddOne();
  ASSERT_EQ(f.tabCount(), 2);
  f.Slider1->setValue(77);
  f.mnuFitFont_Click();  // off for tab 1
  closeForm();

  const char* keys[] = {"Lang", "UseRightToLeftLang0", "UseRightToLeftLang7", "MainX", "MainY", "MainWidth",
                        "MainHeight", "Preview", "MiddlePos", "FontNameL", "FontSizeL", "FontBoldL",
                        "FontItalicL", "FontCharsetL"};
  for (const char* key : keys) EXPECT_NE(setting(key), "<missing>") << key;
  const char* tabKeys[] = {"FitFont", "Language", "SubType", "Color1R", "Color1G", "Color1B", "Color2R",
                           "Color2G", "Color2B", "Color3R", "Color3G", "Color3B", "OutlineWidth",
                           "ShadowBevel", "FontName", "FontSize", "FontBold", "FontItalic", "FontCharset",
                           "VertPos", "HorPos", "InAlign", "FontNameL", "FontSizeL", "FontBoldL",
                           "FontItalicL", "FontCharsetL"};
  for (const char* key : tabKeys) {
    EXPECT_NE(setting(QString("%1%2").arg(key).arg(0)), "<missing>") << key;
    EXPECT_NE(setting(QString("%1%2").arg(key).arg(1)), "<missing>") << key;
    EXPECT_EQ(setting(QString("%1%2").arg(key).arg(2)), "<missing>") << key;
  }
  EXPECT_EQ(setting("MainX"), "600");
  EXPECT_EQ(setting("MainWidth"), "10500");
  EXPECT_EQ(setting("MiddlePos"), "3000");
  EXPECT_EQ(setting("Preview"), "0");
  EXPECT_EQ(setting("UseRightToLeftLang5"), "-1");
  EXPECT_EQ(setting("Language0"), "de GERMAN");
  EXPECT_EQ(setting("SubType0"), "7");
  EXPECT_EQ(setting("ShadowBevel0"), "-3");
  EXPECT_EQ(setting("OutlineWidth0"), "3");
  EXPECT_EQ(setting("InAlign0"), "2");
  EXPECT_EQ(setting("VertPos0"), "120");
  EXPECT_EQ(setting("Color1G0"), "0");
  EXPECT_EQ(setting("VertPos1"), "77");
  EXPECT_EQ(setting("FitFont1"), "0");
  EXPECT_EQ(setting("FontBoldL"), "-1");
  EXPECT_EQ(setting("FontBoldL0"), "1");

  Subtitles.UseRightToLeftLang.fill(false);
  Form1& g = start();
  EXPECT_EQ(g.pos(), QPoint(40, 30));
  EXPECT_EQ(g.size(), QSize(700, 560));
  EXPECT_DOUBLE_EQ(g.splitterTop(), 3000);
  EXPECT_TRUE(Subtitles.UseRightToLeftLang[0]);
  EXPECT_TRUE(Subtitles.UseRightToLeftLang[5]);
  EXPECT_TRUE(g.chkRightToLeft->isChecked());
  EXPECT_FALSE(g.mnuPreview->isChecked());
  EXPECT_EQ(g.ListView1[0]->font().family(), "Liberation Serif");
  EXPECT_TRUE(g.ListView2[0]->font().bold());
  EXPECT_EQ(g.Combo2->currentText(), "de GERMAN");
  EXPECT_EQ(g.cmbType->currentIndex(), 6);
  EXPECT_EQ(g.txtShadowBevel->text(), "-3");
  EXPECT_TRUE(g.mnuOutlineWidthValue[3]->isChecked());
  EXPECT_TRUE(g.toolbarButton(g.Toolbar1, "out3")->isChecked());
  EXPECT_TRUE(g.optRight->isChecked());
  EXPECT_EQ(g.Slider1->value(), 120);
  EXPECT_EQ(g.toolbarButton(g.Toolbar1, "color")->toolTip(), "RGB = (255, 0, 0)");
  // Tab 1 takes its saved style when it is made again.
  fillActiveTabAndAddOne();
  EXPECT_EQ(Subtitles.VertPos(1), 77);
  EXPECT_FALSE(Subtitles.FitFont(1));
  EXPECT_FALSE(g.mnuFitFont->isChecked());
}

TEST_F(Form1Test, SavedPlacesOffTheScreenComeBackIntoView) {
  putSetting("ShowWelcome", "0");
  putSetting("MainX", "-90000");
  putSetting("MainY", "150");
  putSetting("MiddlePos", "250");
  Form1& f = start();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.intersects(f.frameGeometry()));
  EXPECT_GE(f.x(), screen.left());
  // The default splitter position would leave the list no room.
  const MainGeometry& g = f.geometryTwips();
  EXPECT_GT(g.listView1.height, 1000);
  EXPECT_GT(g.preview.height, 1000);
  EXPECT_GE(f.lblDiax->y(), f.TabStrip1->geometry().bottom());
}

// A settings file written by a crashed program or by hand: a size that gives no usable window
// takes the default size, and numbers no pixel count can hold are range-checked first.
TEST_F(Form1Test, UnusableStoredWindowSizeTakesTheDefaultSize) {
  putSetting("ShowWelcome", "0");
  const QSize defaultSize = start().size();
  closeForm();
  const struct {
    const char* width;
    const char* height;
  } cases[] = {{"-5000", "1e308"}, {"1e308", "1e308"}, {"9000", "-1"}, {"0", "9000"},
               {"9000", "1000"},   {"-1e308", "9000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    putSetting("MainWidth", c.width);
    putSetting("MainHeight", c.height);
    putSetting("MainX", "1e308");
    putSetting("MainY", "-1e308");
    putSetting("MiddlePos", "1e308");
    Form1& f = start();
    EXPECT_EQ(f.size(), defaultSize);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().intersects(f.frameGeometry()));
    EXPECT_GT(f.ListView1[0]->height(), 50);
    EXPECT_LT(f.splitterTop(), f.height() * kTwipsPerPixel);
    closeForm();
    EXPECT_EQ(setting("MainWidth").toInt(), defaultSize.width() * 15);
    EXPECT_EQ(setting("MainHeight").toInt(), defaultSize.height() * 15);
  }
  // A usable size is kept.
  putSetting("MainWidth", "7500");
  putSetting("MainHeight", "6000");
  EXPECT_EQ(start().size(), QSize(500, 400));
}

// A font size the font dialog cannot give: the render strip took the whole window, and the
// exit wrote FontSize0=9223372036854775807.
TEST_F(Form1Test, AbsurdStoredFontSizeTakesTheDefault) {
  for (const char* size : {"100000", "1e308"}) {
    SCOPED_TRACE(size);
    putSetting("ShowWelcome", "0");
    putSetting("FontSize0", size);
    putSetting("FontSizeL", size);
    Form1& f = start();
    EXPECT_DOUBLE_EQ(f.tabFont(0).Size, 22);
    EXPECT_DOUBLE_EQ(f.ListView1[0]->font().pointSizeF(), 8);
    EXPECT_LT(f.Picture1->height(), f.height() / 2);
    closeForm();
    EXPECT_EQ(setting("FontSize0"), "22");
    EXPECT_EQ(setting("FontSizeL"), "8");
  }
}

// "Vordergrundfarbe:" showed as "dergrundfarbe:" and "Schrift:" as "Schrif".
TEST_F(Form1Test, TranslatedStyleToolbarCaptionsShowWhole) {
  folder.write("German.Kestrava.exe.xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Kestrava>\n<Form1_Design Text6=\"Schrift:\" "
               "Text2=\"Vordergrundfarbe:\" Text4=\"Umrissfarbe:\" Text5=\"Umrissbreite:\" "
               "LabelEx4=\"Schattenfarbe:\" LabelEx5=\"Versatz:\" LabelEx2=\"Senkrechte Position\"/>\n"
               "</Kestrava>\n");
  putSetting("ShowWelcome", "0");
  putSetting("MainWidth", "16500");
  Form1& f = start();
  const QList<LabelEx*> captions{f.Text6, f.Text2, f.Text4, f.Text5, f.LabelEx4, f.LabelEx5, f.LabelEx2};
  QList<int> designWidths;
  for (LabelEx* label : captions) designWidths << label->parentWidget()->width();
  f.mnuLangDef[1]->trigger();
  ASSERT_EQ(f.Text2->Caption(), "Vordergrundfarbe:");
  for (qsizetype i = 0; i < captions.size(); ++i) {
    LabelEx* label = captions[i];
    SCOPED_TRACE(label->Caption().toStdString());
    const QFontMetrics fm(label->Label1()->font());
    EXPECT_GE(label->width(), fm.horizontalAdvance(label->Caption()) + 2);
    EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()));
    EXPECT_GE(label->parentWidget()->width(), designWidths[i]);
  }
  QTest::qWait(20);
  ASSERT_TRUE(f.grab().save(QDir(test::testOutputDir()).filePath("german-toolbars.png")));
}

TEST_F(Form1Test, StatusMessageIsClearedByTheTimer) {
  putSetting("ShowWelcome", "0");
  Form1& f = start();
  f.postStatus("Selected subtitle has own position");
  EXPECT_EQ(f.lblStatus->text(), "Selected subtitle has own position");
  EXPECT_TRUE(f.Timer1->isActive());
  EXPECT_EQ(f.Timer1->interval(), 4000);
  f.postStatus("B");
  EXPECT_EQ(f.lblStatus->text(), "B");
  // The timer's timeout, fired at once instead of waited for.
  ASSERT_TRUE(QMetaObject::invokeMethod(f.Timer1, "timeout", Qt::DirectConnection));
  EXPECT_TRUE(f.lblStatus->text().isEmpty());
  EXPECT_TRUE(f.lblUpdate->text().isEmpty());
  EXPECT_FALSE(f.Timer1->isActive());
}

TEST_F(Form1Test, StatusPanesShareTheWindowWidth) {
  putSetting("ShowWelcome", "0");
  Form1& f = start();
  f.resize(700, 560);
  QCoreApplication::processEvents();
  f.Form_Resize();
  const MainGeometry& g = f.geometryTwips();
  const double w = f.centralWidget()->width() * kTwipsPerPixel;
  EXPECT_DOUBLE_EQ(g.status[0].width, 2 * w / 5 - 40);
  EXPECT_DOUBLE_EQ(g.status[3].left + g.status[3].width, w - 0);
  EXPECT_EQ(f.lblStatus4->geometry().right() + 1, f.centralWidget()->width());
  EXPECT_EQ(f.lblStatus->geometry().bottom() + 1, f.centralWidget()->height());
}

TEST_F(Form1Test, NewTabIsRefusedWhileTheLastTabIsEmpty) {
  putSetting("ShowWelcome", "0");
  Form1& f = start();
  EXPECT_EQ(stripCaptions(), QStringList({"Subtitle 1", "<New>"}));
  f.selectStripTab(1);
  EXPECT_EQ(f.TabStrip1->currentIndex(), 0);
  EXPECT_EQ(Subtitles.CurIdx, 0);
  EXPECT_EQ(f.tabCount(), 1);
  EXPECT_EQ(stripCaptions(), QStringList({"Subtitle 1", "<New>"}));

  // Tabs 1 and 2, tab 2 empty, tab 1 active: "<New>" goes to tab 2.
  fillActiveTabAndAddOne();
  f.selectStripTab(0);
  EXPECT_EQ(Subtitles.CurIdx, 0);
  f.selectStripTab(2);
  EXPECT_EQ(Subtitles.CurIdx, 1);
  EXPECT_EQ(f.TabStrip1->currentIndex(), 1);
  EXPECT_EQ(f.tabCount(), 2);
}

// A language file that renames the tab strip's tabs cannot turn "<New>" into a tab that
// does not exist: the trailing tab is known by its place and the strip keeps its captions.
TEST_F(Form1Test, LanguageFileCannotRenameTheTabStrip) {
  folder.write("German.Kestrava.exe.xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Lang>\n"
               "  <Form1_Design TabStrip1_1=\"Untertitel 1\" TabStrip1_2=\"&lt;Neu&gt;\"/>\n</Lang>\n");
  putSetting("Lang", "German");
  putSetting("ShowWelcome", "0");
  Form1& f = start();
  EXPECT_EQ(stripCaptions(), QStringList({"Subtitle 1", "<New>"}));
  f.selectStripTab(1);  // the first tab is still empty: it stays chosen
  EXPECT_EQ(f.TabStrip1->currentIndex(), 0);
  EXPECT_EQ(f.tabCount(), 1);
  fillActiveTabAndAddOne();
  EXPECT_EQ(f.tabCount(), 2);
  EXPECT_EQ(Subtitles.CurIdx, 1);
  f.mnuLangDef[1]->trigger();  // applying the language again
  EXPECT_EQ(stripCaptions(), QStringList({"Subtitle 1", "Subtitle 2", "<New>"}));
}

TEST_F(Form1Test, EighthTabRemovesNewAndCloseAllLeavesOneTab) {
  putSetting("ShowWelcome", "0");
  putSetting("VertPos1", "90");
  Form1& f = start();
  for (int i = 0; i < 7; ++i) fillActiveTabAndAddOne();
  EXPECT_EQ(f.tabCount(), 8);
  EXPECT_EQ(Subtitles.CurIdx, 7);
  EXPECT_EQ(stripCaptions().last(), "Subtitle 8");
  EXPECT_EQ(stripCaptions().size(), 8);
  EXPECT_EQ(Subtitles.tabs.size(), 8u);
  // With eight tabs the last strip tab is a tab.
  f.selectStripTab(2);
  f.selectStripTab(7);
  EXPECT_EQ(Subtitles.CurIdx, 7);
  EXPECT_EQ(f.windowTitle(), "Kestrava ver. " KESTRAVA_VERSION " by Fenwold");
  f.selectStripTab(3);
  Subtitles.SrtFiles(3) = "/films/film.srt";
  f.selectStripTab(0);
  f.selectStripTab(3);
  EXPECT_EQ(f.windowTitle(), "film.srt - Kestrava ver. " KESTRAVA_VERSION " by Fenwold");

  f.txtShadowBevel->setText("5");  // tab 3's style
  f.selectStripTab(0);
  f.txtShadowBevel->setText("2");  // tab 0's style stays after closing
  f.UnloadAllSrts();
  EXPECT_EQ(stripCaptions(), QStringList({"Subtitle 1", "<New>"}));
  EXPECT_EQ(Subtitles.CurIdx, 0);
  EXPECT_EQ(f.tabCount(), 1);
  EXPECT_EQ(Subtitles.tabs.size(), 1u);
  EXPECT_EQ(Subtitles.SrtFiles(0), "");
  EXPECT_EQ(Subtitles.ShadowBevel(0), 2);
  EXPECT_EQ(f.ListView1[0]->topLevelItemCount(), 0);
  EXPECT_EQ(f.windowTitle(), "Kestrava ver. " KESTRAVA_VERSION " by Fenwold");
  // A tab made again takes the style saved for its index.
  fillActiveTabAndAddOne();
  EXPECT_EQ(Subtitles.VertPos(1), 90);
}

TEST_F(Form1Test, NewTabDefaultsAndFillingAnotherTabLeavesTheActiveOneAlone) {
  putSetting("ShowWelcome", "0");
  Form1& f = start();
  for (int i = 0; i < 3; ++i) fillActiveTabAndAddOne();
  ASSERT_EQ(Subtitles.CurIdx, 3);
  // A tab with no keys of its own.
  EXPECT_TRUE(Subtitles.FitFont(3));
  EXPECT_EQ(Subtitles.VertPos(3), 40);
  EXPECT_EQ(Subtitles.HorPos(3), 0);
  EXPECT_EQ(Subtitles.InAlign(3), 1);
  EXPECT_EQ(Subtitles.Language(3), "en ENGLISH");
  EXPECT_EQ(Subtitles.SubType(3), 2);
  EXPECT_EQ(entryColor(Subtitles.Colors(3)[1]), rgbColor(255, 255, 255));
  EXPECT_EQ(entryColor(Subtitles.Colors(3)[2]), rgbColor(0, 0, 0));
  EXPECT_EQ(entryColor(Subtitles.Colors(3)[3]), rgbColor(70, 70, 70));
  EXPECT_EQ(Subtitles.OutlineWidth(3), 1);
  EXPECT_EQ(Subtitles.ShadowBevel(3), 0);
  EXPECT_EQ(f.lblFont[3]->font().family(), "Arial");
  EXPECT_DOUBLE_EQ(f.lblFont[3]->font().pointSizeF(), 22);
  EXPECT_EQ(f.ListView1[3]->font().family(), "MS Sans Serif");
  EXPECT_EQ(f.Text3->Caption(), "Arial (22)");

  // Tab 3 gets a style of its own; tab 0 becomes active and tab 3 is filled into the controls.
  Subtitles.Language(3) = "fr FRENCH";
  Subtitles.SubType(3) = 18;
  Subtitles.OutlineWidth(3) = 4;
  Subtitles.ShadowBevel(3) = 6;
  Subtitles.VertPos(3) = 900;
  Subtitles.HorPos(3) = 5000;
  Subtitles.InAlign(3) = 0;
  f.selectStripTab(0);
  ASSERT_EQ(Subtitles.CurIdx, 0);
  const QString language0 = Subtitles.Language(0);
  const auto sub0 = Subtitles.SubType(0), out0 = Subtitles.OutlineWidth(0), bevel0 = Subtitles.ShadowBevel(0);
  const auto vert0 = Subtitles.VertPos(0), hor0 = Subtitles.HorPos(0), align0 = Subtitles.InAlign(0);
  f.LoadCorrectValues(3);
  EXPECT_EQ(Subtitles.CurIdx, 0);
  EXPECT_EQ(Subtitles.Language(0), language0);
  EXPECT_EQ(Subtitles.SubType(0), sub0);
  EXPECT_EQ(Subtitles.OutlineWidth(0), out0);
  EXPECT_EQ(Subtitles.ShadowBevel(0), bevel0);
  EXPECT_EQ(Subtitles.VertPos(0), vert0);
  EXPECT_EQ(Subtitles.HorPos(0), hor0);
  EXPECT_EQ(Subtitles.InAlign(0), align0);
  // What tab 3's handlers stored went into tab 3.
  EXPECT_EQ(Subtitles.SubType(3), 2);                 // no such type: the second entry
  EXPECT_EQ(Subtitles.HorPos(3), f.Slider2->maximum());  // clamped into the slider's range
  EXPECT_EQ(f.Slider1->maximum(), 900);     // raised to the position
  EXPECT_EQ(Subtitles.VertPos(3), 900);
  EXPECT_EQ(Subtitles.OutlineWidth(3), 4);
  EXPECT_EQ(f.Combo2->currentText(), "fr FRENCH");
}

// A font name is outside text: its tooltips show it as written, not as markup.
TEST_F(Form1Test, FontNameThatLooksLikeMarkupShowsAsWritten) {
  putSetting("ShowWelcome", "0");
  putSetting("FontName0", "<b>Big</b>");
  Form1& f = start();
  EXPECT_EQ(f.Text3->Caption(), "<b>Big</b> (22)");
  for (const QString& tooltip :
       {f.toolbarButton(f.Toolbar1, "font")->toolTip(), f.Text3->TooltipTextInside()}) {
    QTextDocument shown;
    shown.setHtml(tooltip);
    EXPECT_EQ(shown.toPlainText().toStdString(), "<b>Big</b> (22)") << tooltip.toStdString();
  }
}

TEST_F(Form1Test, IdxTabDisablesTheStyleControls) {
  putSetting("ShowWelcome", "0");
  Form1& f = start();
  fillActiveTabAndAddOne();
  Subtitles.SrtFiles(1) = "/films/film.IDX";
  f.selectStripTab(0);
  f.selectStripTab(1);
  EXPECT_FALSE(f.toolbarButton(f.Toolbar1, "font")->isEnabled());
  EXPECT_FALSE(f.optLeft->isEnabled());
  EXPECT_FALSE(f.Slider1->isEnabled());
  EXPECT_FALSE(f.txtShadowBevel->isEnabled());
  EXPECT_FALSE(f.chkRightToLeft->isEnabled());
  EXPECT_FALSE(f.mnuFont->isEnabled());
  EXPECT_TRUE(f.Combo2->isEnabled());
  EXPECT_TRUE(f.cmbType->isEnabled());
  EXPECT_TRUE(f.Slider2->isEnabled());
  EXPECT_EQ(f.lblStatus2->text(), "");
  f.selectStripTab(0);
  EXPECT_TRUE(f.toolbarButton(f.Toolbar1, "font")->isEnabled());
  EXPECT_TRUE(f.optLeft->isEnabled());
}

TEST_F(Form1Test, MenusAndToolbarsAsDesigned) {
  putSetting("ShowWelcome", "0");
  Form1& f = start();
  EXPECT_FALSE(f.mnuCloseThisSrt->isVisible());
  EXPECT_FALSE(f.mnuHidden->menuAction()->isVisible());
  EXPECT_EQ(f.mnuOpenAvi->shortcut(), QKeySequence("Ctrl+A"));
  EXPECT_EQ(f.mnuOpenSrt->shortcut(), QKeySequence("Ctrl+S"));
  EXPECT_EQ(f.mnuMakeDivX->shortcut(), QKeySequence("Ctrl+D"));
  EXPECT_EQ(f.mnuPreview->shortcut(), QKeySequence("F8"));
  EXPECT_TRUE(f.mnuPreview->isChecked());  // "Preview" defaults to on
  EXPECT_FALSE(f.mnuforSelectedSubs->isEnabled());
  EXPECT_EQ(f.Combo2->count(), 136);
  EXPECT_EQ(f.Combo2->itemText(29), "en ENGLISH");
  EXPECT_EQ(f.cmbType->count(), 17);
  EXPECT_EQ(f.Combo3->count(), 2);
  for (const char* key : {"OpenAvi", "AviInfo", "OpenSrt", "OnlyOut", "FitFont", "CreateDivX", "Options"}) {
    ASSERT_NE(f.toolbarButton(f.Toolbar2, key), nullptr) << key;
    EXPECT_FALSE(f.toolbarButton(f.Toolbar2, key)->icon().isNull()) << key;
  }
  for (const char* key : {"font", "out0", "out4"}) {
    EXPECT_FALSE(f.toolbarButton(f.Toolbar1, key)->icon().isNull()) << key;
  }
  // Fit font size: the button and the menu agree after each click.
  const bool before = f.mnuFitFont->isChecked();
  f.toolbarButton(f.Toolbar2, "FitFont")->trigger();
  EXPECT_EQ(f.mnuFitFont->isChecked(), !before);
  EXPECT_EQ(f.toolbarButton(f.Toolbar2, "FitFont")->isChecked(), !before);
  EXPECT_EQ(Subtitles.FitFont(0), !before);
  f.mnuFitFont->trigger();
  EXPECT_EQ(f.mnuFitFont->isChecked(), before);
  EXPECT_EQ(f.toolbarButton(f.Toolbar2, "FitFont")->isChecked(), before);
  // The outline buttons and the menu agree too.
  f.toolbarButton(f.Toolbar1, "out2")->trigger();
  EXPECT_EQ(Subtitles.OutlineWidth(0), 2);
  EXPECT_TRUE(f.mnuOutlineWidthValue[2]->isChecked());
  EXPECT_FALSE(f.mnuOutlineWidthValue[1]->isChecked());
}

// The panel lies in a raised frame below the toolbars, from the window's left edge under the
// "AviInfo" button: it covered half of the style toolbar's first captions, which showed cut
// beside it, and had no frame to tell it from them.
TEST_F(Form1Test, StreamPanelShowsInItsFrameWhileAviInfoIsDown) {
  putSetting("ShowWelcome", "0");
  Form1& f = start();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  Info& panel = *f.Info1;
  EXPECT_TRUE(panel.isHidden());
  EXPECT_EQ(panel.LineHeight(), 37);
  EXPECT_EQ(panel.ColumnForCombo(), 1);
  EXPECT_EQ(panel.MiddleWidth(), 72);
  ASSERT_EQ(panel.Combo1()->count(), 4);
  EXPECT_EQ(panel.Combo1()->itemText(3), "Unknown");
  QAction* aviInfo = f.toolbarButton(f.Toolbar2, "AviInfo");
  const QWidget* button = f.Toolbar2->widgetForAction(aviInfo);
  const auto* frame = f.findChild<PanelFrame*>();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isHidden());

  aviInfo->trigger();
  EXPECT_TRUE(aviInfo->isChecked());
  EXPECT_TRUE(panel.isVisible());
  EXPECT_EQ(f.children().last(), &panel) << "in front of the lists";
  EXPECT_TRUE(frame->isVisible());
  EXPECT_GT(frame->frameWidth(), 0);
  EXPECT_EQ(frame->geometry(), panel.geometry().adjusted(-frame->frameWidth(), -frame->frameWidth(),
                                                         frame->frameWidth(), frame->frameWidth()));
  EXPECT_EQ(frame->pos(), QPoint(0, f.centralWidget()->y()));
  EXPECT_LE(frame->x(), button->mapTo(&f, QPoint(0, 0)).x());
  for (QToolBar* bar : {f.Toolbar2, f.Toolbar1, f.positionBar}) {
    EXPECT_FALSE(frame->geometry().intersects(bar->geometry())) << bar->objectName().toStdString();
  }
  // Just under the panel, in front of everything else.
  const QObjectList stacked = f.children();
  EXPECT_EQ(stacked.indexOf(frame), stacked.size() - 2);
  EXPECT_TRUE(panel.Picture1()->hasFocus());
  aviInfo->trigger();
  EXPECT_TRUE(panel.isHidden());
  EXPECT_TRUE(frame->isHidden());

  // Clicking the list takes the focus from the panel: it hides and the button pops up.
  aviInfo->trigger();
  ASSERT_TRUE(panel.isVisible());
  QTest::mouseClick(f.ListView1[0]->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_TRUE(panel.isHidden());
  EXPECT_FALSE(aviInfo->isChecked());
}

// The render surface and the subtitle bitmap take the active tab's font and colour labels and
// the saved background colour; the strip sits centred above the status line and a taller font
// moves the bottom of the preview up.
TEST_F(Form1Test, RenderSurfaceAndSubtitleBitmapFollowTheActiveTab) {
  putSetting("ShowWelcome", "0");
  putSetting("UseBmpToXSub", "0");
  putSetting("BackColor", QString::number(rgbColor(0, 128, 0)));
  putSetting("Color1R0", "250");
  putSetting("Color1G0", "240");
  putSetting("Color1B0", "230");
  putSetting("FontSize1", "40");
  Form1& f = start();
  f.resize(700, 560);
  QCoreApplication::processEvents();
  const RenderSurface& surface = f.Picture1->surface();
  const auto evenHeight = [&](int lines) {
    const int height = lines * surface.TextHeight(u"Ag ") + 25;
    return height + height % 2;
  };
  EXPECT_EQ(surface.Font().Name, "Arial");
  EXPECT_DOUBLE_EQ(surface.Font().Size, 22);
  EXPECT_EQ(surface.Width(), 640);
  EXPECT_EQ(surface.Height(), evenHeight(2));
  EXPECT_EQ(SubDib.Width(), 640);
  EXPECT_EQ(SubDib.Height(), surface.Height());
  EXPECT_EQ(SubDib.BPP(), 4);
  EXPECT_EQ(f.Picture1->size(), QSize(640, surface.Height()));
  std::vector<RgbQuad> palette(16);
  SubDib.GetPalette(palette);
  EXPECT_EQ(palette[0], (RgbQuad{0, 128, 0, 0}));
  EXPECT_EQ(palette[1], (RgbQuad{230, 240, 250, 0}));
  EXPECT_EQ(palette[2], (RgbQuad{0, 0, 0, 0}));
  EXPECT_EQ(palette[3], (RgbQuad{70, 70, 70, 0}));
  for (std::uint8_t i = 4; i < 16; ++i) EXPECT_EQ(palette[i], (RgbQuad{i, i, i, 0}));
  EXPECT_EQ(SubDib.TextColor(), rgbColor(250, 240, 230));
  const QRect strip = f.Picture1->geometry();
  EXPECT_NEAR(strip.bottom() + 1, f.lblStatus->y(), 1);
  EXPECT_NEAR(strip.left(), (f.centralWidget()->width() - 640) / 2, 1);
  // The preview ends where the strip's two lines of text begin.
  const QRect preview = f.picPreview->geometry();
  EXPECT_NEAR(preview.y() + preview.height(), strip.y() + strip.height() - 2 * surface.TextHeight(u"Ag ") - 1, 1);

  const int previewBottom = f.picPreview->geometry().bottom();
  fillActiveTabAndAddOne();  // tab 1's saved font is larger
  EXPECT_DOUBLE_EQ(surface.Font().Size, 40);
  EXPECT_EQ(surface.Height(), evenHeight(2));
  EXPECT_GT(surface.Height(), strip.height());
  EXPECT_EQ(SubDib.Height(), surface.Height());
  EXPECT_NEAR(f.Picture1->geometry().bottom() + 1, f.lblStatus->y(), 1);
  EXPECT_LT(f.picPreview->geometry().bottom(), previewBottom);
}

TEST(frmAbout, FixedTextsWithTheProgramVersion) {
  frmAbout about;
  EXPECT_EQ(about.windowTitle(), "About Kestrava");
  EXPECT_EQ(about.lblTitle->text(), "Kestrava");
  EXPECT_EQ(about.lblVersion->text(), "Version " KESTRAVA_VERSION);
  EXPECT_EQ(about.lblDescription->text(), "Add subtitles to avi files\nby Fenwold");
  EXPECT_EQ(about.Label1->text(), "Kestrava needs");
}

// A German main window: every caption longer than the English one.
QByteArray germanMainWindow() {
  return QString(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Kestrava>\n"
             "  <Private Creator=\"Bernd Baumann\" ProgramVersion=\"%1\"/>\n"
             "  <Form1_Design mnuFile=\"Datei\" mnuSubtitles=\"Untertitel\" mnuHelp=\"Hilfe\" "
             "LabelEx1=\"Sprache:\" LabelEx6=\"Untertitelart:\" LabelEx2=\"Senkrechte Position\" "
             "LabelEx3=\"Ausrichtung innerhalb der Zeile\" LabelEx7=\"Waagrechte Position\" "
             "LabelEx5=\"Versatz:\" LabelEx4=\"Schattenfarbe:\" Text2=\"Vordergrundfarbe:\" "
             "Text4=\"Umrissfarbe:\" Text5=\"Umrissbreite:\" Text6=\"Schrift:\" optLeft=\"Links\" "
             "optCenter=\"Mittig\" optRight=\"Rechts\" chkRightToLeft=\"Von rechts nach links\" "
             "lblSubOut=\" Untertitel außerhalb des sicheren Bildbereichs\" "
             "lblSubSelected=\" Untertitel ausgewählt\"/>\n</Kestrava>\n")
      .arg(KESTRAVA_VERSION)
      .toUtf8();
}

// Every engraved caption of the toolbars is as wide as its text and lies whole on its gap.
void expectCaptionsWhole(Form1& f) {
  for (LabelEx* label : f.findChildren<LabelEx*>()) {
    if (!label->isVisibleTo(&f)) continue;
    SCOPED_TRACE(label->objectName().toStdString() + ": " + label->Caption().toStdString());
    const QFontMetrics fm(label->Label1()->font());
    EXPECT_GE(label->width(), fm.horizontalAdvance(label->Caption()) + 2);
    EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()));
  }
}

// Every control of the toolbars shows: no toolbar keeps one behind its overflow arrow. The
// engraved captions show whole, and so do the status panes, those that show counts with a
// film's count of lines.
void expectEveryControlShown(Form1& f) {
  for (QToolBar* bar : {f.Toolbar2, f.Toolbar1, f.positionBar}) {
    SCOPED_TRACE(bar->objectName().toStdString());
    const auto* overflow = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
    EXPECT_TRUE(overflow == nullptr || !overflow->isVisible());
    for (QAction* action : bar->actions()) {
      if (!action->isVisible()) continue;
      const QWidget* shown = bar->widgetForAction(action);
      ASSERT_NE(shown, nullptr);
      EXPECT_TRUE(shown->isVisible()) << action->property("key").toString().toStdString();
      EXPECT_TRUE(bar->rect().contains(shown->geometry()));
    }
  }
  expectCaptionsWhole(f);
  f.lblStatus2->setText("1500" + f.lblSubOut->text());
  f.lblStatus3->setText("1500" + f.lblSubSelected->text());
  for (QLabel* pane : {f.lblStatus2, f.lblStatus3, f.lblStatus4}) {
    SCOPED_TRACE(pane->text().toStdString());
    EXPECT_GE(pane->width(), pane->sizeHint().width());
  }
  // The status line is the client area's last row: nothing of the window lies under it.
  EXPECT_EQ(f.lblStatus->geometry().bottom() + 1, f.centralWidget()->height());
}

// The first start, with no window size stored, opens the window as large as it must be to show
// every control: at the design's 9000 by 9000 twips the type list, the video system, "Right to
// left", the shadow's controls and the horizontal slider lay behind the toolbars' overflow
// arrows, and the credits pane read "Language by Kestrava...".
TEST_F(Form1Test, FirstStartShowsEveryControl) {
  folder.write("English.Kestrava.exe.xml", languageFile("Kestrava", KESTRAVA_VERSION, "File", "Subtitles"));
  folder.write("German.Kestrava.exe.xml", germanMainWindow());
  const struct {
    const char* language;
    const char* screenshot;
  } cases[] = {{"English", "main-window-first-start.png"}, {"German", "main-window-first-start-german.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    QFile::remove(folder.file("Kestrava.ini"));
    putSetting("ShowWelcome", "0");
    putSetting("Lang", c.language);
    Form1& f = start();
    ASSERT_TRUE(loaded);
    f.activateWindow();
    QTest::qWait(50);
    EXPECT_GE(f.width(), 600);
    EXPECT_GE(f.height(), 600);
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(f.width(), screen.width());
    EXPECT_LE(f.height(), screen.height());
    expectEveryControlShown(f);
    const QString path = QDir(test::testOutputDir()).filePath(c.screenshot);
    ASSERT_TRUE(f.grab().save(path));
    SCOPED_TRACE(path.toStdString());
    if (QByteArray(c.language) == "English") {
      // And with the stream panel open, listing a film's streams.
      f.Info1->AddLine({"Video", "FMP4 720x576 25 fps\r\nVideo"}, 0, 2);
      f.Info1->AddLine({"Audio", "MP3 48000 Hz 2 ch\r\nAudio 1"}, 0, 2);
      f.toolbarButton(f.Toolbar2, "AviInfo")->trigger();
      QTest::qWait(20);
      ASSERT_TRUE(f.grab().save(QDir(test::testOutputDir()).filePath("main-window-streams.png")));
    }
    closeForm();
    // The size it opened with is stored, and the next start keeps it.
    EXPECT_NE(setting("MainWidth"), "<missing>");
  }
}

// The font description showed "DejaVu Serif (28), B" cut: its placeholder widens for it, from
// the settings at start-up as from the font dialog.
TEST_F(Form1Test, FontDescriptionShowsWhole) {
  putSetting("ShowWelcome", "0");
  putSetting("FontName0", "DejaVu Serif");
  putSetting("FontSize0", "28");
  putSetting("FontBold0", "-1");
  Form1& f = start();
  EXPECT_EQ(f.Text3->Caption(), "DejaVu Serif (28), B");
  // The first start makes room for the wider toolbar too.
  expectEveryControlShown(f);
  const FontDialogResult chosen = test::chosenFont("Liberation Sans Narrow", 36, true, true);
  dialogs.fontAnswers.push_back(chosen);
  f.mnuFont->trigger();
  EXPECT_EQ(f.Text3->Caption(), "Liberation Sans Narrow (36), B, I");
  expectCaptionsWhole(f);
}

// The keys start in the line list, not in the stream language list, where a stray arrow key
// changed the language the film is muxed with.
TEST_F(Form1Test, KeysStartInTheLineList) {
  putSetting("ShowWelcome", "0");
  Form1& f = start();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  EXPECT_EQ(QApplication::focusWidget(), f.ListView1[0]);
  const QString language = f.Combo2->currentText();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  EXPECT_EQ(f.Combo2->currentText(), language);
  EXPECT_EQ(Subtitles.Language(0), language);
}

}  // namespace
}  // namespace kestrava
