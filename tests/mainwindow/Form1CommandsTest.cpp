#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <functional>
#include <set>

#include "Form1Fixture.h"
#include "ToolFixtures.h"
#include "authoring/TempFolder.h"
#include "common/widgets/Info.h"
#include "lang/ControlArray.h"
#include "lang/LangDoc.h"
#include "render/FrameGrab.h"

namespace kestrava {
namespace {

const QByteArray kTwoCues =
    "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nWorld\r\n";
const QByteArray kGerman =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Lang>\n  <Private Creator=\"Bernd\" ProgramVersion=\"1\"/>\n</Lang>\n";

// Whether a command did what it must: a spy looks before the command runs and gives the check
// that answers afterwards.
using Reached = std::function<bool()>;
using Spy = std::function<Reached()>;

// Commands whose handlers come with the selection and position dialogs, the options dialog,
// batch conversion and the script runner: their rows say what they must reach, and are checked
// once those handlers are connected.
const std::set<QString> kAwaitingTheirHandler = {};

// The four shortcuts of the menu.
const struct Shortcut {
  const char* name;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
} kShortcuts[] = {{"Ctrl+A", Qt::Key_A, Qt::ControlModifier},
                  {"Ctrl+S", Qt::Key_S, Qt::ControlModifier},
                  {"Ctrl+D", Qt::Key_D, Qt::ControlModifier},
                  {"F8", Qt::Key_F8, Qt::NoModifier}};

class Form1Commands : public test::Form1Fixture {
 protected:
  void SetUp() override {
    Form1Fixture::SetUp();
    // Every dialog of our own is closed without its OK: only which one opened counts here.
    setModalRunner([this](QDialog& dialog) {
      shownDialogs.push_back(dialog.objectName());
      return static_cast<int>(QDialog::Rejected);
    });
  }

  // The window as a user finds it: active, with a language file and a script in the program
  // folder, a film open, and a subtitle file of two rows in the first tab, its first row
  // chosen.
  Form1& startWithFilmAndRows() {
    test::AviFixture small;
    small.seconds = 1;
    small.extraArgs = test::kTitledStreams;
    QString error;
    const auto made = test::makeAvi(films.filePath("film.avi"), small, &error);
    EXPECT_TRUE(made) << error.toStdString();
    film = made.value_or(QString());
    putSetting("ShowWelcome", "0");
    folder.write("German.Kestrava.exe.xml", kGerman);
    folder.write("a.kvx", "# a\r\n");
    srt = folder.write("film.srt", kTwoCues);
    Form1& f = start();
    f.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    QString name = film;
    EXPECT_TRUE(f.OpenAnAviFile(name, false, false));
    // The subtitle tabs stay as they are when another film opens.
    ProgramOptions.UnLoadSrt = false;
    ensureRows();
    return f;
  }
  // Gives every command the same start: the rows loaded, the first one chosen, the keys in
  // the list (which hides the stream panel).
  void ensureRows() {
    Form1& f = *form;
    if (Subtitles.SrtFiles(0) != srt) {
      f.selectStripTab(0);
      ASSERT_TRUE(f.LoadFileToList(srt, true));
    }
    QTreeWidget* list = f.ListView1[0];
    f.ShowEditOnly(false);
    list->setFocus();
    list->clearSelection();
    list->setCurrentItem(list->topLevelItem(0));
    list->topLevelItem(0)->setSelected(true);
  }

