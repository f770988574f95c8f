// The file manager's entry through the options dialog, with the real desktop entry: an
// applications folder the user cannot write, and a program whose path holds the characters an
// Exec line gives a meaning to. OK says what went wrong and saves the options all the same,
// no entry is left half made, and the dialog opens again showing what is there.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "Form2Fixture.h"
#include "settings/DesktopEntryVerb.h"

namespace kestrava {
namespace {

class BadInputVerb : public test::Form2Test {
 protected:
  std::unique_ptr<Form2> openWith(const QString& apps, const QString& program) {
    return std::make_unique<Form2>(host, nullptr, std::make_unique<DesktopEntryVerb>(apps, program));
  }
  // OK with the box as given; the dialog is accepted and the options are in the settings file.
  void okWithBox(const QString& apps, const QString& program, bool checked) {
    const auto f = openWith(apps, program);
    f->chkAtRightClick->setChecked(checked);
    f->Command1->click();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_TRUE(iniBytes().startsWith("[General]\nReplaceDivX=0\n")) << iniBytes().toStdString();
  }
  bool boxShown(const QString& apps, const QString& program) {
    return openWith(apps, program)->chkAtRightClick->isChecked();
  }
  QTemporaryDir home;
};

TEST_F(BadInputVerb, AReadOnlyApplicationsFolderIsToldAndGetsNothing) {
  const QString apps = home.filePath("applications");
  ASSERT_TRUE(QDir().mkpath(apps));
  ASSERT_TRUE(test::AsUserNobody::giveToNobody(home.path()));
  ASSERT_TRUE(test::AsUserNobody::giveToNobody(apps));
  ASSERT_TRUE(test::AsUserNobody::giveToNobody(folder.path()));
  ASSERT_TRUE(QFile::setPermissions(apps, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
  const QString entry = apps + "/" + DesktopEntryVerb::entryFileName();
  {
    test::AsUserNobody user;
    if (!user.permissionsBind()) GTEST_SKIP() << "running as root with no user \"nobody\" to be";
    okWithBox(apps, "/opt/kestrava/Kestrava", true);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("Could not write \"" + entry + "\": "))
        << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(dialogs.messages[0].text.contains("Permission denied")) << dialogs.messages[0].text.toStdString();
    EXPECT_FALSE(boxShown(apps, "/opt/kestrava/Kestrava"));
  }
  QFile::setPermissions(apps, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  EXPECT_EQ(QDir(apps).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
}

TEST_F(BadInputVerb, AProgramPathWithQuotesDollarsPercentsAndBackslashesIsCarriedWhole) {
  const QString apps = home.filePath("applications");
  const QString program = home.filePath("my films/a\"b$c%d\\e `f`/Kestrava");
  okWithBox(apps, program, true);
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();
  const QString entry = apps + "/" + DesktopEntryVerb::entryFileName();
  const QStringList lines = QString::fromUtf8(test::readBytes(entry)).split('\n');
  // In quotes, '"', '$', '`' and '\' escaped, '%' doubled; then the string escapes.
  const QString quoted = "\"" + home.path() + "/my films/a\\\\\"b\\\\$c%%d\\\\\\\\e \\\\`f\\\\`/Kestrava\"";
  EXPECT_EQ(lines.filter(QRegularExpression("^Exec=")), QStringList{"Exec=" + quoted + " /auto %f"});
  const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
  if (!validator.isEmpty()) {
    const test::ProcessResult result = test::runProgram(validator, {entry});
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    EXPECT_EQ(result.out + result.err, "");
  }
  EXPECT_TRUE(boxShown(apps, program));
  dialogs.messages.clear();
  okWithBox(apps, program, false);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_FALSE(QFileInfo::exists(entry));
}

}  // namespace
}  // namespace kestrava
