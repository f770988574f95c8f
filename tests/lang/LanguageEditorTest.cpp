/*
 * Drives LanguageEditor without a window, by calling its event handlers and reading its fields.
 * The fixture writes an English and a German file to a temporary folder, and open() runs
 * Form_Load, which lists them and loads the English one as the original. A test then chooses a new
 * file in Combo2, clicks nodes in either tree, edits Text2 or txtCreator, and checks the trees,
 * m_NewDoc, m_Dirty and the saved bytes. ScriptedUi supplies the answers to questions and records
 * the messages, so answers must be set before the handler that asks.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "LangTestSupport.h"
#include "TestSupport.h"
#include "lang/LangDoc.h"
#include "lang/LanguageEditor.h"
#include "platform/UiService.h"

namespace kestrava {
namespace {

using test::LangRow;
using test::languageXml;

const QString kEnglish = QStringLiteral("English.Kestrava.exe.xml");
const QString kGerman = QStringLiteral("German.Kestrava.exe.xml");

// Set against the German rows, these cover the ways of matching: Form3 and Command1 are in both
// files, Command2 lacks its key in the German one, and Form3_Module and Form1_Design lack their
// whole section. Label1 has " = " inside its value, the same text that joins key and value in the
// tree.
const std::vector<LangRow> kEnglishRows = {
    {"Private", "Creator", "Kestrava"},
    {"Private", "ProgramVersion", "3.5.0"},
    {"Form3_Design", "Form3", "Pos and alignment for selected subtitles"},
    {"Form3_Design", "Command1", "Cancel"},
    {"Form3_Design", "Command2", "Ok"},
    {"Form3_Module", "s1", "Select something to update"},
    {"Form1_Design", "Label1", "a = b"},
};

// Form2_Design has no original, the version is older than the English one, and the blanks around
// the creator show where the editor trims and where it does not.
const std::vector<LangRow> kGermanRows = {
    {"Private", "Creator", " Hans "},
    {"Private", "ProgramVersion", "3.4.0"},
    {"Form3_Design", "Form3", "Position"},
    {"Form3_Design", "Command1", "Abbrechen"},
    {"Form2_Design", "Form2", "Optionen"},
};

// An editor opened on a program folder holding the English and the German file.
class LanguageEditorTest : public ::testing::Test {
 protected:
  // The files are written but the editor is not opened yet, so a test can replace or remove them
  // before it calls open().
  void SetUp() override {
    folder.write(kEnglish, languageXml(kEnglishRows));
    folder.write(kGerman, languageXml(kGermanRows));
  }
  void open() { editor.Form_Load(); }
  // Gives -1 for a name that is not listed. Tests look the index up when they need it, because it
  // depends on which files the folder holds.
  int entryOf(const LanguageFileList& list, const QString& name) const {
    return static_cast<int>(list.entries.indexOf(name));
  }
  void chooseNew(const QString& name) { editor.Combo2_Click(entryOf(editor.Combo2, name)); }
  // The answer is queued before the click because the handler asks for the name while it runs;
  // std::nullopt stands for a cancelled box. "<create new>" is found as the last entry, wherever
  // the file names before it end.
  void createNew(const std::optional<QString>& answer) {
    ui.inputAnswers.push_back(answer);
    editor.Combo2_Click(static_cast<int>(editor.Combo2.entries.size()) - 1);
  }
  // Gives the node's index in Tree1, or 0 when there is no such entry, since nodes count from 1.
  int original(const char* section, const char* key) const {
    return editor.Tree1.findItem(section, key);
  }
  QStringList texts(const LanguageTree& tree) const {
    // Node 1 is the root, so the result starts with its name and goes on with sections and entries
    // in index order.
    QStringList result;
    for (int i = 1; i <= tree.count(); ++i) result << tree.node(i).text();
    return result;
  }
  QStringList shownMessages() const {
    return ui.messageTexts();
  }
  std::optional<QString> newDocText(const char* section, const char* key) const {
    // Reads the document in memory. What has reached the disk is checked through a separate
    // LanguageDocument or the raw bytes.
    return editor.m_NewDoc.text(QString(section), QString(key));
  }

  test::TempProgramFolder folder;
  ScriptedUi ui;
  // Declared last, the editor is built after the folder and the UI and destroyed before them.
  LanguageEditor editor{QStringLiteral("3.5.0")};
};

TEST_F(LanguageEditorTest, OpensWithTheEnglishFileAsOriginalAndItsPrivateSectionHidden) {
  open();
  EXPECT_EQ(editor.caption(), "Create new language for program Kestrava ver. 3.5.0");
  EXPECT_EQ(editor.Combo1.entries, QStringList({kEnglish, kGerman}));
  EXPECT_EQ(editor.Combo2.entries, QStringList({kEnglish, kGerman, "<create new>"}));
  EXPECT_EQ(editor.Combo1.listIndex, 0);
  EXPECT_EQ(editor.Combo2.listIndex, -1);
  EXPECT_EQ(editor.m_OrigFile, kEnglish);
  // The file has seven entries and the tree shows five: both entries of "Private" are left out
  // together with their section.
  EXPECT_EQ(texts(editor.Tree1),
            QStringList({"Language", "Form3_Design", "Form3 = Pos and alignment for selected subtitles",
                         "Command1 = Cancel", "Command2 = Ok", "Form3_Module",
                         "s1 = Select something to update", "Form1_Design", "Label1 = a = b"}));
  EXPECT_EQ(editor.lblVersion, "3.5.0");
  EXPECT_FALSE(editor.lblVersionRed);
  // Until a new file is chosen its version shows the design text in the default colour.
  EXPECT_EQ(editor.lblVersionEdit, "-");
  EXPECT_FALSE(editor.lblVersionEditRed);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LanguageEditorTest, EnglishIsPreselectedOnlyByItsExactName) {
  // The file comes back under a name that differs in the case of one letter. It is still listed,
  // and before "German", so the list is ordered without regard to case, while the preselection is
  // not.
  QFile::remove(folder.file(kEnglish));
  folder.write("english.Kestrava.exe.xml", languageXml(kEnglishRows));
  open();
  EXPECT_EQ(editor.Combo1.entries, QStringList({"english.Kestrava.exe.xml", kGerman}));
  EXPECT_EQ(editor.Combo1.listIndex, -1);
  EXPECT_EQ(editor.Tree1.count(), 0);
  // "<create new>" then has no original to copy.
  createNew(QStringLiteral("Dansk"));
  EXPECT_EQ(shownMessages(),
            QStringList({"Can not find original/source language. Select one from combo box"}));
  EXPECT_EQ(editor.focusRequest, LanguageEditor::Focus::Combo1);
  EXPECT_EQ(editor.Combo2.listIndex, -1);
  EXPECT_FALSE(QFile::exists(folder.file("Dansk.Kestrava.exe.xml")));
}

TEST_F(LanguageEditorTest, ChoosingAnOriginalEntryShowsItsValueAndMatchesTheNewFile) {
  open();
  editor.Tree1_NodeClick(original("Form1_Design", "Label1"));
  // A value that itself holds " = " is taken whole.
  EXPECT_EQ(editor.Text1, "a = b");
  // No new file yet: nothing is created.
  EXPECT_EQ(editor.Text2, "");
  EXPECT_TRUE(ui.messages.empty());

  // The chosen original entry is matched in the new file as soon as it is chosen.
  ui.answers = {MsgResult::No};
  // Label1 is still chosen in Tree1, so loading the German file looks for it at once and asks
  // about the missing Form1_Design. The answer No is why that section is absent from Tree2 below.
  chooseNew(kGerman);
  EXPECT_EQ(shownMessages(), QStringList({"Section/Node Form1_Design not found. Create it?"}));
  EXPECT_EQ(editor.m_NewFile, kGerman);
  // The field shows " Hans " trimmed; the document itself keeps the blanks.
  EXPECT_EQ(editor.txtCreator, "Hans");
  EXPECT_EQ(editor.lblVersionEdit, "3.4.0");
  EXPECT_TRUE(editor.lblVersionEditRed);
  EXPECT_EQ(texts(editor.Tree2), QStringList({"Language", "Form3_Design", "Form3 = Position",
                                              "Command1 = Abbrechen", "Form2_Design",
                                              "Form2 = Optionen"}));

  editor.Tree1_NodeClick(original("Form3_Design", "Command1"));
  EXPECT_EQ(editor.Text1, "Cancel");
  EXPECT_EQ(editor.Text2, "Abbrechen");
  EXPECT_TRUE(editor.Text2SelectAll);
  EXPECT_EQ(editor.Tree2.chosen, editor.Tree2.findItem("Form3_Design", "Command1"));

  // The root and a section empty Text1 and leave the new side as it was.
  editor.Tree1_NodeClick(1);
  EXPECT_EQ(editor.Text1, "");
  EXPECT_EQ(editor.Text2, "Abbrechen");
  editor.Tree1_NodeClick(editor.Tree1.findSection("Form3_Module"));
  EXPECT_EQ(editor.Text1, "");
  EXPECT_EQ(editor.Tree2.chosen, editor.Tree2.findItem("Form3_Design", "Command1"));
  EXPECT_FALSE(editor.m_Dirty);
}

TEST_F(LanguageEditorTest, MissingSectionIsCreatedAfterTheLastOnlyOnYes) {
  open();
  chooseNew(kGerman);
  // The tree as loaded, to prove first that No changes nothing and then that Yes only adds at the
  // end.
  const QStringList before = texts(editor.Tree2);

  ui.answers = {MsgResult::No};
  editor.Tree1_NodeClick(original("Form3_Module", "s1"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Section/Node Form3_Module not found. Create it?");
  EXPECT_EQ(ui.messages[0].buttons, MsgButtons::YesNo);
  EXPECT_EQ(texts(editor.Tree2), before);
  EXPECT_EQ(editor.Text2, "");
  EXPECT_FALSE(editor.m_NewDoc.section(u"Form3_Module"));
  EXPECT_FALSE(editor.m_Dirty);

  ui.answers = {MsgResult::Yes};
  // The same click asks again, so the earlier No was not remembered.
  editor.Tree1_NodeClick(original("Form3_Module", "s1"));
  EXPECT_EQ(texts(editor.Tree2), before + QStringList({"Form3_Module", "s1 = Select something to update"}));
  // The tree had six nodes; the section becomes the seventh and its entry the eighth, so the
  // chosen node is the last.
  EXPECT_EQ(editor.Tree2.chosen, editor.Tree2.count());
  EXPECT_EQ(editor.Text2, "Select something to update");
  EXPECT_TRUE(editor.Text2SelectAll);
  EXPECT_TRUE(editor.m_Dirty);
  // In the document too, as the last section.
  const pugi::xml_node last = editor.m_NewDoc.xml().document_element().last_child();
  EXPECT_STREQ(last.name(), "Form3_Module");
  EXPECT_EQ(newDocText("Form3_Module", "s1"), QString("Select something to update"));
}

TEST_F(LanguageEditorTest, MissingEntryIsAskedWithItsWholeTextAndAppendedToItsSection) {
  open();
  chooseNew(kGerman);
  // No answer is scripted here and the entry is still created, so an unanswered yes/no question
  // counts as Yes in these tests.
  editor.Tree1_NodeClick(original("Form3_Design", "Command2"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Value/Node \"Command2 = Ok\" not found. Create it?");
  EXPECT_EQ(editor.focusRequest, LanguageEditor::Focus::Text2);
  const int section = editor.Tree2.findSection("Form3_Design");
  // Taken through the section's children, because Form2_Design follows and the new entry is not
  // the last one of the file.
  const std::vector<int> items = editor.Tree2.children(section);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(editor.Tree2.node(items[2]).text(), "Command2 = Ok");
  EXPECT_EQ(editor.Tree2.chosen, items[2]);
  // The document keeps the attribute order: the new key comes last in its section.
  const pugi::xml_node element = editor.m_NewDoc.section(u"Form3_Design");
  EXPECT_STREQ(element.last_attribute().name(), "Command2");
  EXPECT_STREQ(element.last_attribute().value(), "Ok");
  EXPECT_EQ(editor.Text2, "Ok");
  EXPECT_TRUE(editor.m_Dirty);
}

TEST_F(LanguageEditorTest, AutoCreateAsksNothing) {
  open();
  chooseNew(kGerman);
  // With this set, a missing section and a missing key are both created from the original without
  // a question.
  editor.chkAutoCreate = true;
  editor.Tree1_NodeClick(original("Form3_Module", "s1"));
  editor.Tree1_NodeClick(original("Form3_Design", "Command2"));
  editor.Tree1_NodeClick(original("Form1_Design", "Label1"));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(newDocText("Form3_Module", "s1"), QString("Select something to update"));
  EXPECT_EQ(newDocText("Form3_Design", "Command2"), QString("Ok"));
  EXPECT_EQ(newDocText("Form1_Design", "Label1"), QString("a = b"));
  EXPECT_EQ(editor.Text2, "a = b");
}

TEST_F(LanguageEditorTest, EntriesAreKeyedBySectionAndKeyNotByTheirJoinedText) {
  // "Form1_" + "DesignX" and "Form1_Design" + "X" join to the same text.
  folder.write(kEnglish, languageXml({{"Form1_", "DesignX", "one"}, {"Form1_Design", "X", "two"}}));
  folder.write(kGerman, languageXml({{"Form1_", "DesignX", "eins"}}));
  open();
  chooseNew(kGerman);
  editor.chkAutoCreate = true;
  editor.Tree1_NodeClick(original("Form1_Design", "X"));
  EXPECT_EQ(editor.Text2, "two");
  EXPECT_EQ(newDocText("Form1_Design", "X"), QString("two"));
  EXPECT_EQ(newDocText("Form1_", "DesignX"), QString("eins"));
  editor.Tree1_NodeClick(original("Form1_", "DesignX"));
  EXPECT_EQ(editor.Text2, "eins");
  // Back from the new tree to the right original.
  editor.Tree2_NodeClick(editor.Tree2.findItem("Form1_Design", "X"));
  // The way back needs the pair as well: a joined text could lead to the entry "one" instead.
  EXPECT_EQ(editor.Tree1.chosen, original("Form1_Design", "X"));
  EXPECT_EQ(editor.Text1, "two");
}

TEST_F(LanguageEditorTest, UpdateWritesTheDocumentAndTheTreeOnlyWhenTheTextChanged) {
  open();
  chooseNew(kGerman);
  editor.Tree1_NodeClick(original("Form3_Design", "Command1"));
  // Text2 still holds the text the click put there, so the update finds no difference and the
  // document stays clean.
  editor.Command2_Click();  // unchanged
  EXPECT_FALSE(editor.m_Dirty);

  // The angle brackets go into the document and the tree as plain characters; escaping is a matter
  // of the file format.
  editor.Text2 = "Abbruch <New>";
  editor.Command2_Click();
  EXPECT_TRUE(editor.m_Dirty);
  EXPECT_EQ(newDocText("Form3_Design", "Command1"), QString("Abbruch <New>"));
  EXPECT_EQ(editor.Tree2.node(editor.Tree2.chosen).text(), "Command1 = Abbruch <New>");
}

TEST_F(LanguageEditorTest, ControlCharactersAreRefusedWithAMessage) {
  open();
  chooseNew(kGerman);
  editor.Tree1_NodeClick(original("Form3_Design", "Command1"));
  // U+0001 is not allowed in XML 1.0, even as a reference. The text is refused before the document
  // is touched, so the old value and the clean state remain.
  editor.Text2 = QString("Ab") + QChar(0x01) + "bruch";
  editor.Command2_Click();
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].text.contains("control character"));
  EXPECT_EQ(newDocText("Form3_Design", "Command1"), QString("Abbrechen"));
  EXPECT_FALSE(editor.m_Dirty);

  // Line breaks and tabs are characters a file can carry.
  editor.Text2 = "Ab\r\nbruch\t!";
  editor.Command2_Click();
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(newDocText("Form3_Design", "Command1"), QString("Ab\r\nbruch\t!"));

  // The creator is checked as well when saving. The update above left the document changed, so
  // m_Dirty staying true shows that the save stopped before writing.
  editor.txtCreator = QString("Hans") + QChar(0x1B);
  editor.Command1_Click();
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_TRUE(editor.m_Dirty);  // nothing was saved
}

TEST_F(LanguageEditorTest, EnterUpdatesAndWalksOnOverSectionsAndStopsAtTheEnd) {
  open();
  chooseNew(kGerman);
  editor.chkAutoCreate = true;
  // The German file lacks Command2, so this click creates it with "Ok" and the Enter below then
  // has a text to replace.
  editor.Tree1_NodeClick(original("Form3_Design", "Command2"));
  editor.Text2 = "OK!";
  editor.Text2_Enter();
  EXPECT_EQ(newDocText("Form3_Design", "Command2"), QString("OK!"));
  // From the last entry of a section to the first entry of the next.
  EXPECT_EQ(editor.Tree1.chosen, original("Form3_Module", "s1"));
  EXPECT_EQ(editor.Text1, "Select something to update");
  // Arriving at s1 already created it with the original's text. This Enter therefore changes
  // nothing and just moves on, past the section node of Form1_Design.
  editor.Text2_Enter();
  EXPECT_EQ(editor.Tree1.chosen, original("Form1_Design", "Label1"));
  // On the last node: updated, and the walk stays there.
  editor.Text2 = "x = y";
  editor.Text2_Enter();
  EXPECT_EQ(editor.Tree1.chosen, editor.Tree1.count());
  EXPECT_EQ(newDocText("Form1_Design", "Label1"), QString("x = y"));
  // From the root to the first entry of the first section.
  editor.Tree1_NodeClick(1);
  // Node 2 is a section and holds no text, so the walk from node 1 ends on node 3.
  editor.MoveToNextItem();
  EXPECT_EQ(editor.Tree1.chosen, original("Form3_Design", "Form3"));
}

TEST_F(LanguageEditorTest, NewTreeNodesLeadBackToTheOriginal) {
  open();
  chooseNew(kGerman);
  // Form2_Design exists in the German file alone, so there is no original to lead back to.
  editor.Tree2_NodeClick(editor.Tree2.findItem("Form2_Design", "Form2"));
  EXPECT_EQ(shownMessages(), QStringList({"Original item not found"}));
  editor.Tree2_NodeClick(1);
  EXPECT_EQ(editor.Tree1.chosen, 1);
  EXPECT_EQ(editor.Text1, "");
  // One click in the new tree fills both sides: Text1 from the original entry and Text2 from the
  // clicked one.
  editor.Tree2_NodeClick(editor.Tree2.findItem("Form3_Design", "Form3"));
  EXPECT_EQ(editor.Text1, "Pos and alignment for selected subtitles");
  EXPECT_EQ(editor.Text2, "Position");
}

TEST_F(LanguageEditorTest, SaveWritesCreatorAndTheOriginalsVersion) {
  folder.write(kEnglish, languageXml({{"Private", "ProgramVersion", "3.5.0"},
                                      {"Form3_Design", "Form3", "Pos"}}));
  // Without a ProgramVersion the new file shows "?.0.0", which differs from the program's version
  // and is therefore red.
  folder.write(kGerman, languageXml({{"Private", "Creator", "Hans"}, {"Form3_Design", "Form3", "P"}}));
  open();
  chooseNew(kGerman);
  EXPECT_EQ(editor.lblVersionEdit, "?.0.0");
  EXPECT_TRUE(editor.lblVersionEditRed);
  editor.txtCreator = "Grete";
  // No entry was edited before this, yet the file is written: saving stores the creator from the
  // field and takes the version from the original, so the label turns to "3.5.0" and loses its
  // red.
  editor.Command1_Click();
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(editor.lblVersionEdit, "3.5.0");
  EXPECT_FALSE(editor.lblVersionEditRed);

  LanguageDocument saved;
  ASSERT_TRUE(saved.load(folder.file(kGerman)));
  EXPECT_EQ(saved.text(u"Private", u"Creator"), QString("Grete"));
  EXPECT_EQ(saved.text(u"Private", u"ProgramVersion"), QString("3.5.0"));
  EXPECT_EQ(saved.text(u"Form3_Design", u"Form3"), QString("P"));
}

TEST_F(LanguageEditorTest, SaveCreatesPrivateAsTheFirstSection) {
  // The file has no "Private" at all, so saving has to make one. It must come first, since a
  // "Private" further down is not read on opening.
  folder.write(kGerman, languageXml({{"Form3_Design", "Form3", "P"}}));
  open();
  chooseNew(kGerman);
  editor.Command1_Click();  // an empty creator is written too

  LanguageDocument saved;
  ASSERT_TRUE(saved.load(folder.file(kGerman)));
  EXPECT_STREQ(saved.xml().document_element().first_child().name(), "Private");
  EXPECT_EQ(saved.text(u"Private", u"Creator"), QString(""));
  EXPECT_EQ(saved.text(u"Private", u"ProgramVersion"), QString("3.5.0"));
  // Opened again, "Private" is read and hidden as the first section.
  editor.Combo2_Click(entryOf(editor.Combo2, kGerman));
  EXPECT_EQ(editor.lblVersionEdit, "3.5.0");
  EXPECT_EQ(editor.Tree2.findSection("Private"), 0);
}

TEST_F(LanguageEditorTest, PrivateElsewhereThanFirstIsShownAndShowsWhatSaveWrote) {
  folder.write(kGerman, languageXml({{"Form3_Design", "Form3", "P"}, {"Private", "Creator", "Hans"}}));
  open();
  chooseNew(kGerman);
  // Only a first "Private" is read and hidden.
  EXPECT_EQ(editor.txtCreator, "");
  const int section = editor.Tree2.findSection("Private");
  // The section has a node of its own, so it is not hidden; findSection gives 0 for one that is
  // not in the tree.
  ASSERT_NE(section, 0);
  editor.txtCreator = "Grete";
  editor.Command1_Click();
  EXPECT_EQ(editor.Tree2.node(editor.Tree2.findItem("Private", "Creator")).text(), "Creator = Grete");
  EXPECT_EQ(editor.Tree2.node(editor.Tree2.findItem("Private", "ProgramVersion")).text(),
            "ProgramVersion = 3.5.0");
  // Creator is updated in place and ProgramVersion is added, which makes two entries; a second
  // Creator node would make three.
  EXPECT_EQ(editor.Tree2.children(section).size(), 2u);
  LanguageDocument saved;
  ASSERT_TRUE(saved.load(folder.file(kGerman)));
  // Saving writes into the existing "Private" where it stands and does not move it to the front.
  EXPECT_STREQ(saved.xml().document_element().first_child().name(), "Form3_Design");
  EXPECT_EQ(saved.text(u"Private", u"Creator"), QString("Grete"));
}

TEST_F(LanguageEditorTest, SaveWithoutNewFileAsksForOne) {
  open();
  editor.Command1_Click();
  EXPECT_EQ(shownMessages(), QStringList({"Select or create a new language file first"}));
  EXPECT_EQ(editor.focusRequest, LanguageEditor::Focus::Combo2);
}

TEST_F(LanguageEditorTest, SaveQuestionAnswers) {
  open();
  chooseNew(kGerman);
  editor.chkAutoCreate = true;
  editor.Tree1_NodeClick(original("Form3_Module", "s1"));
  ASSERT_TRUE(editor.m_Dirty);
  // Kept to show at the end of the test that the save on Yes really changed the file.
  const QByteArray onDisk = test::readBytes(folder.file(kGerman));

  // Cancel: the choice is refused and the changes stay.
  ui.answers = {MsgResult::Cancel};
  // Choosing the file that is already open still asks, because loading it again would drop the
  // changes.
  chooseNew(kGerman);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Language file German.Kestrava.exe.xml is not saved. Save it now?");
  EXPECT_EQ(ui.messages[0].buttons, MsgButtons::YesNoCancel);
  EXPECT_TRUE(editor.m_Dirty);
  EXPECT_TRUE(editor.m_NewDoc.section(u"Form3_Module"));
  EXPECT_EQ(editor.Combo2.listIndex, entryOf(editor.Combo2, kGerman));

  // Yes saves the document as it is, without writing creator and version.
  ui.answers = {MsgResult::Yes};
  chooseNew(kGerman);
  EXPECT_FALSE(editor.m_Dirty);
  LanguageDocument saved;
  ASSERT_TRUE(saved.load(folder.file(kGerman)));
  EXPECT_EQ(saved.text(u"Form3_Module", u"s1"), QString("Select something to update"));
  // The blanks prove it: the save button would have written the trimmed "Hans" from the field.
  EXPECT_EQ(saved.text(u"Private", u"Creator"), QString(" Hans "));

  // No drops the changes: the file stays as it was.
  editor.Tree1_NodeClick(original("Form1_Design", "Label1"));
  // Creating Label1 made the document dirty again, so unloading asks once more. With No the
  // handler returns true, which lets the window close.
  ui.answers = {MsgResult::No};
  const QByteArray savedBytes = test::readBytes(folder.file(kGerman));
  EXPECT_TRUE(editor.Form_Unload());
  EXPECT_EQ(test::readBytes(folder.file(kGerman)), savedBytes);
  EXPECT_NE(savedBytes, onDisk);
}

TEST_F(LanguageEditorTest, FailedSaveIsReportedAndKeepsTheChangesUnsaved) {
  open();
  chooseNew(kGerman);
  editor.chkAutoCreate = true;
  editor.Tree1_NodeClick(original("Form3_Module", "s1"));
  // A folder in the file's place: no file can be written there.
  QFile::remove(folder.file(kGerman));
  // A folder under the file's name makes the write fail for whichever user runs the tests; taking
  // away write permission would not stop root.
  ASSERT_TRUE(QDir(folder.path()).mkdir(kGerman));

  ui.answers = {MsgResult::Yes};
  // False keeps the window open. The two messages are the save question and the error after it.
  EXPECT_FALSE(editor.Form_Unload());
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_TRUE(ui.messages[1].text.startsWith("Error saving language file " + folder.file(kGerman)));
  EXPECT_TRUE(editor.m_Dirty);

  // The save button asks no question first, so this failure adds one message and not two.
  editor.Command1_Click();
  EXPECT_EQ(ui.messages.size(), 3u);
  EXPECT_TRUE(editor.m_Dirty);
}

TEST_F(LanguageEditorTest, NewFileChosenAsOriginalIsDroppedAfterTheSaveQuestion) {
  open();
  chooseNew(kGerman);
  editor.chkAutoCreate = true;
  editor.Tree1_NodeClick(original("Form3_Module", "s1"));

  ui.answers = {MsgResult::Cancel};
  editor.Combo1_Click(entryOf(editor.Combo1, kGerman));
  EXPECT_EQ(editor.m_OrigFile, kEnglish);
  // Cancel puts the list back to the file that is still loaded, so the index and m_OrigFile keep
  // agreeing.
  EXPECT_EQ(editor.Combo1.listIndex, entryOf(editor.Combo1, kEnglish));
  EXPECT_EQ(editor.m_NewFile, kGerman);

  ui.answers = {MsgResult::Yes};
  editor.Combo1_Click(entryOf(editor.Combo1, kGerman));
  EXPECT_EQ(editor.m_OrigFile, kGerman);
  EXPECT_EQ(editor.m_NewFile, "");
  EXPECT_EQ(editor.Combo2.listIndex, -1);
  // The tree has no nodes left, not even its root, as a file cannot be original and new at once.
  EXPECT_EQ(editor.Tree2.count(), 0);
  // The saved changes are in the new original.
  EXPECT_NE(editor.Tree1.findItem("Form3_Module", "s1"), 0);
  // The save on Yes left the version in the file alone, so the new original still shows its own
  // 3.4.0.
  EXPECT_EQ(editor.lblVersion, "3.4.0");

  // The original cannot be the new file as well.
  ui.messages.clear();
  chooseNew(kGerman);
  EXPECT_EQ(shownMessages(), QStringList({"Can not load the same file as the original one"}));
  EXPECT_EQ(editor.Combo2.listIndex, -1);
}

TEST_F(LanguageEditorTest, CreateNewCopiesTheOriginal) {
  open();
  chooseNew(kGerman);
  createNew(QStringLiteral("Dansk"));
  ASSERT_EQ(ui.inputRequests.size(), 1u);
  EXPECT_EQ(ui.inputRequests[0].prompt,
            "Type the new language name\r\n(New file will be created at program's folder)");
  EXPECT_TRUE(ui.messages.empty());
  const QString name = "Dansk.Kestrava.exe.xml";
  // The copy is compared byte by byte: it is the original file as it lies on the disk and not a
  // document written anew.
  EXPECT_EQ(test::readBytes(folder.file(name)), test::readBytes(folder.file(kEnglish)));
  EXPECT_EQ(editor.m_NewFile, name);
  EXPECT_EQ(editor.Combo2.entries, QStringList({kEnglish, kGerman, name, "<create new>"}));
  // The new name goes in before "<create new>" and after the listed files, not into alphabetical
  // order, so the earlier indexes stay valid.
  EXPECT_EQ(editor.Combo2.listIndex, 2);
  EXPECT_EQ(editor.m_LastNewIndex, 2);
  // The list of originals does not gain the new file.
  EXPECT_EQ(editor.Combo1.entries, QStringList({kEnglish, kGerman}));
  // The copied file says "Kestrava" as its creator, but the field is emptied for whoever makes the
  // translation.
  EXPECT_EQ(editor.txtCreator, "");
  EXPECT_EQ(editor.lblVersionEdit, "3.5.0");
  EXPECT_EQ(editor.Tree2.findSection("Private"), 0);
  // Equal counts, since the copy has the same entries and hides the same "Private" section.
  EXPECT_EQ(editor.Tree2.count(), editor.Tree1.count());
}

// Answers typed into the input box for "<create new>" and what becomes of them.
struct NameCase {
  // std::nullopt means the box was cancelled.
  std::optional<QString> answer;
  const char* reason;  // part of the message; nullptr: refused without one
};

TEST_F(LanguageEditorTest, RefusedNamesMakeNoFileAndSayWhy) {
  // Cancelled, empty and all-blank answers are dropped without a word; the others must say what is
  // wrong. "GERMAN" is refused because names are compared without regard to case, and 65
  // characters is one more than allowed.
  const std::vector<NameCase> cases = {
      {std::nullopt, nullptr},
      {QString(""), nullptr},
      {QString("   "), nullptr},
      {QString("../x"), "these characters"},
      {QString("a/b"), "these characters"},
      {QString("a\\b"), "these characters"},
      {QString("C:x"), "these characters"},
      {QString("a*b"), "these characters"},
      {QString("a?b"), "these characters"},
      {QString("a\"b"), "these characters"},
      {QString("a<b"), "these characters"},
      {QString("a>b"), "these characters"},
      {QString("a|b"), "these characters"},
      {QString("a\tb"), "control characters"},
      {QString(" Dansk"), "blank"},
      {QString("Dansk "), "blank"},
      {QString("pt.br"), "\".\""},
      {QString(65, u'x'), "64 characters"},
      {QString("GERMAN"), "This name exist, just select it from list"},
  };
  open();
  chooseNew(kGerman);
  // Taken with folders included, so that any file or folder left behind by a refused name shows up
  // in the comparison after the loop.
  const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.answer.value_or("(cancelled)").toStdString());
    ui.messages.clear();
    createNew(c.answer);
    if (c.reason) {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_TRUE(ui.messages[0].text.contains(QString::fromUtf8(c.reason))) << ui.messages[0].text.toStdString();
    } else {
      EXPECT_TRUE(ui.messages.empty());
    }
    EXPECT_EQ(editor.m_NewFile, kGerman);
    // The list goes back from "<create new>" to the open file, so the next case starts from the
    // same state.
    EXPECT_EQ(editor.Combo2.listIndex, entryOf(editor.Combo2, kGerman));
  }
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
  // 64 characters are still a name.
  createNew(QString(64, u'x'));
  EXPECT_EQ(editor.m_NewFile, QString(64, u'x') + ".Kestrava.exe.xml");
}

TEST_F(LanguageEditorTest, FilesThatDoNotLoadAreRefusedAndReported) {
  const QString broken = "Broken.Kestrava.exe.xml";
  const QString twice = "Twice.Kestrava.exe.xml";
  const QString nested = "Nested.Kestrava.exe.xml";
  // The start tag of Form3_Design is not closed, so this one fails in the XML parser itself.
  folder.write(broken, "<Language><Form3_Design Form3=\"x\"></Language>");
  // LanguageDocument accepts repeated and nested elements and reads the first of two namesakes.
  // The editor refuses both files on its own, after a parse that succeeds.
  folder.write(twice, "<L><Form3_Design Form3=\"a\"/><Form3_Design Form3=\"b\"/></L>");
  folder.write(nested, "<L><Form3_Design><Inner/></Form3_Design></L>");
  open();
  chooseNew(kGerman);
  const QStringList germanTree = texts(editor.Tree2);
  for (const QString& name : {broken, twice, nested}) {
    SCOPED_TRACE(name.toStdString());
    ui.messages.clear();
    // A refused file must leave the new side as it was: name, list index, tree and document are
    // all checked.
    chooseNew(name);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith("Error loading xml file " + folder.file(name)));
    EXPECT_EQ(editor.m_NewFile, kGerman);
    EXPECT_EQ(editor.Combo2.listIndex, entryOf(editor.Combo2, kGerman));
    EXPECT_EQ(texts(editor.Tree2), germanTree);
    EXPECT_TRUE(editor.m_NewDoc.section(u"Form2_Design"));

    ui.messages.clear();
    // The original side follows the same rule and keeps the English file with its tree.
    editor.Combo1_Click(entryOf(editor.Combo1, name));
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(editor.m_OrigFile, kEnglish);
    EXPECT_EQ(editor.Combo1.listIndex, entryOf(editor.Combo1, kEnglish));
    EXPECT_NE(editor.Tree1.findItem("Form3_Design", "Command2"), 0);
  }
  ui.messages.clear();
  chooseNew(twice);
  EXPECT_TRUE(ui.messages[0].text.contains("two sections named \"Form3_Design\""));
}

TEST_F(LanguageEditorTest, CopyThatDoesNotLoadIsRemovedAndRefused) {
  open();
  chooseNew(kGerman);
  // The original changed on the disk since it was opened.
  folder.write(kEnglish, "<Language><Form3_Design");
  // The copy is made from the disk, not from the original in memory, so it is broken too. It has
  // to go again, or it would block the name and be listed the next time.
  createNew(QStringLiteral("Dansk"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].text.startsWith("Error loading xml file "));
  EXPECT_FALSE(QFile::exists(folder.file("Dansk.Kestrava.exe.xml")));
  EXPECT_EQ(editor.m_NewFile, kGerman);
  EXPECT_EQ(editor.Combo2.entries, QStringList({kEnglish, kGerman, "<create new>"}));
}

TEST_F(LanguageEditorTest, CopyThatCannotBeReadIsRefused) {
  // On Linux this file can be opened, but reading from its start fails because nothing is mapped
  // at address 0. That gives an error after a successful open.
  if (!QFile::exists("/proc/self/mem")) GTEST_SKIP() << "no /proc/self/mem to fail a read";
  // The original is reached through a link that later leads to a file no read succeeds on.
  const QString target = folder.write("real.xml", languageXml(kEnglishRows));
  const QString link = folder.file("Link.Kestrava.exe.xml");
  ASSERT_TRUE(QFile::link(target, link));
  open();
  // The link has to work while it is chosen as the original; it is pointed at the unreadable file
  // afterwards, so that the copy fails and not the load.
  editor.Combo1_Click(entryOf(editor.Combo1, "Link.Kestrava.exe.xml"));
  ASSERT_EQ(editor.m_OrigFile, "Link.Kestrava.exe.xml");
  QFile::remove(link);
  ASSERT_TRUE(QFile::link("/proc/self/mem", link));
  createNew(QStringLiteral("Dansk"));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_TRUE(ui.messages[0].text.startsWith("Can not create the language file "));
  EXPECT_FALSE(QFile::exists(folder.file("Dansk.Kestrava.exe.xml")));
  EXPECT_EQ(editor.m_NewFile, "");
  // No new file was open before, so the list goes back to no choice.
  EXPECT_EQ(editor.Combo2.listIndex, -1);
}

TEST_F(LanguageEditorTest, HelpTextLinesAreJoinedByCrLf) {
  const QStringList lines = LanguageEditor::helpText().split("\r\n");
  // A line joined by a bare line feed would not be split off, and the count would come out below
  // 10.
  ASSERT_EQ(lines.size(), 10);
  EXPECT_EQ(lines[0], "If you have create a language file and want to update/add some new strings");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[6], "you will see this message \"Section/Node <something> not found. Create it?\".");
  EXPECT_EQ(lines[9], "one by one all items.");
}

TEST(LanguageEditor, VersionColourRule) {
  LanguageEditor editor(QStringLiteral("3.5.0"));
  for (const char* other : {"?.0.0", "3.5", "3.5.0.0", "3.4.0", ""}) {
    editor.setLblVersion(other);
    EXPECT_TRUE(editor.lblVersionRed) << other;
  }
  editor.setLblVersion("3.5.0");
  EXPECT_FALSE(editor.lblVersionRed);
}

}  // namespace
}  // namespace kestrava