  // --- spies ----------------------------------------------------------------------------------
  Spy fileDialogFor(const QString& pattern) {
    return [this, pattern] {
      dialogs.fileRequests.clear();
      return Reached([this, pattern] {
        return dialogs.fileRequests.size() == 1 && !dialogs.fileRequests[0].filters.empty() &&
               dialogs.fileRequests[0].filters[0].patterns.contains(pattern);
      });
    };
  }
  Spy dialog(const QString& name) {
    return [this, name] {
      shownDialogs.clear();
      return Reached([this, name] { return shownDialogs == std::vector<QString>{name}; });
    };
  }
  Spy fontDialog() {
    return [this] {
      dialogs.fontRequests.clear();
      return Reached([this] { return dialogs.fontRequests.size() == 1; });
    };
  }
  Spy colorDialog(std::function<OleColor()> color) {
    return [this, color] {
      dialogs.colorRequests.clear();
      return Reached([this, color] {
        return dialogs.colorRequests.size() == 1 && dialogs.colorRequests[0].color == color();
      });
    };
  }
  Spy flips(std::function<bool()> state) {
    return [state] { return Reached([state, before = state()] { return state() != before; }); };
  }
  Spy outlineWidth(int width) {
    return [this, width] {
      form->mnuOutlineWidthValue_Click((width + 1) % 5);
      return Reached([this, width] {
        return Subtitles.OutlineWidth(0) == width && form->mnuOutlineWidthValue[width]->isChecked() &&
               form->toolbarButton(form->Toolbar1, QString("out%1").arg(width))->isChecked();
      });
    };
  }
  // The preview switch: turned on, it grabs the film's frame.
  Spy previewOn() {
    return [this] {
      if (form->mnuPreview->isChecked()) form->mnuPreview_Click();
      FrameWidth = 0;
      return Reached([this] { return form->mnuPreview->isChecked() && FrameWidth == 720; });
    };
  }
  Spy tagBecomes(const QString& tag) {
    return [this, tag] {
      Subtitles.tab(0).setTag(0, QString());
      return Reached([tag] { return Subtitles.tab(0).rows[0].tag == tag; });
    };
  }
  Spy nothingHappens() {
    return [this] { return Reached([this, before = observe()] { return observe() == before; }); };
  }

  // What the commands change that a user can see: the dialogs and messages they open, the
  // check marks and pressed buttons, and what they write into the window's state.
  QStringList observe() {
    Form1& f = *form;
    QStringList seen;
    seen << QString("dialogs %1 %2 %3 %4 %5")
                .arg(dialogs.fileRequests.size())
                .arg(dialogs.messages.size())
                .arg(dialogs.colorRequests.size())
                .arg(dialogs.fontRequests.size())
                .arg(shownDialogs.size());
    for (const QAction* item : f.findChildren<QAction*>()) {
      if (item->isCheckable()) {
        seen << item->objectName() + item->property("key").toString() + controlName(item) +
                    (item->isChecked() ? " down" : " up");
      }
    }
    seen << LangFile << Subtitles.SrtFiles(0) << QString::number(Subtitles.count())
         << (Subtitles.tab(0).rows.empty() ? QString() : Subtitles.tab(0).rows[0].tag)
         << QString("fit %1 width %2").arg(Subtitles.FitFont(0)).arg(Subtitles.OutlineWidth(0))
         << QString("panel %1 outside %2 unloaded %3")
                .arg(f.Info1->isVisible())
                .arg(f.ListView2[0]->isVisible())
                .arg(f.isUnloaded())
         << f.lblStatus->text() << f.txtShadowBevel->text();
    return seen;
  }
  static QString controlName(const QAction* item) {
    const std::optional<int> index = controlIndex(item);
    return index ? QString("(%1)").arg(*index) : QString();
  }

