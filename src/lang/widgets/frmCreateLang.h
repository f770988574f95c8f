#pragma once

#include <QDialog>
#include <vector>

#include "lang/CreateLangLayout.h"
#include "lang/LanguageEditor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kestrava {

// The language-file editor: the original language file on the left, the file being made on
// the right, the texts and commands between them. Its state and rules are a LanguageEditor;
// every handler hands the user's action to it and then shows its values again. The window is
// not translated: its texts are fixed English.
class frmCreateLang : public QDialog {
  Q_OBJECT

 public:
  // `programVersion`: the running program's version ("3.5.0"), for the caption and the
  // colour of the two version labels.
  explicit frmCreateLang(const QString& programVersion, QWidget* parent = nullptr);

  LanguageEditor& editor() { return editor_; }
  // The geometry the layout rule gave at the last resize, in twips.
  const CreateLangGeometry& geometry() const { return geom_; }

  QComboBox* Combo1 = nullptr;
  QTreeWidget* Tree1 = nullptr;
  QLabel* Label1 = nullptr;
  QPlainTextEdit* Text1 = nullptr;
  QPushButton* Command3 = nullptr;
  QLabel* Label2 = nullptr;
  QPlainTextEdit* Text2 = nullptr;
  QPushButton* Command2 = nullptr;
  QCheckBox* chkAutoCreate = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* lblVersionEdit = nullptr;
  QLabel* lblCreator = nullptr;
  QLineEdit* txtCreator = nullptr;
  QPushButton* Command1 = nullptr;
  QComboBox* Combo2 = nullptr;
  QTreeWidget* Tree2 = nullptr;
  // The status line along the window's bottom edge, under the three columns.
  QLabel* lblStatus = nullptr;

 public slots:
  void Form_Resize();
  void Combo1_Click(int index);
  void Combo2_Click(int index);
  void Tree1_NodeClick(QTreeWidgetItem* node);
  void Tree2_NodeClick(QTreeWidgetItem* node);
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  // Closing asks about unsaved changes; Cancel keeps the window open.
  void reject() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Shows the editor's values in the controls. Choosing a node or an entry from here never
  // runs a handler.
  void showEditor();
  void showTree(QTreeWidget* view, const LanguageTree& tree, std::vector<QTreeWidgetItem*>& items,
                int& generation);
  void showVersion(QLabel* label, const QString& text, bool red);
  int numberOf(const std::vector<QTreeWidgetItem*>& items, QTreeWidgetItem* node) const;
  CreateLangGeometry neededSizes() const;
  int statusHeight() const;
  // A node chosen with the mouse: the keys go on to the new text when there is one to edit.
  void nodePressed();
  void place(QWidget* widget, const TwipBox& box);

  LanguageEditor editor_;
  CreateLangGeometry geom_;
  std::vector<QTreeWidgetItem*> items1_, items2_;
  int generation1_ = -1, generation2_ = -1;
  int text2Revision_ = -1;
};

}  // namespace kestrava
