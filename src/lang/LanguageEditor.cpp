/*
 * Runs the translation of one language file against another. Combo1_Click loads the original into
 * Tree1, while Combo2_Click opens or creates the new file, held both as m_NewDoc and as Tree2. A
 * click in either tree leads to chooseOriginalNode once the original node is known, and
 * SyncNewLanguageItem then finds or creates its counterpart. Each edit goes into m_NewDoc first
 * and into Tree2 only when that worked, so the two stay in step. changed() marks the file unsaved,
 * and AskToSave must agree before another new file is opened or created.
 */
#include "lang/LanguageEditor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

#include "lang/LanguageFiles.h"
#include "platform/FolderEntries.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"
#include "platform/UiService.h"

namespace kestrava {
namespace {

using Kind = LanguageTreeNode::Kind;

const QString kPrivate = QStringLiteral("Private");

void message(const QString& text) { msgBox(text, QString()); }

// Number 0 means that no node is chosen, so it is ruled out before the tree is asked.
bool isItem(const LanguageTree& tree, int number) {
  return number > 0 && tree.node(number).kind == Kind::Item;
}

// The text after the first "=" of an item's text, blanks at both ends removed, when the text
// starts with `key` in any case and holds a "="; a key such as "ProgramVersionX" counts too.
std::optional<QString> privateValue(const QString& text, QStringView key) {
  // "ProgramVersion = 3.5.0" gives "3.5.0". Only the first "=" splits, so a value may hold further
  // ones.
  if (!text.startsWith(key, Qt::CaseInsensitive)) return std::nullopt;
  const qsizetype equals = text.indexOf(u'=');
  if (equals < 0) return std::nullopt;
  return text.mid(equals + 1).trimmed();
}

// A "Private" section in first place is read by the caller and hidden from the tree.
bool hidesPrivate(const LanguageTree& tree) {
  // Node 1 is the root and node 2 the first section. The count comes first so that node 2 exists;
  // a tree of just these two nodes keeps its section visible.
  return tree.count() >= 3 && tree.node(2).text() == kPrivate;
}

bool existsIgnoringCase(const QString& name) {
  // Folders, hidden and system entries count as well, and case is ignored, so a new file can not
  // end up beside one whose name differs only in case.
  return !findEntryIgnoringCase(programFolder(), name,
                                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
              .isEmpty();
}

const QString kControlCharacters = QStringLiteral(
    "The text holds a control character, which a language file can not store. Remove it and "
    "try again.");

}  // namespace

LanguageEditor::LanguageEditor(QString programVersion) : programVersion_(std::move(programVersion)) {}

QString LanguageEditor::helpText() {
  return QStringLiteral(
      "If you have create a language file and want to update/add some new strings\r\n"
      "\r\n"
      "1. Be sure that the \"Auto create missing items\" is NOT checked.\r\n"
      "2. At left treeview (original language) click/select the root (first) item\r\n"
      "and hit the * key at numpad. This way will be expanded all items there.\r\n"
      "3. Hit and hold the down arrow key. This will parse all items. If a new string is found\r\n"
      "you will see this message \"Section/Node <something> not found. Create it?\".\r\n"
      "Hit Yes and you are ready to translate. Continue until all items parsed.\r\n"
      "4. If you must/want to edit some items you must do it manually, checking\r\n"
      "one by one all items.");
}

QString LanguageEditor::caption() const {
  return QStringLiteral("Create new language for program ") + QLatin1String(kAppTitle) +
         QStringLiteral(" ver. ") + programVersion_;
}

QString LanguageEditor::pathOf(const QString& name) const {
  return QDir(programFolder()).filePath(name);
}

// The comparison is exact: "3.5" is shown red when the program is "3.5.0".
void LanguageEditor::setLblVersion(const QString& text) {
  lblVersion = text;
  lblVersionRed = text != programVersion_;
}

void LanguageEditor::setLblVersionEdit(const QString& text) {
  lblVersionEdit = text;
  lblVersionEditRed = text != programVersion_;
}

// The revision rises even when the text is the same, so setting it again can be told from not
// setting it.
void LanguageEditor::setText2(const QString& text, bool selectAll) {
  Text2 = text;
  Text2SelectAll = selectAll;
  ++Text2Revision;
}

// Callers pass a fresh document and take it over only on success, so a file that fails here leaves
// the one being edited untouched.
bool LanguageEditor::loadForEditing(const QString& name, LanguageDocument& doc) {
  const QString path = pathOf(name);
  const QString failed = QStringLiteral("Error loading xml file ") + path;
  if (!doc.load(path)) {
    message(failed);
    return false;
  }
  if (const std::optional<QString> fault = languageTreeFault(doc)) {
    message(failed + u'\n' + *fault);
    return false;
  }
  return true;
}

// ---- Opening the window and choosing the files ----

void LanguageEditor::Form_Load() {
  m_OrigFile.clear();
  m_NewFile.clear();
  m_Dirty = false;
  lblStatus.clear();
  // -1 means nothing chosen. These two indexes hold the last accepted choices, to which the lists
  // return when a new choice is refused.
  m_LastNewIndex = -1;
  m_LastOrigIndex = -1;
  const QStringList files = languageFileNames();
  Combo1 = {files, -1};
  Combo2 = {files, -1};
  // This entry must stay last, because acceptNewFile knows it by its position.
  Combo2.entries.append(kCreateNew);
  const int english = static_cast<int>(files.indexOf(QLatin1String(kDefaultLangFile) + QStringLiteral(".xml")));
  if (english >= 0) Combo1_Click(english);
}

void LanguageEditor::Combo1_Click(int index) {
  Combo1.listIndex = index;
  const QString name = Combo1.chosenName();
  if (name == m_OrigFile) {
    m_LastOrigIndex = index;
    return;
  }
  // The file being edited may be picked as the original, but it then stops being the new file.
  // AskToSave runs before the load, so after a Yes the original is read with the edits just saved.
  const bool isNewFile = !m_NewFile.isEmpty() && name == m_NewFile;
  LanguageDocument doc;
  if ((isNewFile && !AskToSave()) || !loadForEditing(name, doc)) {
    Combo1.listIndex = m_LastOrigIndex;
    return;
  }
  // m_NewDoc keeps its content here; the empty m_NewFile is what stops SyncNewLanguageItem and
  // Command1_Click from using it.
  if (isNewFile) {
    m_LastNewIndex = -1;
    Tree2.clear();
    Combo2.listIndex = -1;
    m_NewFile.clear();
  }
  m_OrigFile = name;
  Tree1.clear();
  fillLanguageTree(Tree1, doc);
  // Stands until a version is found, so a file that names none does not show that of the file
  // before.
  setLblVersion(QStringLiteral("?.0.0"));
  if (hidesPrivate(Tree1)) {
    for (int item : Tree1.children(2)) {
      if (auto version = privateValue(Tree1.node(item).text(), u"programversion")) {
        setLblVersion(*version);
      }
    }
    // Removed only after the loop, which still reads the section's items.
    Tree1.remove(2);
  }
  m_LastOrigIndex = index;
}

void LanguageEditor::Combo2_Click(int index) {
  // The handler's own changes of the list are no choices.
  if (m_InNewCombo) return;
  // The flag covers the whole handling, including the entry createNewFile inserts and the return
  // to the last index after a refusal.
  m_InNewCombo = true;
  Combo2.listIndex = index;
  const bool accepted = acceptNewFile(index);
  if (accepted) {
    m_LastNewIndex = Combo2.listIndex;
  } else {
    Combo2.listIndex = m_LastNewIndex;
  }
  m_InNewCombo = false;
}

bool LanguageEditor::acceptNewFile(int index) {
  if (index == static_cast<int>(Combo2.entries.size()) - 1) return createNewFile();
  return openNewFile(Combo2.entries.value(index));
}

bool LanguageEditor::createNewFile() {
  if (!AskToSave()) return false;
  const InputBoxResult answer = ui().inputBox(
      {QStringLiteral("Type the new language name\r\n(New file will be created at program's folder)"),
       QString(), QString(), nullptr});
  // Cancel and a blank name both end the attempt without a message.
  if (!answer || answer->trimmed().isEmpty()) return false;
  if (const std::optional<QString> fault = languageNameFault(*answer)) {
    message(*fault);
    return false;
  }
  const QString name = langBaseName(*answer) + QStringLiteral(".xml");
  if (existsIgnoringCase(name)) {
    message(QStringLiteral("This name exist, just select it from list"));
    return false;
  }
  // The original may have been deleted from the folder since it was loaded, and the copy is made
  // from the file, not from Tree1.
  if (m_OrigFile.isEmpty() || !QFileInfo(pathOf(m_OrigFile)).isFile()) {
    message(QStringLiteral("Can not find original/source language. Select one from combo box"));
    focusRequest = Focus::Combo1;
    return false;
  }
  // The copy is written whole or not at all, and it must load before it becomes the new file.
  const QString path = pathOf(name);
  QFile original(pathOf(m_OrigFile));
  QString error;
  QByteArray bytes;
  bool copied = original.open(QIODevice::ReadOnly);
  if (copied) {
    bytes = original.readAll();
    // readAll does not report a failure in its result, so the error state is checked; otherwise a
    // partly read file would pass as a full copy.
    copied = original.error() == QFileDevice::NoError;
  }
  if (!copied) error = original.errorString();
  copied = copied && writeFileAtomically(path, bytes, &error);
  if (!copied) {
    message(QStringLiteral("Can not create the language file ") + path + u'\n' + error);
    return false;
  }
  LanguageDocument doc;
  if (!loadForEditing(name, doc)) {
    // A copy that does not load is deleted, so the name is free for another try.
    QFile::remove(path);
    return false;
  }
  m_NewFile = name;
  m_NewDoc = std::move(doc);
  Tree2.clear();
  fillLanguageTree(Tree2, m_NewDoc);
  // Only the tree loses the section. m_NewDoc still holds the original's credits until
  // Command1_Click overwrites them.
  if (hidesPrivate(Tree2)) Tree2.remove(2);
  // With three files the "create new" entry is at index 3. The new name takes index 3 and pushes
  // that entry to 4, so it stays last.
  const int position = static_cast<int>(Combo2.entries.size()) - 1;
  Combo2.entries.insert(position, name);
  Combo2.listIndex = position;
  showOriginalAgain();
  // The copied creator belongs to the original, so the box starts empty, while the version is
  // taken over along with the texts.
  txtCreator.clear();
  setLblVersionEdit(lblVersion);
  return true;
}

bool LanguageEditor::openNewFile(const QString& name) {
  if (!AskToSave()) return false;
  if (Combo1.listIndex >= 0 && name == Combo1.chosenName()) {
    message(QStringLiteral("Can not load the same file as the original one"));
    return false;
  }
  LanguageDocument doc;
  if (!loadForEditing(name, doc)) return false;
  m_NewFile = name;
  m_NewDoc = std::move(doc);
  Tree2.clear();
  fillLanguageTree(Tree2, m_NewDoc);
  // Both are reset first, because the file may have no "Private" section or lack one of the two
  // keys.
  txtCreator.clear();
  setLblVersionEdit(QStringLiteral("?.0.0"));
  if (hidesPrivate(Tree2)) {
    for (int item : Tree2.children(2)) {
      const QString text = Tree2.node(item).text();
      if (auto creator = privateValue(text, u"creator")) txtCreator = *creator;
      if (auto version = privateValue(text, u"programversion")) setLblVersionEdit(*version);
    }
    Tree2.remove(2);
  }
  // Has to come last: it may add a missing item at once, which needs m_NewFile, m_NewDoc and Tree2
  // to belong to the same file.
  showOriginalAgain();
  return true;
}

void LanguageEditor::showOriginalAgain() {
  if (isItem(Tree1, Tree1.chosen)) {
    chooseOriginalNode();
  } else {
    Text1.clear();
    setText2(QString(), false);
  }
}

// ---- The trees and the matching ----

void LanguageEditor::Tree1_NodeClick(int number) {
  Tree1.chosen = number;
  chooseOriginalNode();
}

// The root or a section empties Text1 only; Text2 and the choice in Tree2 stay as they are.
void LanguageEditor::chooseOriginalNode() {
  if (!isItem(Tree1, Tree1.chosen)) {
    Text1.clear();
    return;
  }
  Text1 = Tree1.node(Tree1.chosen).value;
  SyncNewLanguageItem();
}

// Makes Tree2 and Text2 follow the item chosen in Tree1. A missing section is created with just
// this one item, its others following as they are visited; a missing item is added to its section.
// Both start with the original text as their value.
void LanguageEditor::SyncNewLanguageItem() {
  if (!isItem(Tree1, Tree1.chosen) || m_NewFile.isEmpty()) {
    setText2(QString(), false);
    return;
  }
  const LanguageTreeNode original = Tree1.node(Tree1.chosen);
  const QByteArray section = original.section.toUtf8();
  const QByteArray key = original.attribute.toUtf8();
  const QByteArray value = original.value.toUtf8();
  int sectionNode = Tree2.findSection(original.section);
  int itemNode = 0;
  if (sectionNode == 0) {
    // Cleared before the question, so that after a No the box does not show the text of another
    // item.
    setText2(QString(), false);
    if (!chkAutoCreate &&
        msgBox(QStringLiteral("Section/Node ") + original.section +
                   QStringLiteral(" not found. Create it?"),
               QString(), MsgButtons::YesNo) != MsgResult::Yes) {
      return;
    }
    pugi::xml_node root = m_NewDoc.xml().document_element();
    if (!root) return;
    pugi::xml_node element = root.append_child(section.constData());
    if (!element) return;
    if (!element.append_attribute(key.constData()).set_value(value.constData())) return;
    sectionNode = Tree2.addSection(original.section);
    itemNode = Tree2.addItem(sectionNode, original.attribute, original.value);
    changed();
  } else {
    itemNode = Tree2.findItem(original.section, original.attribute);
    if (itemNode == 0) {
      setText2(QString(), false);
      if (!chkAutoCreate) {
        if (msgBox(QStringLiteral("Value/Node \"") + original.text() +
                       QStringLiteral("\" not found. Create it?"),
                   QString(), MsgButtons::YesNo) != MsgResult::Yes) {
          return;
        }
        // Set only after a Yes. With chkAutoCreate on, the focus is not moved, so the user can go
        // on walking through the tree.
        focusRequest = Focus::Text2;
      }
      pugi::xml_node element = m_NewDoc.section(original.section);
      if (!element) return;
      if (!element.append_attribute(key.constData()).set_value(value.constData())) return;
      itemNode = Tree2.addItem(sectionNode, original.attribute, original.value);
      changed();
    }
  }
  // The whole text is selected, so typing replaces the original wording.
  Tree2.chosen = itemNode;
  setText2(Tree2.node(itemNode).value, true);
}

void LanguageEditor::Tree2_NodeClick(int number) {
  Tree2.chosen = number;
  if (number == 0) return;
  // The roots are paired without a search, since a root element may have any name.
  if (number == 1) {
    Tree1.chosen = Tree1.count() > 0 ? 1 : 0;
    chooseOriginalNode();
    return;
  }
  const int original = Tree1.findLike(Tree2.node(number));
  if (original == 0) {
    message(QStringLiteral("Original item not found"));
    return;
  }
  // The choice then comes back to Tree2 through SyncNewLanguageItem, which looks up the
  // counterpart of the original.
  Tree1.chosen = original;
  chooseOriginalNode();
}

// Changes existing attributes only and creates nothing; writePrivate relies on the false to know
// that it must add the key.
bool LanguageEditor::WriteAttribute(const QString& section, const QString& name,
                                    const QString& value) {
  pugi::xml_node element = m_NewDoc.section(section);
  if (!element) return false;
  pugi::xml_attribute attribute = element.attribute(name.toUtf8().constData());
  if (!attribute) return false;
  return attribute.set_value(value.toUtf8().constData());
}

void LanguageEditor::Command2_Click() {
  const int number = Tree2.chosen;
  if (!isItem(Tree2, number)) return;
  const LanguageTreeNode& item = Tree2.node(number);
  // Unchanged text is not written, so it does not mark the file as unsaved.
  if (item.value == Text2) return;
  if (holdsForbiddenXmlCharacter(Text2)) {
    message(kControlCharacters);
    return;
  }
  if (!WriteAttribute(item.section, item.attribute, Text2)) {
    message(QStringLiteral("Error writing text in language file"));
    return;
  }
  Tree2.setValue(number, Text2);
  changed();
}

void LanguageEditor::Text2_Enter() {
  // Storing must come first, because moving on puts the next item's text into Text2.
  Command2_Click();
  MoveToNextItem();
}

// Relies on numbers running through the tree from top to bottom. With sections 2 and 5 and items
// 3, 4 and 6, the step from 4 finds that 5 has children and goes on to 6; from 6, the last node,
// nothing moves. A section without items is not skipped.
void LanguageEditor::MoveToNextItem() {
  const int i = Tree1.chosen;
  if (i == 0 || i >= Tree1.count()) return;
  if (Tree1.childCount(i + 1) == 0) {
    Tree1.chosen = i + 1;
  } else if (i + 1 == Tree1.count()) {
    return;
  } else {
    Tree1.chosen = i + 2;
  }
  chooseOriginalNode();
}

// ---- Saving ----

void LanguageEditor::writePrivate(const QString& key, const QString& value) {
  if (!WriteAttribute(kPrivate, key, value)) {
    pugi::xml_node element = m_NewDoc.section(kPrivate);
    // The credits and the version belong in the first section, where the editor looks for
    // them when the file is opened again.
    if (!element) {
      pugi::xml_node root = m_NewDoc.xml().document_element();
      if (!root) return;
      element = root.prepend_child(kPrivate.toUtf8().constData());
    }
    element.append_attribute(key.toUtf8().constData()).set_value(value.toUtf8().constData());
  }
  // A "Private" section elsewhere than first is shown like the others: show the new text.
  if (const int section = Tree2.findSection(kPrivate)) {
    if (const int item = Tree2.findItem(kPrivate, key)) {
      Tree2.setValue(item, value);
    } else {
      Tree2.addItem(section, key, value);
    }
  }
}

bool LanguageEditor::saveNewDoc() {
  const QString path = pathOf(m_NewFile);
  QString error;
  if (!m_NewDoc.save(path, &error)) {
    message(QStringLiteral("Error saving language file ") + path + u'\n' + error);
    return false;
  }
  // Reached only after a successful write; a failed one leaves the unsaved mark, and AskToSave
  // passes the false on to its caller.
  m_Dirty = false;
  lblStatus = QStringLiteral("Language file ") + m_NewFile + QStringLiteral(" saved");
  return true;
}

void LanguageEditor::changed() {
  m_Dirty = true;
  // A "saved" that no longer holds is taken back.
  lblStatus.clear();
}

void LanguageEditor::Command1_Click() {
  if (m_NewFile.isEmpty()) {
    message(QStringLiteral("Select or create a new language file first"));
    focusRequest = Focus::Combo2;
    return;
  }
  // Checked before the first write, so a refused creator leaves the document unchanged.
  if (holdsForbiddenXmlCharacter(txtCreator)) {
    message(kControlCharacters);
    return;
  }
  writePrivate(QStringLiteral("Creator"), txtCreator);
  // The saved file takes the original's version, whatever version it named before.
  setLblVersionEdit(lblVersion);
  writePrivate(QStringLiteral("ProgramVersion"), lblVersionEdit);
  saveNewDoc();
}

// False means the caller must stop, either because the user cancelled or because saving failed. A
// No only drops the unsaved mark; the edits themselves go when the caller replaces the document.
bool LanguageEditor::AskToSave() {
  if (!m_Dirty) return true;
  const MsgResult answer =
      msgBox(QStringLiteral("Language file ") + m_NewFile +
                 QStringLiteral(" is not saved. Save it now?"),
             QString(), MsgButtons::YesNoCancel);
  switch (answer) {
    case MsgResult::Yes: return saveNewDoc();
    case MsgResult::No: m_Dirty = false; return true;
    default: return false;
  }
}

}  // namespace kestrava