  // Every item of the menu bar (the hidden line menu included) and every button of the two
  // toolbars, as the window holds them.
  std::vector<QAction*> everyCommandItem() {
    std::vector<QAction*> items;
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
      for (QAction* item : menu->actions()) {
        if (item->isSeparator()) continue;
        if (item->menu()) {
          walk(item->menu());
        } else {
          items.push_back(item);
        }
      }
    };
    for (QAction* top : form->menuBar()->actions()) {
      if (top->menu()) walk(top->menu());
    }
    for (QToolBar* bar : {form->Toolbar2, form->Toolbar1}) {
      for (QAction* button : bar->actions()) {
        if (qobject_cast<QToolButton*>(bar->widgetForAction(button))) items.push_back(button);
      }
    }
    return items;
  }
  static QString nameOf(const QAction* item) {
    const QString key = item->property("key").toString();
    return key.isEmpty() ? item->objectName() + controlName(item) : key;
  }
  // A toolbar button is clicked as the user clicks it; a menu item is chosen, unless a menu
  // would not let the user choose it (hidden or disabled).
  void choose(QAction* item) {
    for (QToolBar* bar : {form->Toolbar2, form->Toolbar1}) {
      if (QWidget* button = bar->widgetForAction(item)) {
        QTest::mouseClick(button, Qt::LeftButton);
        return;
      }
    }
    if (item->isVisible() && item->isEnabled()) item->trigger();
  }
  void press(QWidget* focus, const Shortcut& key) { QTest::keyClick(focus, key.key, key.modifiers); }

  // What every item must reach, by name.
  std::map<QString, Spy> spies() {
    Form1& f = *form;
    const Spy openFilm = fileDialogFor("*.avi");
    const Spy openSubtitles = fileDialogFor("*.srt");
    // The road starts: it asks for the muxer, which the program folder does not hold.
    const Spy createDivX = dialog("frmAskForDivXMux");
    const Spy fit = flips([] { return Subtitles.FitFont(0); });
    const Spy fitButton = [this, fit] {
      const Reached flipped = fit();
      return Reached([this, flipped] {
        const bool buttonDown = form->toolbarButton(form->Toolbar2, "FitFont")->isChecked();
        return flipped() && buttonDown == form->mnuFitFont->isChecked();
      });
    };
    std::map<QString, Spy> rows = {
        {"mnuOpenAvi", openFilm},
        {"mnuOpenSrt", openSubtitles},
        {"mnuCloseThisSrt", nothingHappens()},  // hidden: never chosen
        {"mnuCloseSrt",
         [] { return Reached([] { return Subtitles.SrtFiles(0).isEmpty() && Subtitles.tab(0).rows.empty(); }); }},
        {"mnuOptions", dialog("Form2")},
        {"mnuBatchConvert", dialog("frmBatch")},
        {"mnuExit", [this] { return Reached([this] { return form->isUnloaded(); }); }},
        {"mnuFitFont", fitButton},
        {"mnuFont", fontDialog()},
        {"mnuForeColor", colorDialog([&f] { return f.tabForeColor(0); })},
        {"mnuOutlineColor", colorDialog([&f] { return f.tabOutlineColor(0); })},
        {"mnuShadowColor", colorDialog([&f] { return f.tabShadowColor(0); })},
        {"mnuPreview", previewOn()},
        {"mnuMakeDivX", createDivX},
        {"mnuBatch(0)", nothingHappens()},  // "None batch file", hidden while a script exists
        {"mnuBatch(1)", [this] {
           return Reached([this] { return form->lblStatus->text() == "Batch commands executed in file a.kvx"; });
         }},
        {"mnuCreateLang", dialog("frmCreateLang")},
        {"mnuLangDef(0)", nothingHappens()},  // "Default", hidden
        {"mnuLangDef(1)", [] { return Reached([] { return LangFile == "German.Kestrava.exe"; }); }},
        {"mnuWelcome", dialog("frmWelcome")},
        {"mnuAbout", dialog("frmAbout")},
        {"mnuforSelectedSubs", nothingHappens()},  // the line menu's title
        {"mnuLeftAl", tagBecomes("|l")},
        {"mnuCenterAl", tagBecomes("|c")},
        {"mnuRightAl", tagBecomes("|r")},
        {"mnuSetPosAlign", dialog("Form3")},
        {"mnuSelectSub", dialog("frmSelectSubs")},
        {"OpenAvi", openFilm},
        {"AviInfo",
         [this] {
           return Reached([this] {
             Info& panel = *form->Info1;
             return panel.isVisible() && form->children().last() == &panel &&
                    panel.isAncestorOf(QApplication::focusWidget()) &&
                    form->toolbarButton(form->Toolbar2, "AviInfo")->isChecked();
           });
         }},
        {"OpenSrt", openSubtitles},
        {"OnlyOut",
         [this] {
           return Reached([this] {
             return form->ListView2[0]->isVisible() && !form->ListView1[0]->isVisible() &&
                    form->toolbarButton(form->Toolbar2, "OnlyOut")->isChecked();
           });
         }},
        {"FitFont", fitButton},
        {"CreateDivX", createDivX},
        {"Options", dialog("Form2")},
        {"font", fontDialog()},
        {"color", colorDialog([&f] { return f.tabForeColor(0); })},
        {"outcolor", colorDialog([&f] { return f.tabOutlineColor(0); })},
        {"shadowcolor", colorDialog([&f] { return f.tabShadowColor(0); })},
    };
    for (int i = 0; i < 5; ++i) {
      rows[QString("mnuOutlineWidthValue(%1)").arg(i)] = outlineWidth(i);
      rows[QString("out%1").arg(i)] = outlineWidth(i);
    }
    return rows;
  }

