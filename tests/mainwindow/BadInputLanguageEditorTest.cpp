// The language-file editor, opened from the main window's "Create new Language...", given names
// that are no language names and a program folder it cannot write: each is told, no language
// file is made, changed or cut, the editor still works, and after it the main window takes the
// next command.

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <functional>

#include "BadInputFixture.h"
#include "lang/widgets/frmCreateLang.h"
#include "mainwindow/widgets/ModalDialogs.h"

namespace kestrava {
namespace {

const QString kEnglish = QStringLiteral("English.Kestrava.exe.xml");
const QString kGerman = QStringLiteral("German.Kestrava.exe.xml");
const QByteArray kGermanFile =
    "<?xml version=\"1.0\"?>\r\n<Language>\r\n\t<Private Creator=\"Hans\" ProgramVersion=\"3.4.0\"/>\r\n"
    "\t<Form1_Design mnuFile=\"Datei\"/>\r\n</Language>\r\n";

class BadInputLanguageEditor : public test::BadInputFixture {
 protected:
  void SetUp() override {
    BadInputFixture::SetUp();
    folder.write(kEnglish, test::readBytes(test::binDir() + "/" + kEnglish));
    folder.write(kGerman, kGermanFile);
  }
  // Opens the editor from the menu; `use` works it while it is shown, then it is closed.
  void inEditor(const std::function<void(frmCreateLang&)>& use) {
    int opened = 0;
    const ModalRunner previous = setModalRunner([&](QDialog& dialog) {
      auto* editor = qobject_cast<frmCreateLang*>(&dialog);
      if (!editor) return int(QDialog::Rejected);
      ++opened;
      editor->show();
      use(*editor);
      editor->close();
      return editor->result();
    });
    form->mnuCreateLang->trigger();
    setModalRunner(previous);
    EXPECT_EQ(opened, 1);
  }
  QStringList languageFiles() const {
    return QDir(folder.path()).entryList({"*.xml", "*.xml.*", ".*"}, QDir::Files | QDir::Hidden, QDir::Name);
  }
  // The original's entry whose text starts with `key`, chosen with "Auto create missing items"
  // on: the new file gets it, a change not yet saved.
  static void createMissingEntry(frmCreateLang& w, const QString& key) {
    w.chkAutoCreate->setChecked(true);
    QTreeWidgetItem* found = nullptr;
    for (QTreeWidgetItemIterator it(w.Tree1); *it && !found; ++it) {
      if ((*it)->text(0).startsWith(key)) found = *it;
    }
    ASSERT_TRUE(found) << key.toStdString();
    w.Tree1->setCurrentItem(found);
    ASSERT_TRUE(w.editor().m_Dirty);
  }
  // Chooses the German file as the new one: the entry the editor works on.
  static void chooseGerman(frmCreateLang& w) {
    w.Combo2_Click(w.Combo2->findText(kGerman));
    ASSERT_EQ(w.Combo2->currentText(), kGerman);
  }
};

TEST_F(BadInputLanguageEditor, NamesWithSlashesOrDotsAreRefusedAndMakeNoFile) {
  const QString characters = "A language name can not hold any of these characters: \\ / : * ? \" < > |";
  const QString dot =
      "A language name can not hold a \".\": the settings keep only the text before it, so the language could "
      "not be chosen again at the next start.";
  const struct {
    const char* name;
    QString message;
  } cases[] = {
      {"a/b", characters}, {"/", characters}, {"../German", characters}, {"..", dot}, {".", dot}, {"x.", dot},
      {".hidden", dot},
  };
  startAfresh();
  const Kept kept = keep({folder.file(kEnglish), folder.file(kGerman)});
  inEditor([&](frmCreateLang& w) {
    chooseGerman(w);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      dialogs.messages.clear();
      dialogs.inputAnswers = {QString::fromUtf8(c.name)};
      w.Combo2_Click(w.Combo2->count() - 1);
      EXPECT_EQ(messageTexts(), QStringList{c.message});
      EXPECT_EQ(w.Combo2->currentText(), kGerman) << "the list goes back to the file in work";
    }
    // The editor still makes a language of a good name.
    dialogs.messages.clear();
    dialogs.inputAnswers = {QStringLiteral("Dansk")};
    w.Combo2_Click(w.Combo2->count() - 1);
    EXPECT_EQ(messageTexts(), QStringList{});
    EXPECT_EQ(w.Combo2->currentText(), "Dansk.Kestrava.exe.xml");
  });
  expectKept(kept);
  EXPECT_EQ(languageFiles(), QStringList({"Dansk.Kestrava.exe.xml", kEnglish, kGerman}));
  dialogs.messages.clear();
  expectAnswersNextCommand();
}

// The program folder is the user's to read but not to write: a new file cannot be made, a
// changed one cannot be saved; each says so with the system's reason, the file on disk stays
// whole as it was, the changes stay unsaved (closing asks about them), and the main window
// takes the next command.
TEST_F(BadInputLanguageEditor, AReadOnlyProgramFolderIsToldAndKeepsEveryFile) {
  for (const QFileInfo& info : QDir(folder.path()).entryInfoList(QDir::Files)) {
    ASSERT_TRUE(test::AsUserNobody::giveToNobody(info.filePath()));
  }
  ASSERT_TRUE(test::AsUserNobody::giveToNobody(folder.path()));
  const Kept kept = keep({folder.file(kEnglish), folder.file(kGerman), folder.file("Kestrava.ini")});
  const QStringList before = languageFiles();
  ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  {
    test::AsUserNobody user;
    if (!user.permissionsBind()) GTEST_SKIP() << "running as root with no user \"nobody\" to be";
    startAfresh();
    inEditor([&](frmCreateLang& w) {
      chooseGerman(w);
      dialogs.messages.clear();
      dialogs.inputAnswers = {QStringLiteral("Dansk")};
      w.Combo2_Click(w.Combo2->count() - 1);
      ASSERT_EQ(messageTexts().size(), 1);
      EXPECT_TRUE(messageTexts()[0].startsWith("Can not create the language file " + folder.file("Dansk.Kestrava.exe.xml") +
                                               "\n"))
          << messageTexts()[0].toStdString();
      EXPECT_TRUE(messageTexts()[0].contains("Permission denied")) << messageTexts()[0].toStdString();
      EXPECT_EQ(w.Combo2->currentText(), kGerman);

      createMissingEntry(w, "mnuOpenAvi");
      dialogs.messages.clear();
      w.txtCreator->setText("Grete");
      w.Command1->click();
      ASSERT_EQ(messageTexts().size(), 1);
      EXPECT_TRUE(messageTexts()[0].startsWith("Error saving language file " + folder.file(kGerman) + "\n"))
          << messageTexts()[0].toStdString();
      EXPECT_TRUE(messageTexts()[0].contains("Permission denied")) << messageTexts()[0].toStdString();
      EXPECT_TRUE(w.editor().m_Dirty) << "the changes are still to be saved";
      // Closing asks about them; No lets them go.
      dialogs.messages.clear();
      dialogs.answers = {MsgResult::No};
    });
    EXPECT_EQ(messageTexts(), QStringList{"Language file German.Kestrava.exe.xml is not saved. Save it now?"});
    dialogs.messages.clear();
    expectAnswersNextCommand();
    closeForm();
  }
  QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  expectKept(kept);
  EXPECT_EQ(languageFiles(), before);
}

}  // namespace
}  // namespace kestrava
