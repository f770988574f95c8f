/*
 * Checks how a loaded language document changes the texts of live Qt windows. TestForm builds a
 * window with many kinds of controls, its texts() turns the current captions and tooltips into a
 * map, changes() reduces two such maps to the differing entries, and expectTexts() compares those
 * with a list. The tests load rows or XML, call ApplyLanguage and then compare. The document
 * behind LangDoc() is shared state, so a load decides what the following ApplyLanguage or
 * GetModuleString calls see.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <map>

#include "LangTestSupport.h"
#include "lang/Messages.h"
#include "lang/widgets/ApplyLanguage.h"
#include "lang/widgets/PlainToolTip.h"

// A control with a caption of its own, as the engraved label has.
class CaptionWidget : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString caption READ caption WRITE setCaption)

 public:
  using QWidget::QWidget;
  QString caption() const { return caption_; }
  void setCaption(const QString& caption) { caption_ = caption; }

 private:
  // The class exists only in this test, so the language code can reach this text solely through
  // the caption property of the meta-object.
  QString caption_;
};

namespace kestrava {
namespace {

using test::LangRow;
using test::LangTest;
using test::languageXml;
using Texts = std::map<std::string, QString>;

// Makes a control that is a child of parent, is found by its object name and sits in the parent's
// layout. The parent must already have a layout, because layout() is used without a check. Members
// of a control array share one name and differ only in their index.
template <typename T>
T* named(QWidget* parent, const char* name, std::optional<int> index = std::nullopt) {
  auto* widget = new T(parent);
  widget->setObjectName(name);
  // Without an index the widget stays unmarked and controlIndex() has no value for it.
  if (index) setControlIndex(widget, *index);
  parent->layout()->addWidget(widget);
  return widget;
}

// Makes an action that the caller still has to add to a menu or toolbar. With a null parent the
// caller must also delete it. An empty name serves for toolbar buttons, which the language keys
// address by position.
QAction* action(QObject* parent, const char* name, const QString& text, const QString& tip,
                std::optional<int> index = std::nullopt) {
  auto* item = new QAction(text, parent);
  item->setObjectName(name);
  item->setToolTip(tip);
  if (index) setControlIndex(item, *index);
  return item;
}

// Derives each tooltip from the tab's text, so tab B gets the tooltip tip B and a text that lands
// on the wrong tab shows up in the comparison.
void addTabs(QTabBar* tabs, std::initializer_list<const char*> texts) {
  for (const char* text : texts) {
    const int i = tabs->addTab(text);
    tabs->setTabToolTip(i, QString("tip ") + text);
  }
}

// A window with one control of every kind the translation tells apart.
struct TestForm {
  // Held by value, it owns the widgets, the timer and the dialog below as its children or
  // descendants, and they go away with it. Apart from mnuLangDef, the pointers that follow only
  // refer to them.
  QMainWindow window;
  QLabel* lblTitle;
  QCheckBox* chkIn;
  QLineEdit* Text1;
  QComboBox* Combo1;
  QGroupBox* Frame1;
  QTabBar* TabStrip1;
  QTabWidget* TabStrip2;
  QTreeWidget* ListView3;
  QTreeWidget* ListView1[2];
  QToolBar* Toolbar2;
  QLabel* lblFont[2];
  QTabBar* TabStrip9[2];
  QMenu* mnuFile;
  QAction* mnuOpenAvi;
  QAction* mnuLangDef[2];
  QTimer* Timer1;
  CaptionWidget* cap1;
  QDialog* dialog;
  QLabel* dialogTitle;
  // Controls inside containers: a tab page, a frame, the status bar, a toolbar.
  QLabel* lblOnPage;
  QCheckBox* chkInFrame;
  QLabel* lblStatus4;
  QLineEdit* txtShadowBevel;

  // Builds the form in an order that later steps rely on: a container gets its layout before
  // named() puts something into it, and most tooltips are set in one loop near the end, when the
  // listed controls have their names and indexes.
  TestForm() {
    window.setObjectName("frmTest");
    window.setWindowTitle("Test form");
    auto* central = new QWidget(&window);
    central->setLayout(new QVBoxLayout);
    window.setCentralWidget(central);

    lblTitle = named<QLabel>(central, "lblTitle");
    lblTitle->setText("Title");
    chkIn = named<QCheckBox>(central, "chkIn");
    chkIn->setText("Inside");
    Text1 = named<QLineEdit>(central, "Text1");
    Text1->setText("typed");
    Combo1 = named<QComboBox>(central, "Combo1");
    Frame1 = named<QGroupBox>(central, "Frame1");
    Frame1->setTitle("Frame");
    Frame1->setLayout(new QVBoxLayout);
    chkInFrame = named<QCheckBox>(Frame1, "chkInFrame");
    chkInFrame->setText("In frame");
    // Made without a parent; the status bar takes it over in addWidget, so it sits outside the
    // central widget.
    lblStatus4 = new QLabel("Status");
    lblStatus4->setObjectName("lblStatus4");
    window.statusBar()->addWidget(lblStatus4);
    TabStrip1 = named<QTabBar>(central, "TabStrip1");
    addTabs(TabStrip1, {"A", "B", "C"});
    TabStrip2 = named<QTabWidget>(central, "TabStrip2");
    auto* page = new QWidget;
    page->setLayout(new QVBoxLayout);
    lblOnPage = named<QLabel>(page, "lblOnPage");
    lblOnPage->setText("On page");
    TabStrip2->addTab(page, "P");
    TabStrip2->addTab(new QWidget, "Q");
    TabStrip2->setTabToolTip(0, "tip P");
    TabStrip2->setTabToolTip(1, "tip Q");
    ListView3 = named<QTreeWidget>(central, "ListView3");
    ListView3->setHeaderLabels({"Number", "Start", "End"});
    for (int i = 0; i < 2; ++i) {
      ListView1[i] = named<QTreeWidget>(central, "ListView1", i);
      ListView1[i]->setHeaderLabels({"H1", "H2"});
      lblFont[i] = named<QLabel>(central, "lblFont", i);
      lblFont[i]->setText(QString("Font %1").arg(i));
      TabStrip9[i] = named<QTabBar>(central, "TabStrip9", i);
      addTabs(TabStrip9[i], {"X", "Y"});
    }
    cap1 = named<CaptionWidget>(central, "cap1");
    cap1->setCaption("Engraved");

    Toolbar2 = new QToolBar(&window);
    Toolbar2->setObjectName("Toolbar2");
    window.addToolBar(Toolbar2);
    Toolbar2->addAction(action(Toolbar2, "", "OpenAvi", "Open it"));
    // The separator is an action too and takes position 2, which makes OpenSrt number 3. Its
    // tooltip lets a test see that Toolbar2_2_ToolTipText arrives here.
    Toolbar2->addSeparator()->setToolTip("separator");
    Toolbar2->addAction(action(Toolbar2, "", "OpenSrt", "Open srt"));
    txtShadowBevel = new QLineEdit;
    txtShadowBevel->setObjectName("txtShadowBevel");
    // addWidget wraps the line edit in an action, so texts() records a fourth toolbar entry
    // besides the tooltip of the edit itself.
    Toolbar2->addWidget(txtShadowBevel);

    mnuFile = window.menuBar()->addMenu("File");
    mnuFile->setObjectName("mnuFile");
    mnuOpenAvi = action(&window, "mnuOpenAvi", "Open avi...", "tip open avi");
    mnuFile->addAction(mnuOpenAvi);
    QMenu* mnuLanguages = mnuFile->addMenu("Languages");  // unnamed: no control of ours
    for (int i = 0; i < 2; ++i) {
      // Items made without a parent are still the window's through its menus.
      mnuLangDef[i] =
          action(nullptr, "mnuLangDef", i ? "English" : "Default", QString("tip %1").arg(i), i);
      mnuLanguages->addAction(mnuLangDef[i]);
    }
    Timer1 = new QTimer(&window);
    Timer1->setObjectName("Timer1");

    // Has to run after the controls are named and indexed, since both go into the tooltip. Text1
    // has no index and gets tip Text1-1, while member 1 of ListView1 gets tip ListView11. Starting
    // from distinct, non-empty tooltips makes a cleared or misplaced one visible.
    for (QWidget* w : std::initializer_list<QWidget*>{lblTitle, chkIn, Text1, Combo1, Frame1,
                                                      TabStrip1, TabStrip2, ListView3, Toolbar2,
                                                      cap1, ListView1[0], ListView1[1], lblFont[0],
                                                      lblFont[1], TabStrip9[0], TabStrip9[1]}) {
      w->setToolTip("tip " + w->objectName() + QString::number(controlIndex(w).value_or(-1)));
    }

    dialog = new QDialog(&window);
    dialog->setObjectName("Form2");
    dialog->setWindowTitle("Dialog");
    dialog->setLayout(new QVBoxLayout);
    // Has the same object name as the window's title label, so only the section of the owning
    // window tells the two apart.
    dialogTitle = named<QLabel>(dialog, "lblTitle");
    dialogTitle->setText("Dialog title");
  }
  // The two actions have no parent to delete them. This body runs before the member window is
  // destroyed, so the menus still exist, and a QAction takes itself out of its menus when it is
  // deleted.
  ~TestForm() {
    for (QAction* item : mnuLangDef) delete item;
  }

  // Every text of the window, read straight from the widgets.
  Texts texts() const {
    // Keyed by a readable id, not by the key of the language file: tooltips end in .tip, tabs in
    // .tab1 onwards, headers in .h1 onwards, toolbar entries in .b1 onwards, and array members
    // carry their index in brackets.
    Texts t;
    // Tooltips may be stored as HTML so that markup shows literally; converting them back lets the
    // expected texts be written as plain text.
    auto tip = [](const QString& stored) { return plainFromToolTip(stored); };
    auto widget = [&](const std::string& id, const QWidget* w) {
      t[id + ".tip"] = tip(w->toolTip());
    };
    t["title"] = window.windowTitle();
    t["lblTitle"] = lblTitle->text();
    widget("lblTitle", lblTitle);
    t["chkIn"] = chkIn->text();
    widget("chkIn", chkIn);
    t["Text1"] = Text1->text();
    widget("Text1", Text1);
    widget("Combo1", Combo1);
    t["Frame1"] = Frame1->title();
    widget("Frame1", Frame1);
    auto tabBar = [&](const std::string& id, const QTabBar* bar) {
      widget(id, bar);
      // Ids count tabs from 1, as the keys do, while Qt counts from 0: tabText(0) is stored as
      // TabStrip1.tab1.
      for (int i = 0; i < bar->count(); ++i) {
        t[id + ".tab" + std::to_string(i + 1)] = bar->tabText(i);
        t[id + ".tab" + std::to_string(i + 1) + ".tip"] = tip(bar->tabToolTip(i));
      }
    };
    tabBar("TabStrip1", TabStrip1);
    widget("TabStrip2", TabStrip2);
    for (int i = 0; i < TabStrip2->count(); ++i) {
      t["TabStrip2.tab" + std::to_string(i + 1)] = TabStrip2->tabText(i);
      t["TabStrip2.tab" + std::to_string(i + 1) + ".tip"] = tip(TabStrip2->tabToolTip(i));
    }
    auto list = [&](const std::string& id, const QTreeWidget* view) {
      widget(id, view);
      for (int i = 0; i < view->columnCount(); ++i) {
        t[id + ".h" + std::to_string(i + 1)] = view->headerItem()->text(i);
      }
    };
    list("ListView3", ListView3);
    widget("Toolbar2", Toolbar2);
    const QList<QAction*> buttons = Toolbar2->actions();
    for (int i = 0; i < buttons.size(); ++i) {
      t["Toolbar2.b" + std::to_string(i + 1)] = buttons[i]->text();
      t["Toolbar2.b" + std::to_string(i + 1) + ".tip"] = tip(buttons[i]->toolTip());
    }
    for (int i = 0; i < 2; ++i) {
      const std::string n = std::to_string(i);
      list("ListView1(" + n + ")", ListView1[i]);
      t["lblFont(" + n + ")"] = lblFont[i]->text();
      widget("lblFont(" + n + ")", lblFont[i]);
      tabBar("TabStrip9(" + n + ")", TabStrip9[i]);
      t["mnuLangDef(" + n + ")"] = mnuLangDef[i]->text();
      t["mnuLangDef(" + n + ").tip"] = tip(mnuLangDef[i]->toolTip());
    }
    t["mnuFile"] = mnuFile->title();
    widget("mnuFile", mnuFile);
    t["mnuOpenAvi"] = mnuOpenAvi->text();
    t["mnuOpenAvi.tip"] = tip(mnuOpenAvi->toolTip());
    t["cap1"] = cap1->caption();
    widget("cap1", cap1);
    t["lblOnPage"] = lblOnPage->text();
    t["chkInFrame"] = chkInFrame->text();
    t["lblStatus4"] = lblStatus4->text();
    widget("txtShadowBevel", txtShadowBevel);
    t["dialog.title"] = dialog->windowTitle();
    t["dialog.lblTitle"] = dialogTitle->text();
    return t;
  }
};

// What `after` differs in from `before`, as id -> new text.
Texts changes(const Texts& before, const Texts& after) {
  Texts changed;
  for (const auto& [id, text] : after) {
    // Both maps must come from the same form, since at() throws for an id that before does not
    // have. An emptied text counts as a change and is kept as an empty string.
    if (before.at(id) != text) changed[id] = text;
  }
  return changed;
}

// Checks both directions, so a text that should have changed and one that should not have are each
// reported by id.
void expectTexts(const Texts& actual, const Texts& expected) {
  EXPECT_EQ(actual.size(), expected.size());
  for (const auto& [id, text] : expected) {
    const auto it = actual.find(id);
    if (it == actual.end()) {
      ADD_FAILURE() << "unchanged: " << id;
    } else {
      EXPECT_EQ(it->second, text) << id;
    }
  }
  for (const auto& [id, text] : actual) {
    if (!expected.count(id))
      ADD_FAILURE() << "changed unexpectedly: " << id << " = " << text.toStdString();
  }
}

// Section, key and text of each row. Many rows that must have no effect say why in their text, for
// example TabStrip1_4 on a strip of three tabs. An empty text is a real value and clears its
// target, as with chkIn. The literals with \xC3\xB6 are split in two because the letters f that
// follow are hex digits and would otherwise be read as part of the escape.
const std::vector<LangRow> kTestFormRows = {
    {"frmtest_design", "lblTitle", "wrong case"},
    {"frmTest_Design", "frmTest", "Testfenster"},
    {"frmTest_Design", "lblTitle", "Titel"},
    {"frmTest_Design", "lblTitle_ToolTipText", ""},
    {"frmTest_Design", "chkIn", ""},
    {"frmTest_Design", "chkIn_ToolTipText", "<b>bold</b> & <i>more</i>"},
    {"frmTest_Design", "Text1", "a text box has no caption"},
    {"frmTest_Design", "Text1_ToolTipText", "Tippen"},
    {"frmTest_Design", "Combo1", "a combo box has no caption"},
    {"frmTest_Design", "Combo1_ToolTipText", "Liste"},
    {"frmTest_Design", "Frame1", "Rahmen"},
    {"frmTest_Design", "TabStrip1", "a tab strip has no caption"},
    {"frmTest_Design", "TabStrip1_ToolTipText", "nor a tooltip of its own"},
    {"frmTest_Design", "TabStrip1_0", "tabs count from 1"},
    {"frmTest_Design", "TabStrip1_1", "Eins"},
    {"frmTest_Design", "TabStrip1_3", "Drei"},
    {"frmTest_Design", "TabStrip1_3_ToolTipText", "Tipp drei"},
    {"frmTest_Design", "TabStrip1_4", "there is no tab 4"},
    {"frmTest_Design", "TabStrip2_2", "Zwei"},
    {"frmTest_Design", "TabStrip2_1_ToolTipText", "Tipp P"},
    {"frmTest_Design", "TabStrip2_ToolTipText", "nor a tooltip of its own"},
    {"frmTest_Design", "ListView3", "a list view has no caption"},
    {"frmTest_Design", "ListView3_ToolTipText", "nor a tooltip"},
    {"frmTest_Design", "ListView3_1", "Nummer"},
    {"frmTest_Design", "ListView3_1_ToolTipText", "headers have no tooltip"},
    {"frmTest_Design", "ListView3_3", "Ende"},
    {"frmTest_Design", "ListView1_0", "a member list view has no caption"},
    {"frmTest_Design", "ListView1_0_1", "nor translated headers"},
    {"frmTest_Design", "ListView1_0_ToolTipText", "Liste null"},
    {"frmTest_Design", "ListView1_1_ToolTipText", "Liste eins"},
    {"frmTest_Design", "ListView1_ToolTipText", "not a member's key"},
    {"frmTest_Design", "Toolbar2", "a toolbar has no caption"},
    {"frmTest_Design", "Toolbar2_ToolTipText", "nor a tooltip of its own"},
    {"frmTest_Design", "Toolbar2_1_ToolTipText",
     "Avi \xC3\xB6"
     "ffnen"},
    {"frmTest_Design", "Toolbar2_2_ToolTipText", "Trenner"},
    {"frmTest_Design", "Toolbar2_3", "Srt"},
    {"frmTest_Design", "lblFont", "not a member's key"},
    {"frmTest_Design", "lblFont_1", "Schrift eins"},
    {"frmTest_Design", "lblFont_1_ToolTipText", "Schrifttipp"},
    {"frmTest_Design", "TabStrip9_0", "a member tab strip has no caption"},
    {"frmTest_Design", "TabStrip9_0_ToolTipText", "nor a tooltip of its own"},
    {"frmTest_Design", "TabStrip9_1", "nor member 1"},
    {"frmTest_Design", "TabStrip9_0_2", "Ypsilon"},
    {"frmTest_Design", "TabStrip9_1_1_ToolTipText", "Tipp X"},
    {"frmTest_Design", "mnuFile", "&Datei"},
    {"frmTest_Design", "mnuFile_0", "not an array"},
    {"frmTest_Design", "mnuFile_ToolTipText", "menus have no tooltip"},
    {"frmTest_Design", "mnuOpenAvi_ToolTipText", "menu items have no tooltip"},
    {"frmTest_Design", "mnuOpenAvi",
     "Avi \xC3\xB6"
     "ffnen..."},
    {"frmTest_Design", "mnuLangDef", "an array's name alone"},
    {"frmTest_Design", "mnuLangDef_0", "Standard"},
    {"frmTest_Design", "mnuLangDef_0_ToolTipText", "menu items have no tooltip"},
    {"frmTest_Design", "Timer1", "a timer has no caption"},
    {"frmTest_Design", "Timer1_ToolTipText", "nor a tooltip"},
    {"frmTest_Design", "cap1", "Graviert"},
    {"frmTest_Design", "cap1_ToolTipText", "Gravurtipp"},
    {"frmTest_Design", "lblOnPage", "Auf der Seite"},
    {"frmTest_Design", "chkInFrame", "Im Rahmen"},
    {"frmTest_Design", "lblStatus4", "Sprache von"},
    {"frmTest_Design", "txtShadowBevel_ToolTipText", "Versatz"},
    {"Form2_Design", "lblTitle", "another window's text"},
};

// Feeds the whole table to one form. Since the comparison covers the changed texts, an ignored row
// that did take effect appears as an unexpected id.
TEST_F(LangTest, ApplyLanguageSetsExactlyTheKeyedTexts) {
  TestForm form;
  const Texts before = form.texts();
  loadRows(kTestFormRows);
  ApplyLanguage(&form.window);

  // TabStrip1_3 shows up as TabStrip1.tab3, and ListView1_0_ToolTipText as ListView1(0).tip. Rows
  // without an entry in this list, such as ListView1_0_1 or the one in frmtest_design, must leave
  // the form alone.
  expectTexts(changes(before, form.texts()),
              {
                  {"title", "Testfenster"},
                  {"lblTitle", "Titel"},
                  {"lblTitle.tip", ""},
                  {"chkIn", ""},
                  {"chkIn.tip", "<b>bold</b> & <i>more</i>"},
                  {"Text1.tip", "Tippen"},
                  {"Combo1.tip", "Liste"},
                  {"Frame1", "Rahmen"},
                  {"TabStrip1.tab1", "Eins"},
                  {"TabStrip1.tab3", "Drei"},
                  {"TabStrip1.tab3.tip", "Tipp drei"},
                  {"TabStrip2.tab2", "Zwei"},
                  {"TabStrip2.tab1.tip", "Tipp P"},
                  {"ListView3.h1", "Nummer"},
                  {"ListView3.h3", "Ende"},
                  {"ListView1(0).tip", "Liste null"},
                  {"ListView1(1).tip", "Liste eins"},
                  {"Toolbar2.b1.tip", QString::fromUtf8("Avi \xC3\xB6"
                                                        "ffnen")},
                  {"Toolbar2.b2.tip", "Trenner"},
                  {"Toolbar2.b3", "Srt"},
                  {"lblFont(1)", "Schrift eins"},
                  {"lblFont(1).tip", "Schrifttipp"},
                  {"TabStrip9(0).tab2", "Ypsilon"},
                  {"TabStrip9(1).tab1.tip", "Tipp X"},
                  {"mnuFile", "&Datei"},
                  {"mnuOpenAvi", QString::fromUtf8("Avi \xC3\xB6"
                                                   "ffnen...")},
                  {"mnuLangDef(0)", "Standard"},
                  {"cap1", "Graviert"},
                  {"cap1.tip", "Gravurtipp"},
                  {"lblOnPage", "Auf der Seite"},
                  {"chkInFrame", "Im Rahmen"},
                  {"lblStatus4", "Sprache von"},
                  {"txtShadowBevel.tip", "Versatz"},
              });

  // The other window keeps its texts until it is translated itself, from its own section.
  ApplyLanguage(form.dialog);
  // The Form2_Design row was loaded all along; it is this second call, with the dialog as
  // argument, that brings it to the label.
  EXPECT_EQ(form.dialogTitle->text(), "another window's text");
  EXPECT_EQ(form.lblTitle->text(), "Titel");
}

// Text from a language file is shown literally, markup included. A label is switched to plain text
// for this, while a tooltip, which has no format setting, is stored as HTML that renders to the
// wanted characters.
TEST_F(LangTest, TextsFromTheLanguageFileShowAsPlainText) {
  TestForm form;
  // The XML parser removes one level of escaping, so the lt and gt entities arrive as angle
  // brackets and the doubly escaped ampersand as the five characters &amp;, which must then be
  // shown as they are. The line break is written as a character reference, since XML turns a raw
  // line break in an attribute into a blank.
  ASSERT_TRUE(
      LangDoc().loadBytes("<L><frmTest_Design lblTitle=\"&lt;b&gt;not bold&lt;/b&gt;\""
                          " chkIn_ToolTipText=\"&lt;b&gt;not bold&lt;/b&gt;&#10;  two blanks\""
                          " TabStrip1_1_ToolTipText=\"&lt;i&gt;x&lt;/i&gt; &amp;amp;\"/></L>"));
  ApplyLanguage(&form.window);
  // With AutoText, the default of QLabel, this text would be taken for HTML and rendered in bold.
  EXPECT_EQ(form.lblTitle->textFormat(), Qt::PlainText);
  EXPECT_EQ(form.lblTitle->text(), "<b>not bold</b>");
  // A label the file does not name keeps its own format.
  EXPECT_EQ(form.lblFont[0]->textFormat(), Qt::AutoText);

  // Each pair holds a tooltip as stored and the text a user must see. The check box case covers a
  // line break followed by two blanks, which HTML would normally collapse.
  for (const auto& [stored, plain] :
       {std::pair{form.chkIn->toolTip(), QString("<b>not bold</b>\n  two blanks")},
        std::pair{form.TabStrip1->tabToolTip(0), QString("<i>x</i> &amp;")}}) {
    SCOPED_TRACE(plain.toStdString());
    // Qt renders a tooltip that looks like HTML as rich text: what it renders is the plain text.
    ASSERT_TRUE(Qt::mightBeRichText(stored));
    QTextDocument shown;
    shown.setHtml(stored);
    EXPECT_EQ(shown.toPlainText(), plain);
    // The conversion that texts() uses has to undo the stored form exactly, blanks and line break
    // included.
    EXPECT_EQ(plainFromToolTip(stored), plain);
  }
  // A tooltip that cannot be taken for HTML is stored as it is.
  EXPECT_EQ(toolTipFromPlain("Hit <Enter> at above textbox"), "Hit <Enter> at above textbox");
}

// Goes through three states: no document, a document that lacks the section frmTest_Design, and
// one that fails to parse. One form serves for all three, so the first snapshot stays the base
// throughout.
TEST_F(LangTest, WithoutTheWindowsSectionNothingChanges) {
  TestForm form;
  const Texts before = form.texts();
  ApplyLanguage(&form.window);  // no document
  EXPECT_EQ(form.texts(), before);
  // frmTest_Module holds messages, not texts of controls, so it does not stand in for the section
  // that is sought.
  loadRows({{"Form3_Design", "lblTitle", "x"}, {"frmTest_Module", "s1", "y"}});
  ApplyLanguage(&form.window);
  EXPECT_EQ(form.texts(), before);
  // The section itself is complete, but the root element is not closed, so loadBytes fails and the
  // text already read must not reach the label.
  EXPECT_FALSE(LangDoc().loadBytes("<L><frmTest_Design lblTitle=\"half\"/>"));
  ApplyLanguage(&form.window);
  EXPECT_EQ(form.texts(), before);
}

// ApplyLanguage does not go back to the design texts: a key missing from the document leaves
// whatever the control shows at that moment.
TEST_F(LangTest, MissingKeyKeepsTheTextOfTheMomentAndPresentKeyReplacesIt) {
  TestForm form;
  loadRows({{"frmTest_Design", "mnuFile", "Datei"}, {"frmTest_Design", "lblTitle", "Titel"}});
  ApplyLanguage(&form.window);
  form.window.setWindowTitle("set while running");
  form.lblTitle->setText("set while running");
  // This document names only lblTitle, so of the three texts checked below just that one is
  // replaced.
  loadRows({{"frmTest_Design", "lblTitle", "Titre"}});
  ApplyLanguage(&form.window);
  EXPECT_EQ(form.mnuFile->title(), "Datei");  // the previous language's text stays
  EXPECT_EQ(form.window.windowTitle(), "set while running");
  EXPECT_EQ(form.lblTitle->text(), "Titre");
}

// collectLanguageTexts and ApplyLanguage have to agree on the keys. The test samples some keys,
// rules out others and then goes full circle: it builds a document from the collected texts,
// applies it and collects again.
TEST_F(LangTest, CollectedTextsAreTheKeysApplyLanguageReads) {
  TestForm form;
  const QList<LanguageText> texts = collectLanguageTexts(&form.window);
  std::map<QString, QString> byKey;
  for (const LanguageText& t : texts) {
    // emplace reports false when the key is already there. A key given twice would also become a
    // duplicate attribute in the XML built below, which is not well-formed.
    EXPECT_TRUE(byKey.emplace(t.key, t.text).second) << "twice: " << t.key.toStdString();
  }
  // Tabs, headers and toolbar buttons count from 1, array members from 0. So TabStrip9_1_2 is the
  // second tab of member 1, and Toolbar2_3 is the button after the separator.
  const std::map<QString, QString> some = {
      {"frmTest", "Test form"},
      {"lblTitle", "Title"},
      {"Text1_ToolTipText", "tip Text1-1"},
      {"TabStrip1_2", "B"},
      {"TabStrip1_2_ToolTipText", "tip B"},
      {"ListView3_3", "End"},
      {"ListView1_1_ToolTipText", "tip ListView11"},
      {"Toolbar2_3_ToolTipText", "Open srt"},
      {"TabStrip9_1_2", "Y"},
      {"mnuLangDef_1", "English"},
      {"mnuFile", "File"},
      {"cap1", "Engraved"},
  };
  // The subscript adds an empty text for a missing key, which then differs from the expected one,
  // so a missing key fails as well.
  for (const auto& [key, text] : some) EXPECT_EQ(byKey[key], text) << key.toStdString();
  // These keys name a control that has no such text, or, with Form2, another window. count() is
  // used here because it adds nothing to the map.
  for (const char* absent :
       {"Text1", "TabStrip1", "TabStrip1_ToolTipText", "ListView3_ToolTipText", "ListView1_0",
        "ListView1_0_1", "Toolbar2_ToolTipText", "mnuFile_ToolTipText", "mnuOpenAvi_ToolTipText",
        "Timer1", "Timer1_ToolTipText", "Form2"}) {
    EXPECT_EQ(byKey.count(absent), 0u) << absent;
  }

  // A section made of every collected key with a changed text changes every text; the
  // collected texts themselves, like the English file, change none.
  QByteArray xml = "<L><frmTest_Design";
  // Title becomes [Title], and the brackets make even an empty text differ from the old one.
  // toHtmlEscaped also escapes double quotes, which keeps the attribute intact.
  for (const LanguageText& t : texts)
    xml += " " + t.key.toUtf8() + "=\"" + ("[" + t.text + "]").toHtmlEscaped().toUtf8() + "\"";
  xml += "/></L>";
  ASSERT_TRUE(LangDoc().loadBytes(xml));
  ApplyLanguage(&form.window);
  const QList<LanguageText> translated = collectLanguageTexts(&form.window);
  // Stops here if the counts differ, because the loop below reads both lists with one index.
  ASSERT_EQ(translated.size(), texts.size());
  for (qsizetype i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(translated[i].text, "[" + texts[i].text + "]") << texts[i].key.toStdString();
  }
}

// The small language file of the language-file format's worked example, applied to the three
// windows it names: each gets exactly the texts the example lists.
TEST_F(LangTest, WorkedExampleGivesExactlyItsEffects) {
  // Three kinds of sections occur: Private for the credits, _Design for the controls of a window
  // and _Module for messages. The object name of a window picks its section, so Form3 leads to
  // Form3_Design.
  const std::vector<LangRow> example = {
      {"Private", "Creator", "A. Translator"},
      {"Private", "ProgramVersion", "3.5.0"},
      {"Form3_Design", "Form3", "Pos and alignment for selected subtitles"},
      {"Form3_Design", "chkIn", "Inside Alignment"},
      {"Form3_Design", "chkIn_ToolTipText",
       "Check it if you want to set inside alignment for selected subtitles"},
      {"Form3_Design", "Command1", "Cancel"},
      {"Form3_Design", "Command2", "Ok"},
      {"Form3_Module", "s1", "Select something to update"},
      {"Form1_Design", "mnuFile", "File"},
      {"Form1_Design", "Toolbar2_1_ToolTipText", "Open avi"},
      {"Form1_Design", "mnuLangDef_0", "Default"},
      {"Form1_Design", "mnuOutlineWidthValue_0", "0"},
      {"Form2_Design", "TabStrip1_1", "General"},
      {"Module1_Module", "s2", "Frame not found"},
  };
  loadRows(example);

  // Form3: design texts that differ from the example's, and controls the example does not name.
  QDialog form3;
  form3.setObjectName("Form3");
  form3.setWindowTitle("design caption");
  form3.setLayout(new QVBoxLayout);
  auto* chkIn = named<QCheckBox>(&form3, "chkIn");
  auto* chkVert = named<QCheckBox>(&form3, "chkVert");
  auto* command1 = named<QPushButton>(&form3, "Command1");
  auto* command2 = named<QPushButton>(&form3, "Command2");
  auto* txtPos = named<QLineEdit>(&form3, "txtPos");
  // The element type is spelled out because the list mixes QCheckBox and QPushButton pointers,
  // from which no common base would be deduced.
  for (QAbstractButton* b :
       std::initializer_list<QAbstractButton*>{chkIn, chkVert, command1, command2}) {
    b->setText("design " + b->objectName());
    b->setToolTip("design tip " + b->objectName());
  }
  txtPos->setToolTip("design tip txtPos");
  ApplyLanguage(&form3);
  EXPECT_EQ(form3.windowTitle(), "Pos and alignment for selected subtitles");
  EXPECT_EQ(chkIn->text(), "Inside Alignment");
  EXPECT_EQ(chkIn->toolTip(),
            "Check it if you want to set inside alignment for selected subtitles");
  EXPECT_EQ(command1->text(), "Cancel");
  EXPECT_EQ(command1->toolTip(), "design tip Command1");
  EXPECT_EQ(command2->text(), "Ok");
  EXPECT_EQ(chkVert->text(), "design chkVert");
  EXPECT_EQ(chkVert->toolTip(), "design tip chkVert");
  EXPECT_EQ(txtPos->toolTip(), "design tip txtPos");

  // Form1: the menu, the toolbar's first button and member 0 of two menu arrays.
  QMainWindow form1;
  form1.setObjectName("Form1");
  form1.setWindowTitle("Kestrava");
  QMenu* mnuFile = form1.menuBar()->addMenu("design File");
  mnuFile->setObjectName("mnuFile");
  QMenu* mnuOutlineWidth = mnuFile->addMenu("design Outline width");
  mnuOutlineWidth->setObjectName("mnuOutlineWidth");
  std::vector<QAction*> widths, langs;
  for (int i = 0; i < 5; ++i) {
    // The five actions share one name and take the indexes 0 to 4; the document has a key for
    // index 0 alone.
    widths.push_back(action(&form1, "mnuOutlineWidthValue", QString("w%1").arg(i), "", i));
    mnuOutlineWidth->addAction(widths.back());
  }
  for (int i = 0; i < 3; ++i) {
    langs.push_back(action(&form1, "mnuLangDef", QString("lang%1").arg(i), "", i));
    mnuFile->addAction(langs.back());
  }
  // The string passed to addToolBar is the toolbar's window title, so the object name that the
  // keys use has to be set separately.
  auto* toolbar = form1.addToolBar("Toolbar2");
  toolbar->setObjectName("Toolbar2");
  for (const char* key : {"OpenAvi", "AviInfo", "OpenSrt"}) {
    toolbar->addAction(action(toolbar, "", "", QString("design ") + key));
  }
  ApplyLanguage(&form1);
  EXPECT_EQ(form1.windowTitle(), "Kestrava");
  EXPECT_EQ(mnuFile->title(), "File");
  // Its name is the beginning of mnuOutlineWidthValue, yet a key has to match as a whole.
  EXPECT_EQ(mnuOutlineWidth->title(), "design Outline width");
  EXPECT_EQ(toolbar->actions()[0]->toolTip(), "Open avi");
  EXPECT_EQ(toolbar->actions()[1]->toolTip(), "design AviInfo");
  EXPECT_EQ(toolbar->actions()[2]->toolTip(), "design OpenSrt");
  EXPECT_EQ(langs[0]->text(), "Default");
  EXPECT_EQ(langs[1]->text(), "lang1");
  EXPECT_EQ(langs[2]->text(), "lang2");
  EXPECT_EQ(widths[0]->text(), "0");
  for (int i = 1; i < 5; ++i) EXPECT_EQ(widths[i]->text(), QString("w%1").arg(i));

  // Form2: the first tab of its tab strip.
  QDialog form2;
  form2.setObjectName("Form2");
  form2.setWindowTitle("design Options");
  form2.setLayout(new QVBoxLayout);
  // Here TabStrip1 is a QTabWidget, in TestForm a QTabBar; both take the same keys, so TabStrip1_1
  // is the first tab.
  auto* tabStrip = named<QTabWidget>(&form2, "TabStrip1");
  for (const char* tab : {"design General", "design Batch"}) tabStrip->addTab(new QWidget, tab);
  ApplyLanguage(&form2);
  EXPECT_EQ(form2.windowTitle(), "design Options");
  EXPECT_EQ(tabStrip->tabText(0), "General");
  EXPECT_EQ(tabStrip->tabText(1), "design Batch");

  // The messages: Form3's first and the frame grabber's second come from the file.
  EXPECT_EQ(GetModuleString(MessageOwner::Form3, 1, "default"), "Select something to update");
  EXPECT_EQ(GetModuleString(MessageOwner::Module1, 2, "default"), "Frame not found");
  // Module1_Module has s2 but no s1, so the caller's default comes back.
  EXPECT_EQ(GetModuleString(MessageOwner::Module1, 1, "default"), "default");
  EXPECT_EQ(GetModuleString(MessageOwner::Form1, 1, "default"), "default");
}

}  // namespace
}  // namespace kestrava

#include "ApplyLanguageTest.moc"