  // Inside a running command: no item, button, shortcut or dropped file starts another.
  void expectNoOtherCommandStarts() {
    Form1& f = *form;
    ASSERT_TRUE(f.commandRunning());
    for (QAction* item : everyCommandItem()) {
      if (item == f.mnuExit) continue;  // below, last
      SCOPED_TRACE(nameOf(item).toStdString());
      const QStringList before = observe();
      choose(item);
      EXPECT_EQ(observe(), before);
    }
    for (QWidget* focus : std::initializer_list<QWidget*>{f.ListView1[0], f.txtShadowBevel}) {
      for (const Shortcut& key : kShortcuts) {
        SCOPED_TRACE(key.name);
        focus->setFocus();
        const QStringList before = observe();
        press(focus, key);
        EXPECT_EQ(observe(), before);
      }
    }
    {
      const QStringList before = observe();
      QMimeData data;
      data.setUrls({QUrl::fromLocalFile(folder.write("other.srt", kTwoCues))});
      // As a file manager drops: the window is entered first, then dropped on.
      QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&f, &enter);
      QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&f, &drop);
      EXPECT_FALSE(drop.isAccepted());
      EXPECT_EQ(observe(), before);
    }
    const QStringList before = observe();
    f.mnuExit->trigger();
    EXPECT_EQ(observe(), before);
    f.ListView1[0]->setFocus();
  }
  // Once the command has ended, commands start again.
  void expectCommandsStartAgain() {
    Form1& f = *form;
    EXPECT_FALSE(f.commandRunning());
    const Reached reached = fileDialogFor("*.srt")();
    press(f.ListView1[0], kShortcuts[1]);
    EXPECT_TRUE(reached());
  }

  QTemporaryDir films;
  QString film;
  QString srt;
};

// Built from the menu tree: every item of the menu bar, the line menu and both toolbars has a
// row, and choosing it reaches what its row says.
TEST_F(Form1Commands, EveryMenuItemAndToolbarButtonReachesItsCommand) {
  Form1& f = startWithFilmAndRows();
  std::map<QString, Spy> rows = spies();
  std::set<QString> seen;
  QAction* exit = nullptr;
  for (QAction* item : everyCommandItem()) {
    const QString name = nameOf(item);
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(rows.count(name)) << "no row for this item";
    seen.insert(name);
    if (item == f.mnuExit) {
      exit = item;
      continue;
    }
    ensureRows();
    const Reached reached = rows[name]();
    choose(item);
    if (kAwaitingTheirHandler.count(name)) {
      EXPECT_FALSE(reached()) << "reaches its command now: take it off kAwaitingTheirHandler";
    } else {
      EXPECT_TRUE(reached());
    }
  }
  for (const auto& [name, spy] : rows) EXPECT_TRUE(seen.count(name)) << name.toStdString() << " is in no menu";

  // As the menus show them.
  EXPECT_FALSE(f.mnuCloseThisSrt->isVisible());
  EXPECT_FALSE(f.mnuforSelectedSubs->isEnabled());
  EXPECT_FALSE(f.mnuLangDef[0]->isVisible());
  EXPECT_FALSE(f.mnuBatch[0]->isVisible());

  ASSERT_NE(exit, nullptr);
  const Reached unloaded = rows["mnuExit"]();
  exit->trigger();
  EXPECT_TRUE(unloaded());
}

