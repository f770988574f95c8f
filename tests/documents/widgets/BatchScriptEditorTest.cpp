#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <deque>
#include <optional>
#include <ostream>
#include <utility>

#include "TestSupport.h"
#include "documents/widgets/BatchScriptEditor.h"
#include "lang/LangDoc.h"
#include "platform/UiService.h"

namespace kestrava {
namespace {

const QString kSelect = QStringLiteral(R"(Select 2, "-"A, "")");
const QString kPosAlignment = QStringLiteral("PosAlignment 35, c");

// The page as the options dialog holds it, with the two command dialogs answering from queues
// (nullopt: the user cancelled).
class BatchScriptEditorTest : public ::testing::Test {
 protected:
  void SetUp() override { LangDoc().clear(); }

  BatchScriptEditor& editor() {
    if (!editor_) {
      editor_ = new BatchScriptEditor(
          [this] { return next(selectAnswers, selectAsked); }, [this] { return next(posAnswers, posAsked); },
          &window);
      window.show();
    }
    return *editor_;
  }

  // "Add" of a section, then an item of its popup menu.
  void add(int section, QAction* (BatchScriptEditor::*item)) {
    BatchScriptEditor& e = editor();
    e.cmdAddComm[section]->click();
    EXPECT_TRUE(e.mnuHidden->isVisible());
    (e.*item)->trigger();
    e.mnuHidden->hide();
  }

  static FileDialogResult chosen(const QString& path) {
    FileDialogResult result;
    result.accepted = true;
    result.files = {path};
    return result;
  }

  QStringList commands(int section) {
    QStringList rows;
    for (int i = 0; i < editor().List1[section]->count(); ++i) rows << editor().List1[section]->item(i)->text();
    return rows;
  }
  QStringList messages() const {
    return dialogs.messageTexts();
  }

  // Everything the page shows of the script to run.
  struct Shown {
    QString path;
    QStringList commands;
    QString comment;
    bool sectionEnabled;
    bool saveEnabled;
    friend bool operator==(const Shown&, const Shown&) = default;
    friend void PrintTo(const Shown& s, std::ostream* os) {
      *os << "{path " << s.path.toStdString() << ", commands [" << s.commands.join(" | ").toStdString()
          << "], comment " << s.comment.toStdString() << ", section " << (s.sectionEnabled ? "on" : "off")
          << ", Save " << (s.saveEnabled ? "on" : "off") << "}";
    }
  };
  Shown shown() {
    BatchScriptEditor& e = editor();
    const bool enabled = e.cmdAddComm[1]->isEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{e.cmdDel[1], e.txtComment[1], e.Label6, e.Label8}) {
      EXPECT_EQ(w->isEnabled(), enabled) << w->objectName().toStdString();
    }
    return {e.Text1->text(), commands(1), e.txtComment[1]->toPlainText(), enabled, e.Command10->isEnabled()};
  }

  test::TempProgramFolder folder;
  ScriptedUi dialogs;
  QWidget window;
  std::deque<std::optional<QString>> selectAnswers, posAnswers;
  int selectAsked = 0, posAsked = 0;

 private:
  static std::optional<QString> next(std::deque<std::optional<QString>>& answers, int& asked) {
    ++asked;
    if (answers.empty()) return std::nullopt;
    std::optional<QString> answer = std::exchange(answers.front(), std::nullopt);
    answers.pop_front();
    return answer;
  }

