#pragma once

#include <QString>
#include <QStringList>

#include "lang/LangDoc.h"
#include "lang/LanguageTree.h"

namespace kestrava {

// The entries of one of the editor's file lists and the one chosen (-1: none).
struct LanguageFileList {
  QStringList entries;
  int listIndex = -1;
  QString chosenName() const { return entries.value(listIndex); }
};

// The language-file editor without its window: an original language file and the file being
// made, each as a tree of sections and items, the texts between them, and the new file's
// document where every change goes until it is saved. The window (frmCreateLang) shows these
// values in its controls of the same names, hands every user action to the handler of the
// same name and then shows the values again. Messages and questions go through ui().
//
// The new file is changed in its document first; the tree gets a node only when the
// document took the change, so the two never drift apart. A file is taken as the original or
// the new file only when it loads as a language document the editor can show.
class LanguageEditor {
 public:
  // `programVersion`: the running program's version, "3.5.0".
  explicit LanguageEditor(QString programVersion);

  static inline const QString kCreateNew = QStringLiteral("<create new>");
  static QString helpText();
  QString caption() const;
  const QString& programVersion() const { return programVersion_; }

  // Handlers. A list's handler gets the entry the user chose, a tree's the node (0: none).
  void Form_Load();
  void Combo1_Click(int index);
  void Combo2_Click(int index);
  void Tree1_NodeClick(int number);
  void Tree2_NodeClick(int number);
  void Command1_Click();  // save
  void Command2_Click();  // update the chosen new entry with Text2
  // Enter in Text2: update, then walk on to the next entry of the original.
  void Text2_Enter();
  // The question about unsaved changes: false when the user cancelled, or when saving failed.
  bool AskToSave();
  // The window is closing: false keeps it open.
  bool Form_Unload() { return AskToSave(); }

  void SyncNewLanguageItem();
  void MoveToNextItem();
  bool WriteAttribute(const QString& section, const QString& name, const QString& value);

  // The editor's state.
  LanguageDocument m_NewDoc;
  bool m_Dirty = false;
  int m_LastNewIndex = -1;
  bool m_InNewCombo = false;
  QString m_OrigFile;
  QString m_NewFile;
  int m_LastOrigIndex = -1;  // Combo1's last accepted entry

  // What the window's controls show.
  LanguageFileList Combo1;
  LanguageFileList Combo2;
  LanguageTree Tree1;
  LanguageTree Tree2;
  QString Text1;
  QString Text2;
  // Raised whenever the program puts a text into Text2; with Text2SelectAll the window
  // selects all of it so that typing replaces it.
  int Text2Revision = 0;
  bool Text2SelectAll = false;
  QString txtCreator;
  bool chkAutoCreate = false;
  QString lblVersion = QStringLiteral("1.0.0");
  QString lblVersionEdit = QStringLiteral("-");
  // The colour rule: a version other than the program's is shown in red.
  bool lblVersionRed = false;
  bool lblVersionEditRed = false;
  // The window's status line: that the new file was saved, and under which name, until the
  // next change.
  QString lblStatus;

  enum class Focus { None, Combo1, Combo2, Text2 };
  Focus focusRequest = Focus::None;  // the window moves the focus there and clears it

  void setLblVersion(const QString& text);
  void setLblVersionEdit(const QString& text);

 private:
  void chooseOriginalNode();  // the node-click handling of Tree1 for its chosen node
  void showOriginalAgain();
  void setText2(const QString& text, bool selectAll);
  bool acceptNewFile(int index);
  bool createNewFile();
  bool openNewFile(const QString& name);
  // Loads a file of the program folder as a document the editor can show; reports why not.
  bool loadForEditing(const QString& name, LanguageDocument& doc);
  void writePrivate(const QString& key, const QString& value);
  bool saveNewDoc();
  // The new document took a change that is not saved yet.
  void changed();
  QString pathOf(const QString& name) const;

  QString programVersion_;
};

}  // namespace kestrava