// Ctrl+A, Ctrl+S, Ctrl+D and F8 run their menu commands wherever the keys are: a list, a
// drop-down list, a slider, and the shadow box, which would take Ctrl+A as "select all".
TEST_F(Form1Commands, TheFourShortcutsReachTheirCommandsFromEveryControl) {
  Form1& f = startWithFilmAndRows();
  const std::vector<Spy> commands = {fileDialogFor("*.avi"), fileDialogFor("*.srt"), dialog("frmAskForDivXMux"),
                                     previewOn()};
  for (QWidget* focus : std::initializer_list<QWidget*>{f.ListView1[0], f.txtShadowBevel, f.Combo2, f.cmbType,
                                                         f.Combo3, f.Slider1, f.Slider2}) {
    for (std::size_t k = 0; k < std::size(kShortcuts); ++k) {
      SCOPED_TRACE(focus->objectName().toStdString() + " " + kShortcuts[k].name);
      ensureRows();
      f.txtShadowBevel->setText("-3");
      focus->setFocus();
      ASSERT_EQ(QApplication::focusWidget(), focus);
      const int selectedRows = static_cast<int>(f.ListView1[0]->selectedItems().size());
      const Reached reached = commands[k]();
      press(focus, kShortcuts[k]);
      EXPECT_TRUE(reached());
      // The control did not take the key as its own.
      EXPECT_EQ(f.txtShadowBevel->text(), "-3");
      EXPECT_FALSE(f.txtShadowBevel->hasSelectedText());
      EXPECT_EQ(f.ListView1[0]->selectedItems().size(), selectedRows);
    }
  }
}

// Opening a film lets the window's events run before the stream panel shows: a key or a click
// that waited there started its command in the middle of the opening.
TEST_F(Form1Commands, NoCommandStartsWhileAFilmOpens) {
  Form1& f = startWithFilmAndRows();
  ProgramOptions.AutoShowAviInfo = true;
  dialogs.fileAnswers.push_back({true, {folder.write("broken.avi", "RIFF")}, 0});
  bool ran = false;
  QTimer::singleShot(0, &f, [&] {
    ran = true;
    expectNoOtherCommandStarts();
  });
  f.mnuOpenAvi->trigger();
  EXPECT_TRUE(ran) << "the opening let no events run";
  EXPECT_TRUE(f.Info1->isVisible());
  expectCommandsStartAgain();
}

// The DivX road waits in a dialog of its own while another road holds "tmp": the dialog still
// works, and nothing else starts meanwhile.
TEST_F(Form1Commands, NoCommandStartsWhileTheRoadWaits) {
  test::installProgramTools(folder.path());
  Form1& f = startWithFilmAndRows();
  ASSERT_EQ(AviFile, film);
  const QString tmp = folder.file("tmp");
  QDir().mkpath(tmp);
  TempFolderLock other;
  ASSERT_TRUE(other.open(tmp, nullptr));
  ASSERT_TRUE(other.tryLock());
  bool waited = false;
  setModalRunner([&](QDialog& dialog) {
    if (dialog.objectName() != "TempFolderWait") return static_cast<int>(QDialog::Rejected);
    waited = true;
    expectNoOtherCommandStarts();
    return static_cast<int>(QDialog::Rejected);  // gives this run up
  });
  f.mnuMakeDivX->trigger();
  EXPECT_TRUE(waited);
  expectCommandsStartAgain();
}

}  // namespace
}  // namespace kestrava