  BatchScriptEditor* editor_ = nullptr;
};

std::optional<QString> cancelled() { return std::nullopt; }

TEST_F(BatchScriptEditorTest, CreateWritesTheCommentLineThenEachCommandEndedByCrLf) {
  BatchScriptEditor& e = editor();
  e.loadScriptToRun(QString());
  selectAnswers = {kSelect};
  posAnswers = {kPosAlignment};
  e.txtComment[0]->setPlainText("Hello");
  add(0, &BatchScriptEditor::mnuSelect);
  add(0, &BatchScriptEditor::mnuPosAl);
  EXPECT_EQ(commands(0), (QStringList{kSelect, kPosAlignment}));
  EXPECT_EQ(e.CommandListIndex, 0);
  dialogs.fileAnswers = {chosen(folder.file("Mine"))};
  e.Command8->click();

  EXPECT_EQ(test::readBytes(folder.file("Mine.kvx")),
            QByteArray("# Hello\r\nSelect 2, \"-\"A, \"\"\r\nPosAlignment 35, c\r\n"));
  EXPECT_TRUE(e.BatchesChanged);
  EXPECT_TRUE(dialogs.messages.empty());
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  const FileDialogRequest& save = dialogs.fileRequests[0];
  EXPECT_EQ(save.kind, FileDialogKind::Save);
  ASSERT_EQ(save.filters.size(), 1u);
  EXPECT_EQ(save.filters[0].patterns, QStringList{"*.kvx"});
  EXPECT_TRUE(save.confirmOverwrite);
  // A save dialog names new files: it never asks for one that exists.
  EXPECT_FALSE(save.mustExist);
  EXPECT_EQ(save.owner, &window);
  // The script to run is not this one: it is left as it was, but for "Save", which any
  // comment typed enables.
  EXPECT_EQ(shown(), (Shown{"", {}, "", false, true}));
}

TEST_F(BatchScriptEditorTest, CreateNamesAndReplacesScriptsByTheirSuffixInAnyCase) {
  struct Case {
    const char* name;
    const char* typed;                 // the name the save dialog returns
    QByteArray existing;               // "Mine.kvx" before, when not empty
    std::deque<MsgResult> answers;     // to our own question
    const char* written;               // the file that holds the new script, or ""
    bool asked;
  };
  const Case cases[] = {
      {"the suffix is added", "Mine", "", {}, "Mine.kvx", false},
      {"a suffix in capitals is a suffix", "Mine.KVX", "", {}, "Mine.KVX", false},
      {"a suffix in mixed case is a suffix", "Mine.Kvx", "", {}, "Mine.Kvx", false},
      {"the name with the added suffix exists: asked, Yes", "Mine", "# old\r\n", {MsgResult::Yes}, "Mine.kvx", true},
      {"the name with the added suffix exists: asked, No", "Mine", "# old\r\n", {MsgResult::No}, "", true},
      // The save dialog itself asked about the name it returns.
      {"the name as chosen exists", "Mine.kvx", "# old\r\n", {}, "Mine.kvx", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files)) QFile::remove(folder.file(name));
    if (!c.existing.isEmpty()) folder.write("Mine.kvx", c.existing);
    dialogs.messages.clear();
    dialogs.answers = c.answers;
    BatchScriptEditor page([] { return std::optional<QString>(kPosAlignment); }, {}, &window);
    page.txtComment[0]->setPlainText("New");
    page.CommandListIndex = 0;
    page.mnuSelect_Click();
    dialogs.fileAnswers = {chosen(folder.file(c.typed))};
    page.Command8_Click();

    const QByteArray fresh("# New\r\nPosAlignment 35, c\r\n");
    if (*c.written) {
      EXPECT_EQ(test::readBytes(folder.file(c.written)), fresh);
      EXPECT_TRUE(page.BatchesChanged);
    } else {
      EXPECT_EQ(test::readBytes(folder.file("Mine.kvx")), c.existing);
      EXPECT_FALSE(page.BatchesChanged);
    }
    // One script is there: the one written, or the old one left.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{*c.written ? c.written : "Mine.kvx"});
    ASSERT_EQ(dialogs.messages.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(dialogs.messages[0].text, folder.file("Mine.kvx") + " already exists. Do you want to replace it?");
      EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::YesNo);
    }
  }
}

TEST_F(BatchScriptEditorTest, CreateWithoutCommandsOrWithACancelledDialogWritesNothing) {
  BatchScriptEditor& e = editor();
  e.txtComment[0]->setPlainText("Only a comment");
  e.Command8->click();
  EXPECT_EQ(messages(), QStringList{"Nothing to save"});
  EXPECT_TRUE(dialogs.fileRequests.empty());

  posAnswers = {kPosAlignment};
  add(0, &BatchScriptEditor::mnuPosAl);
  e.Command8->click();  // the save dialog is cancelled
  EXPECT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(messages(), QStringList{"Nothing to save"});
  EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
  EXPECT_FALSE(e.BatchesChanged);
}

