// The file manager's entry through the options dialog, with the real files: a data folder the
// user cannot write, and a program whose path holds the characters an Exec line gives a
// meaning to. OK says what went wrong and saves the options all the same, no file is left half
// made, and the dialog opens again showing what is there.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "../FileManagerTestSupport.h"
#include "Form2Fixture.h"
#include "settings/FileManagerVerb.h"

namespace kestrava {
namespace {

class BadInputVerb : public test::Form2Test {
 protected:
  std::unique_ptr<Form2> openWith(const QString& data, const QString& program) {
    return std::make_unique<Form2>(host, nullptr, std::make_unique<FileManagerVerb>(data, program));
  }
  // OK with the box as given; the dialog is accepted and the options are in the settings file.
  void okWithBox(const QString& data, const QString& program, bool checked) {
    const auto f = openWith(data, program);
    f->chkAtRightClick->setChecked(checked);
    f->Command1->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_TRUE(iniBytes().startsWith("[General]\nReplaceDivX=0\n")) << iniBytes().toStdString();
  }
  bool boxShown(const QString& data, const QString& program) {
    return openWith(data, program)->chkAtRightClick->isChecked();
  }
  QTemporaryDir home;
};

TEST_F(BadInputVerb, AReadOnlyDataFolderIsToldAndGetsNothing) {
  const QString data = home.filePath("share");
  ASSERT_TRUE(QDir().mkpath(data));
  ASSERT_TRUE(test::AsUserNobody::giveToNobody(home.path()));
  ASSERT_TRUE(test::AsUserNobody::giveToNobody(data));
  ASSERT_TRUE(test::AsUserNobody::giveToNobody(folder.path()));
  ASSERT_TRUE(QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  {
    test::AsUserNobody user;
    if (!user.permissionsBind()) GTEST_SKIP() << "running as root with no user \"nobody\" to be";
    okWithBox(data, "/opt/kestrava/Kestrava", true);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("Could not make the folder \"" + data + "/kio/servicemenus\": "))
        << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(dialogs.messages[0].text.contains("Permission denied")) << dialogs.messages[0].text.toStdString();
    EXPECT_FALSE(boxShown(data, "/opt/kestrava/Kestrava"));
  }
  QFile::setPermissions(data, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
}

TEST_F(BadInputVerb, AProgramPathWithQuotesDollarsPercentsAndBackslashesIsCarriedWhole) {
  const QString data = home.filePath("share");
  const QString program = home.filePath("my films/a\"b$c%d\\e `f`'g/Kestrava");
  okWithBox(data, program, true);
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();
  FileManagerVerb verb(data, program);
  const QStringList paths = verb.entryPaths();
  const auto execLines = [](const QString& path) {
    return QString::fromUtf8(test::readBytes(path)).split('\n').filter(QRegularExpression("^Exec="));
  };
  // In double quotes, '"', '$', '`' and '\' escaped, '%' doubled; then the string escapes.
  const QString doubleQuoted =
      "\"" + home.path() + "/my films/a\\\\\"b\\\\$c%%d\\\\\\\\e \\\\`f\\\\`'g/Kestrava\"";
  EXPECT_EQ(execLines(paths[0]), QStringList{"Exec=" + doubleQuoted + " /auto %f"});
  // In single quotes, "'" as '\'', '%' doubled; then the string escapes.
  const QString singleQuoted = "'" + home.path() + "/my films/a\"b$c%%d\\\\e `f`'\\\\''g/Kestrava'";
  EXPECT_EQ(execLines(paths[1]), QStringList{"Exec=" + singleQuoted + " /auto %f"});
  EXPECT_TRUE(test::readBytes(paths[2]).contains("\nprogram='" + home.path().toUtf8() +
                                                 "/my films/a\"b$c%d\\e `f`'\\''g/Kestrava'\n"));
  if (const std::optional<QByteArray> said = test::validateServiceMenu(test::readBytes(paths[0]))) {
    EXPECT_EQ(*said, "");
  }
  EXPECT_TRUE(boxShown(data, program));
  dialogs.messages.clear();
  okWithBox(data, program, false);
  EXPECT_TRUE(dialogs.messages.empty());
  for (const QString& path : paths) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
}

}  // namespace
}  // namespace kestrava
