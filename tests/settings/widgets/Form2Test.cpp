#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>
#include <functional>
#include <map>

#include "Form2Fixture.h"
#include "documents/widgets/BatchScriptEditor.h"
#include "settings/SettingsFile.h"

namespace kestrava {
namespace {

using test::Form2Test;

// Every option away from its default (and in range, so OK could store it again).
void setEveryOptionOffDefault() {
  // BatchToRun is not set here, because its value has to name a script in the test's own folder;
  // the caller fills it in.
  Options& o = ProgramOptions;
  o.setUseBmpToXSub(false);
  o.deleteTemp = false;
  o.deleteBmp = true;
  o.deleteOther = true;
  o.ReplaceDivX = true;
  o.FrameForPreview = 7;
  // A height other than 0 is what turns the "Force video height" check box on when the dialog
  // opens; 0 means not forced.
  o.ForceVideoHeight = 480;
  o.UsePalMode1 = true;
  // More than 1 turns the "load many times" box on, and 4 stays inside the 1 to 8 that OK accepts.
  o.LoadSubManyTimes = 4;
  o.UnLoadSrt = false;
  o.LoadSrtAuto = false;
  o.LoadSrtAutoFolder = true;
  o.LoadSrtAutoFolderText = "/srv/subs";
  o.LoadAviAuto = false;
  o.LoadAviAutoFolder = true;
  o.LoadAviAutoFolderText = "/srv/films";
  o.ShowDos = false;
  o.ShowDosPause = false;
  o.WaitToEndDos = false;
  // An index into the console list, counted from 0, so 3 is "Normal no focus".
  o.ShowDosCombo = 3;
  o.RunDivX = true;
  o.AutoShowAviInfo = true;
}

// The complete file OK writes from the defaults. It is compared byte for byte, so the order of the
// keys counts as much as their values. True is written as -1 and false as 0. BackColor holds blue
// in its third byte: 255 * 65536 = 16711680.
const char* kDefaultKeys =
    "[General]\n"
    "ReplaceDivX=0\n"
    "UseBmpToXSub=-1\n"
    "BatchToRun=\n"
    "deleteTemp=-1\n"
    "deleteBmp=0\n"
    "deleteOther=0\n"
    "UnLoadSrt=-1\n"
    "LoadSrtAuto=-1\n"
    "LoadSrtAutoFolder=0\n"
    "LoadSrtAutoFolderText=\n"
    "LoadAviAuto=-1\n"
    "LoadAviAutoFolder=0\n"
    "LoadAviAutoFolderText=\n"
    "BackColor=16711680\n"
    "ShowDos=-1\n"
    "ShowDosPause=-1\n"
    "WaitToEndDos=-1\n"
    "ShowDosCombo=0\n"
    "RunDivX=0\n"
    "AutoShowAviInfo=0\n"
    "FrameForPreview=50\n"
    "ForceVideoHeight=0\n"
    "UsePalMode1=0\n"
    "LoadSubManyTimes=1\n";

TEST_F(Form2Test, LoadValuesShowsTheOptionsInForce) {
  setEveryOptionOffDefault();
  // A real file, because the Batch page reads the script named here. Its comment line is not
  // listed as a command, so List1[1] is expected to hold one entry for the two lines.
  ProgramOptions.BatchToRun = folder.write("Run.kvx", "# Hello\r\nPosAlignment , r\r\n");
  // The colour comes from the main window and not from ProgramOptions, so it has to be set on
  // host.
  host.backColor = rgbColor(10, 20, 30);
  // The state of chkAtRightClick is asked of the file manager's entry itself; it is no stored
  // option.
  verb.there = true;
  const auto f = open();
  EXPECT_TRUE(f->optReplace->isChecked());
  EXPECT_FALSE(f->optAdd_->isChecked());
  EXPECT_TRUE(f->optUseDivXMuxOnly->isChecked());
  EXPECT_FALSE(f->optUseBmpToxSub->isChecked());
  EXPECT_FALSE(f->chkDeleteTemp->isChecked());
  EXPECT_TRUE(f->chkDeleteBmp->isChecked());
  EXPECT_TRUE(f->chkDeleteOther->isChecked());
  EXPECT_FALSE(f->chkUnLoadSrt->isChecked());
  EXPECT_FALSE(f->chkLoadSrtAuto->isChecked());
  EXPECT_TRUE(f->chkLoadSrtAutoFolder->isChecked());
  EXPECT_EQ(f->txtLoadSrtAutoFolder->text(), "/srv/subs");
  EXPECT_FALSE(f->chkLoadAviAuto->isChecked());
  EXPECT_TRUE(f->chkLoadAviAutoFolder->isChecked());
  EXPECT_EQ(f->txtLoadAviAutoFolder->text(), "/srv/films");
  EXPECT_EQ(f->backColor(), rgbColor(10, 20, 30));
  EXPECT_EQ(f->lblBackColor->palette().color(QPalette::Window), QColor(10, 20, 30));
  EXPECT_FALSE(f->chkShowDos->isChecked());
  EXPECT_FALSE(f->chkShowDosPause->isChecked());
  EXPECT_FALSE(f->chkWaitToEndDos->isChecked());
  EXPECT_EQ(f->cmbShowDos->currentIndex(), 3);
  EXPECT_TRUE(f->chkRunDivX->isChecked());
  EXPECT_TRUE(f->chkAutoShowAviInfo->isChecked());
  EXPECT_EQ(f->txtFrameForPreview->text(), "7");
  EXPECT_TRUE(f->chkForceVideoHeight->isChecked());
  EXPECT_EQ(f->txtForceVideoHeight->text(), "480");
  EXPECT_TRUE(f->chkUsePalMode1->isChecked());
  EXPECT_TRUE(f->chkLoadSubManyTimes->isChecked());
  EXPECT_EQ(f->txtLoadSubManyTimes->text(), "4");
  EXPECT_TRUE(f->chkAtRightClick->isChecked());
  EXPECT_EQ(f->batchEditor->Text1->text(), ProgramOptions.BatchToRun);
  EXPECT_EQ(f->batchEditor->List1[1]->count(), 1);
  EXPECT_FALSE(f->batchEditor->Command10->isEnabled());
  // Nothing is asked of the main window, written or shown by filling the dialog.
  EXPECT_TRUE(host.calls.empty());
  // A settings file may exist at this point, as long as the options have not been written to it.
  // The existence test comes first so that a missing file is not read.
  EXPECT_FALSE(QFile::exists(iniPath()) && iniBytes().contains("ReplaceDivX"));
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(f->TabStrip1->currentIndex(), 0);
}

TEST_F(Form2Test, TheDefaultsShowTheDesignTextsWhereTheyStay) {
  const auto f = open();
  EXPECT_EQ(f->windowTitle(), "Options");
  ASSERT_EQ(f->TabStrip1->count(), 5);
  const QStringList tabs{"General", "Creating DivX", "Fonts", "Batch", "Extra"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(f->TabStrip1->tabText(i), tabs[i]);
    // Tab and page share one index, so Picture1 has to stay in the order of the tabs.
    EXPECT_EQ(f->TabStrip1->widget(i), f->Picture1[i]);
  }
  // The Batch page is the editor widget itself, not a frame around it.
  EXPECT_EQ(f->Picture1[3], f->batchEditor);
  EXPECT_EQ(f->txtFrameForPreview->text(), "50");
  // "570" and "2" stay in view while their boxes are not checked.
  EXPECT_FALSE(f->chkForceVideoHeight->isChecked());
  // The option behind this box is 0 by default, yet the box shows the design's 570 and not "0".
  // The times box below likewise shows 2 while the option holds 1.
  EXPECT_EQ(f->txtForceVideoHeight->text(), "570");
  EXPECT_FALSE(f->chkLoadSubManyTimes->isChecked());
  EXPECT_EQ(f->txtLoadSubManyTimes->text(), "2");
  EXPECT_TRUE(f->optAdd_->isChecked());
  EXPECT_TRUE(f->optUseBmpToxSub->isChecked());
  EXPECT_TRUE(f->chkUnLoadSrt->isChecked());
  EXPECT_TRUE(f->chkWaitToEndDos->isChecked());
  EXPECT_EQ(f->backColor(), rgbColor(0, 0, 255));
  EXPECT_TRUE(f->Command1->isDefault());
  EXPECT_EQ(f->Command1->text(), "Ok");
  EXPECT_EQ(f->Command2->text(), "Cancel");
  // The console's styles, in English whatever the language, with the window style of each.
  const QStringList entries{"Normal with focus", "Minimized with focus", "Maximized with focus", "Normal no focus",
                            "Minimized no focus"};
  // The style is not simply the index plus one: the last entry, at index 4, carries 6. Code that
  // starts the console has to use the item's data and not its position.
  const int styles[] = {1, 2, 3, 4, 6};
  ASSERT_EQ(f->cmbShowDos->count(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(f->cmbShowDos->itemText(i), entries[i]);
    EXPECT_EQ(f->cmbShowDos->itemData(i).toInt(), styles[i]);
  }
  // The buttons count from 0 and their labels from 1, so Command5[4] is "Subtitle 5".
  for (int k = 0; k < 8; ++k) EXPECT_EQ(f->Command5[k]->text(), QString("Subtitle %1").arg(k + 1));
  EXPECT_EQ(f->Frame6->title(), "");
  EXPECT_EQ(f->optUseBmpToxSub->toolTip(),
            "Program will create bitmaps, use BmpToxSub to make them an xSub file and after DivXMux to put them in "
            "final DivX file");
  EXPECT_EQ(f->chkForceVideoHeight->toolTip(), "Usually this is your's TV height");
  // The design's 6090 by 5685 twips are the least it takes.
  EXPECT_GE(f->width(), 406);
  // At 15 twips to a pixel, 6090 / 15 = 406 and 5685 / 15 = 379.
  EXPECT_GE(f->height(), 379);
}

// Each rule holds after loading and follows its driving control; a disabled control keeps
// its value.
TEST_F(Form2Test, EnableRules) {
  using Act = std::function<void(Form2&)>;
  using States = std::map<std::string, bool>;
  // The cleanup rule has two levels. Waiting for the batch enables chkRunDivX and chkDeleteTemp,
  // while chkDeleteBmp and chkDeleteOther also need chkDeleteTemp to be off, since deleting
  // everything already covers them.
  const States cleanupOn{{"chkRunDivX", true}, {"chkDeleteTemp", true}, {"chkDeleteBmp", false}, {"chkDeleteOther", false}};
  // A row tests a rule on loading through options, applied before the dialog opens, or on a change
  // through act, run afterwards. The maps name controls by object name and need to list just those
  // the row is about.
  const struct {
    const char* name;
    std::function<void(Options&)> options;
    Act act;
    States enabled;
    std::map<std::string, QString> texts;
  } cases[] = {
      {"the defaults", {}, {},
       {{"chkRunDivX", true}, {"chkDeleteTemp", true}, {"chkDeleteBmp", false}, {"chkDeleteOther", false},
        {"chkShowDosPause", true}, {"cmbShowDos", true}, {"chkUsePalMode1", true}, {"chkForceVideoHeight", false},
        {"txtForceVideoHeight", false}, {"txtLoadSrtAutoFolder", false}, {"Command3", false},
        {"txtLoadAviAutoFolder", false}, {"Command4", false}, {"Label9", false}, {"Label10", false},
        {"txtLoadSubManyTimes", false}},
       {}},
      {"not waiting for the batch", [](Options& o) { o.WaitToEndDos = false; }, {},
       {{"chkRunDivX", false}, {"chkDeleteTemp", false}, {"chkDeleteBmp", false}, {"chkDeleteOther", false}}, {}},
      {"waiting, not deleting everything", [](Options& o) { o.deleteTemp = false; }, {},
       {{"chkRunDivX", true}, {"chkDeleteTemp", true}, {"chkDeleteBmp", true}, {"chkDeleteOther", true}}, {}},
      {"no console", [](Options& o) { o.ShowDos = false; o.ShowDosCombo = 2; }, {},
       {{"chkShowDosPause", false}, {"cmbShowDos", false}}, {{"cmbShowDos", "Maximized with focus"}}},
      {"a subtitle folder", [](Options& o) { o.LoadSrtAutoFolder = true; }, {},
       {{"txtLoadSrtAutoFolder", true}, {"Command3", true}}, {}},
      {"a film folder", [](Options& o) { o.LoadAviAutoFolder = true; }, {},
       {{"txtLoadAviAutoFolder", true}, {"Command4", true}}, {}},
      {"loading three times", [](Options& o) { o.LoadSubManyTimes = 3; }, {},
       {{"Label9", true}, {"Label10", true}, {"txtLoadSubManyTimes", true}}, {{"txtLoadSubManyTimes", "3"}}},
      {"DivXMux only, no forced height", [](Options& o) { o.setUseBmpToXSub(false); }, {},
       {{"chkUsePalMode1", false}, {"chkForceVideoHeight", true}, {"txtForceVideoHeight", false}},
       {{"txtForceVideoHeight", "570"}}},
      {"DivXMux only, height 600", [](Options& o) { o.setUseBmpToXSub(false); o.ForceVideoHeight = 600; }, {},
       {{"chkUsePalMode1", false}, {"chkForceVideoHeight", true}, {"txtForceVideoHeight", true}},
       {{"txtForceVideoHeight", "600"}}},
      {"bmptoxsub, height 600", [](Options& o) { o.ForceVideoHeight = 600; }, {},
       {{"chkUsePalMode1", true}, {"chkForceVideoHeight", false}, {"txtForceVideoHeight", false}},
       {{"txtForceVideoHeight", "600"}}},
      {"waiting turned off", {}, [](Form2& f) { f.chkWaitToEndDos->setChecked(false); },
       {{"chkRunDivX", false}, {"chkDeleteTemp", false}, {"chkDeleteBmp", false}, {"chkDeleteOther", false}}, {}},
      {"waiting turned off and on", {}, [](Form2& f) {
         // Turning waiting back on must not enable everything it drives: chkDeleteTemp is still
         // checked, so chkDeleteBmp and chkDeleteOther have to stay disabled.
         f.chkWaitToEndDos->setChecked(false);
         f.chkWaitToEndDos->setChecked(true);
       },
       cleanupOn, {}},
      {"deleting everything turned off", {}, [](Form2& f) { f.chkDeleteTemp->setChecked(false); },
       {{"chkDeleteBmp", true}, {"chkDeleteOther", true}}, {}},
      {"the console turned off", {}, [](Form2& f) { f.chkShowDos->setChecked(false); },
       {{"chkShowDosPause", false}, {"cmbShowDos", false}}, {}},
      {"both folders turned on", {}, [](Form2& f) {
         f.chkLoadSrtAutoFolder->setChecked(true);
         f.chkLoadAviAutoFolder->setChecked(true);
       },
       {{"txtLoadSrtAutoFolder", true}, {"Command3", true}, {"txtLoadAviAutoFolder", true}, {"Command4", true}}, {}},
      {"loading many times turned on", {}, [](Form2& f) { f.chkLoadSubManyTimes->setChecked(true); },
       {{"Label9", true}, {"Label10", true}, {"txtLoadSubManyTimes", true}}, {{"txtLoadSubManyTimes", "2"}}},
      {"DivXMux chosen, then a forced height", {}, [](Form2& f) {
         // The height's text box depends on two controls. DivXMux only enables the check box, and
         // the check box then enables the text box.
         f.optUseDivXMuxOnly->setChecked(true);
         f.chkForceVideoHeight->setChecked(true);
       },
       {{"chkUsePalMode1", false}, {"chkForceVideoHeight", true}, {"txtForceVideoHeight", true}},
       {{"txtForceVideoHeight", "570"}}},
      {"the height cleared, unchecked and checked again", {}, [](Form2& f) {
         // Checking the box fills an empty text with 570 again, so the user does not start from a
         // blank that OK would refuse.
         f.optUseDivXMuxOnly->setChecked(true);
         f.chkForceVideoHeight->setChecked(true);
         f.txtForceVideoHeight->clear();
         f.chkForceVideoHeight->setChecked(false);
         f.chkForceVideoHeight->setChecked(true);
       },
       {{"txtForceVideoHeight", true}}, {{"txtForceVideoHeight", "570"}}},
      {"a typed height stays", {}, [](Form2& f) {
         // Text typed after the box was checked is left as it is, even an out-of-range -4; judging
         // it is OK's work, not that of the enable rules.
         f.optUseDivXMuxOnly->setChecked(true);
         f.txtForceVideoHeight->setText("0");
         f.chkForceVideoHeight->setChecked(true);
         f.txtForceVideoHeight->setText("-4");
       },
       {{"txtForceVideoHeight", true}}, {{"txtForceVideoHeight", "-4"}}},
      // Choosing a method never clears the other method's check box.
      {"back to bmptoxsub", {}, [](Form2& f) {
         // Both check boxes are marked on the way and the first method is chosen again at the end,
         // so the enabled states must follow the method in force and not the marks.
         f.chkUsePalMode1->setChecked(true);
         f.optUseDivXMuxOnly->setChecked(true);
         f.chkForceVideoHeight->setChecked(true);
         f.optUseBmpToxSub->setChecked(true);
       },
       {{"chkUsePalMode1", true}, {"chkForceVideoHeight", false}, {"txtForceVideoHeight", false}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramOptions = Options{};
    if (c.options) c.options(ProgramOptions);
    const auto f = open();
    if (c.act) c.act(*f);
    for (const auto& [name, on] : c.enabled) {
      // Looked up by object name, so renaming a control breaks its rows. The assertion below ends
      // the test before a null pointer could be used.
      QWidget* control = f->findChild<QWidget*>(QString::fromStdString(name));
      ASSERT_NE(control, nullptr) << name;
      EXPECT_EQ(control->isEnabled(), on) << name;
    }
    for (const auto& [name, text] : c.texts) {
      QWidget* control = f->findChild<QWidget*>(QString::fromStdString(name));
      // The texts map covers two kinds of control. qobject_cast gives null for the other kind, so
      // a line edit is compared by its text and a combo box by its current entry.
      if (auto* box = qobject_cast<QLineEdit*>(control)) {
        EXPECT_EQ(box->text(), text) << name;
      }
      if (auto* list = qobject_cast<QComboBox*>(control)) {
        EXPECT_EQ(list->currentText(), text) << name;
      }
    }
  }
  // The checked boxes of the method not chosen keep their marks.
  ProgramOptions = Options{};
  // The dialogs of the loop are gone with their scope, so the marks are checked on a fresh one
  // opened from the defaults.
  const auto f = open();
  f->chkUsePalMode1->setChecked(true);
  f->optUseDivXMuxOnly->setChecked(true);
  f->chkForceVideoHeight->setChecked(true);
  f->optUseBmpToxSub->setChecked(true);
  EXPECT_TRUE(f->chkUsePalMode1->isChecked());
  EXPECT_TRUE(f->chkForceVideoHeight->isChecked());
}

TEST_F(Form2Test, OkStoresEveryControlAndWritesThe24KeysInOrder) {
  const auto f = open();
  // Stands for a script written on the Batch page. It is what makes OK call rebuildBatchMenu, the
  // first call in the list expected below.
  f->batchEditor->BatchesChanged = true;
  f->optReplace->setChecked(true);
  // Checked before DivXMux only is chosen, which disables it. OK must still store UsePalMode1 as
  // true: being disabled does not turn an option off.
  f->chkUsePalMode1->setChecked(true);
  f->optUseDivXMuxOnly->setChecked(true);
  f->batchEditor->Text1->setText("/x/run me.kvx");
  f->chkDeleteTemp->setChecked(false);
  f->chkDeleteBmp->setChecked(true);
  f->chkDeleteOther->setChecked(true);
  f->chkUnLoadSrt->setChecked(false);
  f->chkLoadSrtAuto->setChecked(false);
  f->chkLoadSrtAutoFolder->setChecked(true);
  f->txtLoadSrtAutoFolder->setText("/subs");
  f->chkLoadAviAuto->setChecked(false);
  f->chkLoadAviAutoFolder->setChecked(true);
  f->txtLoadAviAutoFolder->setText("/films");
  ColorDialogResult red;
  red.accepted = true;
  red.color = rgbColor(255, 0, 0);
  // One answer for one click. Had the label asked twice, the second request would have been
  // cancelled and recorded, and the count below would fail.
  dialogs.colorAnswers = {red};
  f->show();
  QTest::mouseClick(f->lblBackColor, Qt::LeftButton);
  ASSERT_EQ(dialogs.colorRequests.size(), 1u);
  // The colour dialog has to start from the colour in force, here the default blue.
  EXPECT_EQ(dialogs.colorRequests[0].color, rgbColor(0, 0, 255));
  EXPECT_EQ(dialogs.colorRequests[0].owner, f.get());
  EXPECT_EQ(f->backColor(), rgbColor(255, 0, 0));
  // The main window has it only on OK.
  EXPECT_TRUE(host.calls.empty());
  f->chkShowDosPause->setChecked(false);
  f->cmbShowDos->setCurrentIndex(3);
  // This disables the pause box and the console list, yet the list's index 3 must still reach
  // ShowDosCombo.
  f->chkShowDos->setChecked(false);
  f->chkRunDivX->setChecked(true);
  // Turning waiting off last disables chkRunDivX and the delete boxes after they were set. Their
  // marks are stored all the same, as the checks on RunDivX, deleteBmp and deleteOther show.
  f->chkWaitToEndDos->setChecked(false);
  f->chkAutoShowAviInfo->setChecked(true);
  // Blanks inside a number are dropped, so this is 12 and the height below is 600.
  f->txtFrameForPreview->setText(" 1 2");
  f->chkForceVideoHeight->setChecked(true);
  f->txtForceVideoHeight->setText(" 6 00");
  f->chkLoadSubManyTimes->setChecked(true);
  f->txtLoadSubManyTimes->setText("3");
  f->chkAtRightClick->setChecked(true);

  f->Command1->click();
  EXPECT_EQ(f->result(), QDialog::Accepted);
  EXPECT_TRUE(dialogs.messages.empty()) << messages().join("\n").toStdString();
  const Options& o = ProgramOptions;
  EXPECT_EQ(o.BatchToRun, "/x/run me.kvx");
  EXPECT_TRUE(o.ReplaceDivX);
  EXPECT_FALSE(o.UseBmpToXSub);
  // No control sets the width; it follows from choosing DivXMux only. The same 640 goes to the
  // main window through setRenderWidth, where the default method gives 720.
  EXPECT_EQ(o.BitmapWidth, 640);
  EXPECT_FALSE(o.deleteTemp);
  EXPECT_TRUE(o.deleteBmp);
  EXPECT_TRUE(o.deleteOther);
  EXPECT_FALSE(o.UnLoadSrt);
  EXPECT_FALSE(o.LoadSrtAuto);
  EXPECT_TRUE(o.LoadSrtAutoFolder);
  EXPECT_EQ(o.LoadSrtAutoFolderText, "/subs");
  EXPECT_FALSE(o.LoadAviAuto);
  EXPECT_TRUE(o.LoadAviAutoFolder);
  EXPECT_EQ(o.LoadAviAutoFolderText, "/films");
  EXPECT_FALSE(o.ShowDos);
  EXPECT_FALSE(o.ShowDosPause);
  EXPECT_FALSE(o.WaitToEndDos);
  EXPECT_EQ(o.ShowDosCombo, 3);
  EXPECT_TRUE(o.RunDivX);
  EXPECT_TRUE(o.AutoShowAviInfo);
  EXPECT_EQ(o.FrameForPreview, 12);
  EXPECT_EQ(o.ForceVideoHeight, 600);
  EXPECT_TRUE(o.UsePalMode1);
  EXPECT_EQ(o.LoadSubManyTimes, 3);
  // The main window in OK's order: the batch menu, the surface's width, its colour, the frame.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"rebuildBatchMenu", "setRenderWidth 640", "setRenderBackColor 255",
                                                  "setPreviewChecked off", "runPreviewCommand at frame 12"}));
  // The preview is switched off and the preview command is then run, which turns it on again with
  // the new frame, so it ends as it began.
  EXPECT_TRUE(host.preview);
  EXPECT_EQ(verb.puts, std::vector<bool>{true});
  // Red is 255 in the lowest byte, so BackColor is 255. The path with a blank in it is written
  // without quotes.
  EXPECT_EQ(iniBytes(),
            "[General]\n"
            "ReplaceDivX=-1\n"
            "UseBmpToXSub=0\n"
            "BatchToRun=/x/run me.kvx\n"
            "deleteTemp=0\n"
            "deleteBmp=-1\n"
            "deleteOther=-1\n"
            "UnLoadSrt=0\n"
            "LoadSrtAuto=0\n"
            "LoadSrtAutoFolder=-1\n"
            "LoadSrtAutoFolderText=/subs\n"
            "LoadAviAuto=0\n"
            "LoadAviAutoFolder=-1\n"
            "LoadAviAutoFolderText=/films\n"
            "BackColor=255\n"
            "ShowDos=0\n"
            "ShowDosPause=0\n"
            "WaitToEndDos=0\n"
            "ShowDosCombo=3\n"
            "RunDivX=-1\n"
            "AutoShowAviInfo=-1\n"
            "FrameForPreview=12\n"
            "ForceVideoHeight=600\n"
            "UsePalMode1=-1\n"
            "LoadSubManyTimes=3\n");
  // Read back, the file gives the options that were stored.
  const Options stored = ProgramOptions;
  // ProgramOptions is overwritten by what the file gives, so the copy has to be taken first. A key
  // written in a form readOptions does not understand would show up as a difference here.
  ProgramOptions = readOptions();
  EXPECT_EQ(ProgramOptions, stored);
}

TEST_F(Form2Test, OkWithNothingChangedStoresTheOptionsAsTheyWere) {
  const struct {
    const char* name;
    std::function<void(Options&)> options;
    // Holds one line at most; an empty value means the file equals kDefaultKeys.
    QByteArray keys;  // what differs from the defaults' keys, as "key=value" lines to replace
    std::vector<std::string> calls;
  } cases[] = {
      {"the defaults", {}, "", {"setRenderWidth 720", "setRenderBackColor 16711680"}},
      {"a console style beyond the list stores the first", [](Options& o) { o.ShowDosCombo = 7; },
       "ShowDosCombo=0", {"setRenderWidth 720", "setRenderBackColor 16711680"}},
      {"a console style below the list", [](Options& o) { o.ShowDosCombo = -1; }, "ShowDosCombo=0",
       {"setRenderWidth 720", "setRenderBackColor 16711680"}},
      {"a forced height with bmptoxsub is kept", [](Options& o) { o.ForceVideoHeight = 600; },
       "ForceVideoHeight=600", {"setRenderWidth 720", "setRenderBackColor 16711680"}},
      {"loading once stores 1 whatever its box holds", [](Options& o) { o.LoadSubManyTimes = 1; }, "",
       {"setRenderWidth 720", "setRenderBackColor 16711680"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(iniPath());
    ProgramOptions = Options{};
    if (c.options) c.options(ProgramOptions);
    host.calls.clear();
    const auto f = open();
    // The box is unchecked in these rows, so its 0 is neither refused nor stored, and
    // LoadSubManyTimes has to come out as 1.
    f->txtLoadSubManyTimes->setText("0");
    f->Command1->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    // The width and colour go to the main window even when nothing changed, but an unchanged frame
    // must not start a new grab.
    EXPECT_EQ(host.calls, c.calls);
    QByteArray expected = kDefaultKeys;
    if (!c.keys.isEmpty()) {
      const QByteArray key = c.keys.left(c.keys.indexOf('=') + 1);
      // The newline in the search ties the key to the start of a line, and adding 1 steps past it.
      // For "ForceVideoHeight=600" the text from there to the next newline, "ForceVideoHeight=0",
      // is replaced. The section line comes before the first key, so that key has a newline in
      // front of it too.
      const qsizetype at = expected.indexOf("\n" + key) + 1;
      expected.replace(at, expected.indexOf('\n', at) - at, c.keys);
    }
    EXPECT_EQ(iniBytes(), expected);
    EXPECT_EQ(ProgramOptions.LoadSubManyTimes, 1);
  }
}

// Cancel, Escape and the close box store nothing and write nothing; each rebuilds the batch
// menu when the Batch page wrote a script, which the close box did not.
TEST_F(Form2Test, CancelEscapeAndTheCloseBoxChangeNothing) {
  const struct {
    const char* name;
    std::function<void(Form2&)> close;
  } ways[] = {
      {"Cancel", [](Form2& f) { f.Command2->click(); }},
      {"Escape", [](Form2& f) { QTest::keyClick(f.txtFrameForPreview, Qt::Key_Escape); }},
      {"the close box", [](Form2& f) { f.close(); }},
  };
  for (const auto& way : ways) {
    // Each way out runs twice because a script written on the Batch page is not undone by leaving
    // the dialog: the menu must then be rebuilt although the options are dropped.
    for (const bool scriptWritten : {false, true}) {
      SCOPED_TRACE(std::string(way.name) + (scriptWritten ? ", a script written" : ""));
      ProgramOptions = Options{};
      host.calls.clear();
      verb.puts.clear();
      const auto f = open();
      f->show();
      // From here on the controls are moved away from the options, so that a way out that stored
      // anything would be caught by the comparisons below.
      f->txtFrameForPreview->setText("99");
      f->optReplace->setChecked(true);
      f->optUseDivXMuxOnly->setChecked(true);
      f->chkAtRightClick->setChecked(true);
      f->batchEditor->Text1->setText("/x/run.kvx");
      // Set directly, without writing a script, because this flag is all the closing code should
      // need.
      f->batchEditor->BatchesChanged = scriptWritten;
      way.close(*f);
      EXPECT_FALSE(f->isVisible());
      EXPECT_EQ(f->result(), QDialog::Rejected);
      EXPECT_EQ(ProgramOptions, Options{});
      EXPECT_EQ(host.calls, scriptWritten ? std::vector<std::string>{"rebuildBatchMenu"} : std::vector<std::string>{});
      EXPECT_TRUE(verb.puts.empty());
      EXPECT_FALSE(QFile::exists(iniPath()));
    }
  }
  // Enter is OK wherever the focus is.
  const auto f = open();
  f->show();
  // The key goes to a text box and not to the button; the dialog passes it on to its default
  // button, Command1.
  QTest::keyClick(f->txtFrameForPreview, Qt::Key_Return);
  EXPECT_EQ(f->result(), QDialog::Accepted);
  // The loop left ProgramOptions at the defaults, so this OK writes exactly the default keys, with
  // no trace of the 99 typed before.
  EXPECT_EQ(iniBytes(), kDefaultKeys);
}

TEST_F(Form2Test, AChangedPreviewFrameIsGrabbedWhenThePreviewIsOn) {
  const struct {
    const char* name;
    const char* typed;
    bool previewOn;
    std::int32_t stored;
    bool grabbed;
  } cases[] = {
      {"a new frame, preview on", "80", true, 80, true},
      {"a new frame, preview off", "80", false, 80, false},
      {"the same frame", "50", true, 50, false},
      {"a blank, 1, a blank and 5", " 1 5", true, 15, true},
      {"the same frame with blanks and a sign", " +5 0", true, 50, false},
      {"the first frame", "-1", true, -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramOptions = Options{};
    host.calls.clear();
    // Whether a grab happens is decided by the main window's preview state, so it has to be set
    // before the click.
    host.preview = c.previewOn;
    const auto f = open();
    f->txtFrameForPreview->setText(c.typed);
    f->Command1->click();
    EXPECT_EQ(ProgramOptions.FrameForPreview, c.stored);
    // The command must run with the new frame already stored; the recorded text carries the frame
    // in force at the time of the call.
    const std::vector<std::string> grab{"setPreviewChecked off", "runPreviewCommand at frame " + std::to_string(c.stored)};
    // Skips setRenderWidth and setRenderBackColor, which come first on OK, and leaves the preview
    // calls. Frames are compared as numbers, so " +5 0" is still 50 and the rest must be empty.
    const std::vector<std::string> tail(host.calls.begin() + 2, host.calls.end());
    EXPECT_EQ(tail, c.grabbed ? grab : std::vector<std::string>{});
    // A grab switches the preview off and on again, and an OK without one leaves it alone; in both
    // cases the user's setting survives.
    EXPECT_EQ(host.preview, c.previewOn);
    EXPECT_TRUE(iniBytes().contains("\nFrameForPreview=" + QByteArray::number(c.stored) + "\n"));
  }
}

TEST_F(Form2Test, TheHelpButtonsShowTheirFixedTexts) {
  // A language changes neither.
  ASSERT_TRUE(LangDoc().loadBytes("<Kestrava><Form2_Module s1=\"Nichts\"/></Kestrava>"));
  // Opened after the language was loaded, so that a text taken from the language would show up in
  // the messages.
  const auto f = open();
  f->Command11->click();
  f->Command7->click();
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].text,
            "PALMODE1:\r\nMoves subtitles to NTSC save area for PAL->NTSC conversion.\r\n\r\nPALMODE2 (default):\r\n"
            "Use original subtitle position.");
  EXPECT_EQ(dialogs.messages[1].text,
            "Check this and type a big number (like 570) and 99% the subtitles will appear at the bottom of the movie");
  for (const MessageRequest& m : dialogs.messages) {
    EXPECT_EQ(m.title, "Kestrava");
    EXPECT_EQ(m.buttons, MsgButtons::Ok);
    EXPECT_EQ(m.icon, MsgIcon::None);
  }
  EXPECT_EQ(ProgramOptions, Options{});
}

TEST_F(Form2Test, TheFileManagersEntryFollowsItsBox) {
  const struct {
    const char* name;
    bool there;
    bool checked;
    QString problem;
  } cases[] = {
      {"there, kept", true, true, ""},
      {"there, removed", true, false, ""},
      {"missing, added", false, true, ""},
      {"missing, left out", false, false, ""},
      {"cannot be written", false, true, "Can not write the desktop entry /apps/x.desktop: Permission denied."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the whole state, which also empties puts, so one recorded call is expected in each
    // case.
    verb = test::VerbState{c.there, c.problem, {}};
    dialogs.messages.clear();
    const auto f = open();
    EXPECT_EQ(f->chkAtRightClick->isChecked(), c.there);
    // The box is set after its starting state was checked, so a row where both are equal tests an
    // OK with no change to the entry.
    f->chkAtRightClick->setChecked(c.checked);
    f->Command1->click();
    // The entry decides itself whether anything is to be done.
    EXPECT_EQ(verb.puts, std::vector<bool>{c.checked});
    // A failure in the entry is passed on word for word and shown once; success is silent.
    EXPECT_EQ(messages(), c.problem.isEmpty() ? QStringList{} : QStringList{c.problem});
    EXPECT_EQ(f->result(), QDialog::Accepted);
    // The options are saved all the same.
    EXPECT_TRUE(iniBytes().startsWith("[General]\nReplaceDivX=0\n"));
  }
}

TEST_F(Form2Test, AFailedSaveIsTold) {
  // A folder standing at the settings file's path makes the write fail whoever runs the test,
  // which taking away permissions would not do for root.
  ASSERT_TRUE(QDir().mkpath(iniPath()));
  const auto f = open();
  f->txtFrameForPreview->setText("51");
  f->Command1->click();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  // The reason after the path comes from the system and can vary, so just the start of the message
  // is compared.
  EXPECT_TRUE(dialogs.messages[0].text.startsWith("Can not write the settings file " + iniPath() + ": "))
      << dialogs.messages[0].text.toStdString();
  // The options are in force for this run, and the dialog closes.
  EXPECT_EQ(ProgramOptions.FrameForPreview, 51);
  EXPECT_EQ(f->result(), QDialog::Accepted);
}

TEST_F(Form2Test, AListFontForATabNotOpenIsWrittenToItsKeysAtOnce) {
  const FontDialogResult chosen = test::chosenFont("Liberation Serif", 12, true, true);
  // Two answers for three requests: the third font dialog, opened by Command5[6], finds none left
  // and counts as cancelled.
  dialogs.fontAnswers = {chosen, chosen};
  // Two open tabs, indexes 0 and 1. The second has its own size and character set, so the request
  // and the font given back can be told from the first tab's.
  host.openTabFonts = {FontSetting{"MS Sans Serif", 8, false, false, 1}, FontSetting{"Liberation Mono", 9.5, false, true, 177}};
  const auto f = open();
  f->Command5[4]->click();  // "Subtitle 5": tab index 4 is not open
  ASSERT_EQ(dialogs.fontRequests.size(), 1u);
  EXPECT_EQ(dialogs.fontRequests[0].family, "MS Sans Serif");
  EXPECT_EQ(dialogs.fontRequests[0].pointSize, 8);
  EXPECT_EQ(dialogs.fontRequests[0].owner, f.get());
  // The keys carry the tab's index from 0, so "Subtitle 5" writes L4. They are in the file before
  // OK or Cancel, and bold and italic are written as 1, not as the -1 of the options.
  EXPECT_EQ(iniBytes(), "[General]\nFontNameL4=Liberation Serif\nFontSizeL4=12\nFontBoldL4=1\nFontItalicL4=1\nFontCharsetL4=1\n");
  EXPECT_TRUE(host.givenFonts.empty());

  // "Subtitle 2": tab index 1 is open, and its lists take the font; the file is left alone.
  f->Command5[1]->click();
  ASSERT_EQ(dialogs.fontRequests.size(), 2u);
  EXPECT_EQ(dialogs.fontRequests[1].family, "Liberation Mono");
  // The tab's 9.5 points reach the font dialog as 10.
  EXPECT_EQ(dialogs.fontRequests[1].pointSize, 10);
  ASSERT_EQ(host.givenFonts.size(), 1u);
  EXPECT_EQ(host.givenFonts[0].first, 1);
  EXPECT_EQ(host.givenFonts[0].second.name, "Liberation Serif");
  // The name comes from the font chosen, but the character set is the one the tab already had: 177
  // stays 177.
  EXPECT_EQ(host.givenFonts[0].second.charset, 177);
  // Taken before the cancelled request and Cancel, so that both can be shown to leave the file as
  // it was.
  const QByteArray keys = iniBytes();

  // A cancelled dialog changes nothing, and Cancel does not undo a font chosen.
  f->Command5[6]->click();
  f->Command2->click();
  EXPECT_EQ(iniBytes(), keys);
  EXPECT_EQ(host.givenFonts.size(), 1u);
}

TEST_F(Form2Test, TheFolderButtonsAndTheColourKeepTheirValueWhenCancelled) {
  // The folder buttons are enabled only while their check boxes are on, and click() does nothing
  // on a disabled button.
  ProgramOptions.LoadSrtAutoFolder = true;
  ProgramOptions.LoadAviAutoFolder = true;
  ProgramOptions.LoadSrtAutoFolderText = "/srv/subs";
  ProgramOptions.LoadAviAutoFolderText = "/srv/films";
  FolderDialogResult picked;
  picked.accepted = true;
  picked.folder = folder.path();
  // One answer, used up by Command3, so the request from Command4 is cancelled and its text box
  // must keep the old folder.
  dialogs.folderAnswers = {picked};
  const auto f = open();
  f->show();
  f->Command3->click();
  f->Command4->click();  // cancelled
  ASSERT_EQ(dialogs.folderRequests.size(), 2u);
  // The folder already in the text box is where the folder dialog starts.
  EXPECT_EQ(dialogs.folderRequests[0].startFolder, "/srv/subs");
  EXPECT_EQ(dialogs.folderRequests[1].startFolder, "/srv/films");
  EXPECT_EQ(dialogs.folderRequests[0].owner, f.get());
  EXPECT_EQ(f->txtLoadSrtAutoFolder->text(), folder.path());
  EXPECT_EQ(f->txtLoadAviAutoFolder->text(), "/srv/films");

  QTest::mouseClick(f->lblBackColor, Qt::LeftButton);  // cancelled
  // The request was made although it was cancelled, so the unchanged colour below is not merely a
  // click that went nowhere.
  EXPECT_EQ(dialogs.colorRequests.size(), 1u);
  EXPECT_EQ(f->backColor(), rgbColor(0, 0, 255));
  // A colour chosen and then Cancel leaves the main window's colour and the key alone.
  ColorDialogResult green;
  green.accepted = true;
  green.color = rgbColor(0, 255, 0);
  dialogs.colorAnswers = {green};
  QTest::mouseClick(f->lblBackColor, Qt::LeftButton);
  EXPECT_EQ(f->backColor(), rgbColor(0, 255, 0));
  f->Command2->click();
  // The dialog shows the chosen green, but the main window keeps its own colour until OK.
  EXPECT_EQ(host.backColor, rgbColor(0, 0, 255));
  EXPECT_TRUE(host.calls.empty());
  EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(Form2Test, TheBatchPageAsksTheMainWindowForItsCommandsAndGivesTheScriptToRun) {
  ProgramOptions.BatchToRun = folder.write("Run.kvx", "# run\r\nPosAlignment , l\r\n");
  // An answer for the Select command alone. The alignment command finds none, which stands for a
  // cancelled window.
  host.selectAnswers = {QString(R"(Select 2, "-"A, "")")};
  const auto f = open();
  f->batchEditor->CommandListIndex = 1;
  f->batchEditor->mnuSelect->trigger();
  f->batchEditor->mnuPosAl->trigger();  // cancelled
  EXPECT_EQ(host.calls, (std::vector<std::string>{"askSelectCommand", "askPosAlignmentCommand"}));
  // One command came from the script and one from the Select answer; the cancelled command must
  // add no empty entry.
  EXPECT_EQ(f->batchEditor->List1[1]->count(), 2);
  // "Clear" and OK: no script runs after a SubRip load.
  f->batchEditor->Command6->click();
  f->Command1->click();
  EXPECT_EQ(ProgramOptions.BatchToRun, "");
  // The key is written with an empty value and not left out.
  EXPECT_TRUE(iniBytes().contains("\nBatchToRun=\n"));
  // The script itself is as it was: nothing was saved.
  EXPECT_EQ(test::readBytes(folder.file("Run.kvx")), "# run\r\nPosAlignment , l\r\n");
}

}  // namespace
}  // namespace kestrava