// The old editor deleted the old script first and then wrote the new one, saying nothing when
// that failed, and marked the scripts changed all the same.
TEST_F(BatchScriptEditorTest, AFailedWriteIsToldAndChangesNothing) {
  BatchScriptEditor& e = editor();
  QDir().mkpath(folder.file("Folder.kvx"));
  const QString old = folder.write("Old.kvx", "# old\r\nPosAlignment , l\r\n");
  posAnswers = {kPosAlignment, kPosAlignment};
  add(0, &BatchScriptEditor::mnuPosAl);
  dialogs.fileAnswers = {chosen(folder.file("Folder.kvx"))};
  e.Command8->click();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(dialogs.messages[0].text.startsWith("Can not write the batch commands file " + folder.file("Folder.kvx") +
                                                  ": it is a folder"))
      << dialogs.messages[0].text.toStdString();
  EXPECT_FALSE(e.BatchesChanged);

  // "Save" to a name that is no script: told, and Save stays on to try again.
  e.loadScriptToRun(old);
  add(1, &BatchScriptEditor::mnuPosAl);
  e.Text1->setText(folder.file("Folder.kvx"));
  ASSERT_TRUE(e.Command10->isEnabled());
  e.Command10->click();
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_TRUE(dialogs.messages[1].text.startsWith("Can not write the batch commands file " + folder.file("Folder.kvx") +
                                                  ": it is a folder"));
  EXPECT_TRUE(e.Command10->isEnabled());
  EXPECT_TRUE(QFileInfo(folder.file("Folder.kvx")).isDir());
  EXPECT_EQ(test::readBytes(old), QByteArray("# old\r\nPosAlignment , l\r\n"));
}

TEST_F(BatchScriptEditorTest, CreatingTheScriptToRunShowsItsNewCommands) {
  BatchScriptEditor& e = editor();
  const QString path = folder.write("Run.kvx", "# old\r\nPosAlignment , l\r\n");
  e.loadScriptToRun(path);
  ASSERT_EQ(shown(), (Shown{path, {"PosAlignment , l"}, "old", true, false}));
  selectAnswers = {kSelect};
  add(0, &BatchScriptEditor::mnuSelect);
  e.txtComment[0]->setPlainText("new");
  dialogs.fileAnswers = {chosen(path)};
  e.Command8->click();
  EXPECT_EQ(test::readBytes(path), QByteArray("# new\r\nSelect 2, \"-\"A, \"\"\r\n"));
  EXPECT_EQ(shown(), (Shown{path, {kSelect}, "new", true, true}));
  EXPECT_EQ(dialogs.fileRequests[0].fileName, path);
  EXPECT_EQ(dialogs.fileRequests[0].folder, path);
}

TEST_F(BatchScriptEditorTest, ReadingAScriptShowsItsCommentAndCommandsAsWritten) {
  BatchScriptEditor& e = editor();
  e.loadScriptToRun(QString());
  const QString path = folder.write("Lines.kvx", "# first\n# Hello\n\n  PosAlignment 5, r\n   \nSelect , \"\", \"\"\n");
  dialogs.fileAnswers = {chosen(path)};
  e.Command9->click();
  EXPECT_EQ(shown(), (Shown{path, {"  PosAlignment 5, r", R"(Select , "", "")"}, "Hello", true, false}));
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs.fileRequests[0].kind, FileDialogKind::Open);
  EXPECT_TRUE(dialogs.fileRequests[0].mustExist);
  EXPECT_EQ(dialogs.fileRequests[0].filters[0].patterns, QStringList{"*.kvx"});

  // Saved back, every line ends in CR LF, whatever the file had.
  e.txtComment[1]->setPlainText("Hello again");
  EXPECT_TRUE(e.Command10->isEnabled());
  e.Command10->click();
  EXPECT_EQ(test::readBytes(path), QByteArray("# Hello again\r\n  PosAlignment 5, r\r\nSelect , \"\", \"\"\r\n"));
  EXPECT_FALSE(e.Command10->isEnabled());

  // A cancelled open dialog changes nothing.
  e.Command9->click();
  EXPECT_EQ(shown(), (Shown{path, {"  PosAlignment 5, r", R"(Select , "", "")"}, "Hello again", true, false}));
}

// "..." used to name the file in the path box even when it could not be read, and "Save"
// then wrote over a script whose commands were never shown.
TEST_F(BatchScriptEditorTest, AScriptThatCannotBeReadIsToldAndThePageStaysAsItWas) {
  BatchScriptEditor& e = editor();
  const QString path = folder.write("Run.kvx", "# shown\r\nPosAlignment , l\r\n");
  e.loadScriptToRun(path);
  e.txtComment[1]->setPlainText("edited");
  const Shown before = shown();
  ASSERT_TRUE(before.saveEnabled);
  QDir().mkpath(folder.file("Folder.kvx"));
  const QString big = folder.write("Big.kvx", QByteArray(kMaxBatchScriptBytes + 1, 'x'));
  for (const QString& bad : {folder.file("Folder.kvx"), big, folder.file("Gone.kvx")}) {
    SCOPED_TRACE(bad.toStdString());
    dialogs.messages.clear();
    dialogs.fileAnswers = {chosen(bad)};
    e.Command9->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("Can not read the batch commands file " + bad + ": "))
        << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(shown(), before);
  }
  EXPECT_TRUE(QFileInfo(folder.file("Folder.kvx")).isDir());
  EXPECT_EQ(test::readBytes(big).size(), kMaxBatchScriptBytes + 1);
}

TEST_F(BatchScriptEditorTest, TheScriptToRunIsShownFromTheSetting) {
  const QString script = folder.write("Run.kvx", "# Hello\r\n\r\n  PosAlignment 5, r\r\n");
  QDir().mkpath(folder.file("Folder.kvx"));
  const struct {
    const char* name;
    QString BatchToRun;
    Shown expected;
  } cases[] = {
      {"a script", script, {script, {"  PosAlignment 5, r"}, "Hello", true, false}},
      {"none", "", {"", {}, "", false, false}},
      {"a missing file", folder.file("Gone.kvx"), {"", {}, "", false, false}},
      // Kept, so OK stores it as it was; nothing of it is shown to save over.
      {"a file that is no script", folder.file("Folder.kvx"), {folder.file("Folder.kvx"), {}, "", false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BatchScriptEditor page({}, {}, &window);
    page.loadScriptToRun(c.BatchToRun);
    EXPECT_EQ(page.Text1->text(), c.expected.path);
    QStringList rows;
    for (int i = 0; i < page.List1[1]->count(); ++i) rows << page.List1[1]->item(i)->text();
    EXPECT_EQ(rows, c.expected.commands);
    EXPECT_EQ(page.txtComment[1]->toPlainText(), c.expected.comment);
    for (QWidget* w : std::initializer_list<QWidget*>{page.cmdAddComm[1], page.cmdDel[1], page.txtComment[1], page.Label6, page.Label8}) {
      EXPECT_EQ(w->isEnabled(), c.expected.sectionEnabled) << w->objectName().toStdString();
    }
    EXPECT_FALSE(page.Command10->isEnabled());
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BatchScriptEditorTest, AddDeleteAndTheCommentEnableSave) {
  BatchScriptEditor& e = editor();
  const QString path = folder.write("Run.kvx", "# c\r\nPosAlignment , l\r\nPosAlignment , r\r\n");
  e.loadScriptToRun(path);
  ASSERT_FALSE(e.Command10->isEnabled());

  // Del without a chosen command removes nothing.
  e.List1[1]->setCurrentRow(-1);
  e.cmdDel[1]->click();
  EXPECT_EQ(commands(1).size(), 2);
  EXPECT_FALSE(e.Command10->isEnabled());
  e.List1[1]->setCurrentRow(0);
  e.cmdDel[1]->click();
  EXPECT_EQ(commands(1), QStringList{"PosAlignment , r"});
  EXPECT_TRUE(e.Command10->isEnabled());
  // The next entry is not chosen for the user: a second Del removes nothing.
  e.cmdDel[1]->click();
  EXPECT_EQ(commands(1), QStringList{"PosAlignment , r"});
  e.Command10->click();
  EXPECT_FALSE(e.Command10->isEnabled());

  // A command added to the script to run enables Save; a cancelled dialog adds nothing, also
  // right after a confirmed one.
  selectAnswers = {kSelect, cancelled()};
  add(1, &BatchScriptEditor::mnuSelect);
  EXPECT_EQ(e.CommandListIndex, 1);
  EXPECT_EQ(commands(1), (QStringList{"PosAlignment , r", kSelect}));
  EXPECT_TRUE(e.Command10->isEnabled());
  add(1, &BatchScriptEditor::mnuSelect);
  EXPECT_EQ(selectAsked, 2);
  EXPECT_EQ(commands(1).size(), 2);
  e.Command10->click();

  // The first section's list and Del leave Save alone; its comment does not.
  posAnswers = {kPosAlignment};
  add(0, &BatchScriptEditor::mnuPosAl);
  EXPECT_EQ(commands(0), QStringList{kPosAlignment});
  e.List1[0]->setCurrentRow(0);
  e.cmdDel[0]->click();
  EXPECT_TRUE(commands(0).isEmpty());
  EXPECT_FALSE(e.Command10->isEnabled());
  e.txtComment[0]->setPlainText("typed");
  EXPECT_TRUE(e.Command10->isEnabled());
}

TEST_F(BatchScriptEditorTest, SaveAndClear) {
  BatchScriptEditor& e = editor();
  const QString path = folder.write("Run.kvx", "# c\r\nPosAlignment , l\r\n");
  e.loadScriptToRun(path);

  // A path of blanks saves nothing and says nothing.
  e.Text1->setText("   ");
  e.txtComment[1]->setPlainText("two\nlines");
  e.Command10->click();
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(e.Command10->isEnabled());
  // Blanks around the path are not part of it. A line break typed into the comment stays on
  // the comment line.
  e.Text1->setText("  " + path + " ");
  e.Command10->click();
  EXPECT_EQ(test::readBytes(path), QByteArray("# two lines\r\nPosAlignment , l\r\n"));

  e.Command6->click();
  EXPECT_EQ(shown(), (Shown{"", {}, "", false, false}));
  // With Save enabled again by a comment typed above, an empty list is nothing to save.
  e.Text1->setText(path);
  e.txtComment[0]->setPlainText("x");
  e.Command10->click();
  EXPECT_EQ(messages(), QStringList{"Nothing to save"});
  EXPECT_EQ(test::readBytes(path), QByteArray("# two lines\r\nPosAlignment , l\r\n"));
}

TEST_F(BatchScriptEditorTest, ControlsCarryTheirNamesAndTexts) {
  BatchScriptEditor& e = editor();
  EXPECT_EQ(e.mnuHidden->title(), "Hidden");
  EXPECT_EQ(e.mnuSelect->text(), "Select command");
  EXPECT_EQ(e.mnuPosAl->text(), "Pos and alignment command");
  EXPECT_EQ(e.Frame4->title(), "Create new batch");
  EXPECT_EQ(e.Label4->text(), "After opening an .srt file run this batch");
  EXPECT_EQ(e.Label6->text(), "Commands in above batch file");
  EXPECT_EQ(e.Label8->text(), "Comment");
  EXPECT_EQ(e.Command8->text(), "Create...");
  EXPECT_EQ(e.Command9->text(), "...");
  EXPECT_EQ(e.Command10->text(), "Save");
  EXPECT_EQ(e.Command6->text(), "Clear");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(e.cmdAddComm[i]->text(), "Add");
    EXPECT_EQ(e.cmdDel[i]->text(), "Del");
    EXPECT_EQ(e.List1[i]->objectName(), "List1");
    EXPECT_EQ(e.txtComment[i]->objectName(), "txtComment");
  }
  EXPECT_EQ(e.Text1->objectName(), "Text1");
  // The taller comment box is the script to run's.
  EXPECT_GT(e.txtComment[1]->height(), e.txtComment[0]->height());
}

}  // namespace
}  // namespace kestrava
