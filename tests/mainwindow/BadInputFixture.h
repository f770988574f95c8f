#pragma once

// The whole program on bad input: a case gives the window something broken through a user's
// command and checks three things: the message shown (its text), that the window still takes
// the next command, and that nothing the user had is lost or half written.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "Form1Fixture.h"
#include "ToolFixtures.h"
#include "authoring/AuthoringState.h"
#include "documents/SubtitleDocuments.h"
#include "mainwindow/SubtitleBitmaps.h"
#include "render/FrameGrab.h"

namespace kestrava::test {

class BadInputFixture : public Form1Fixture {
 protected:
  void SetUp() override {
    Form1Fixture::SetUp();
    // The next command's file lies where the test may write even as another user.
    ASSERT_TRUE(test::AsUserNobody::giveToNobody(next_.path()));
    putSetting("ShowWelcome", "0");
    putSetting("ShowDos", "0");  // the batch runs hidden: no terminal here
  }

  // A new start of the program, as a new process has it: no film loaded, no frame grabbed,
  // the options read afresh from the settings file.
  Form1& startAfresh(const QStringList& arguments = {}) {
    form.reset();
    resetAuthoringState();
    previewGrabber().close();
    FrameWidth = FrameHeight = 0;
    FrameDib.Destroy();
    ProgramOptions = Options{};
    return start(arguments);
  }

  QStringList messageTexts() const {
    return dialogs.messageTexts();
  }

  // The window takes the next command: "Open srt/idx..." with a good file fills the active tab.
  void expectAnswersNextCommand() {
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->commandRunning());
    const QString next = next_.filePath("next command.srt");
    writeFile(next, "1\r\n00:00:01,000 --> 00:00:02,000\r\nNext\r\n");
    const bool autoAvi = ProgramOptions.LoadAviAuto;
    ProgramOptions.LoadAviAuto = false;
    const QString script = ProgramOptions.BatchToRun;
    ProgramOptions.BatchToRun.clear();
    const std::size_t messages = dialogs.messages.size();
    dialogs.fileAnswers.push_back({true, {next}, 0});
    form->mnuOpenSrt->trigger();
    EXPECT_EQ(Subtitles.SrtFiles(Subtitles.CurIdx), next) << "the window did not take the next command";
    EXPECT_EQ(Subtitles.active().rows.size(), 1u);
    EXPECT_EQ(dialogs.messages.size(), messages) << messageTexts().join("; ").toStdString();
    ProgramOptions.LoadAviAuto = autoAvi;
    ProgramOptions.BatchToRun = script;
  }

  // What the user had: the state of each path now, to compare with afterwards.
  using Kept = std::map<QString, QByteArray>;
  static Kept keep(const QStringList& paths) {
    Kept kept;
    for (const QString& p : paths) kept[p] = fileState(p);
    return kept;
  }
  static void expectKept(const Kept& kept) {
    for (const auto& [path, state] : kept) {
      EXPECT_EQ(fileState(path), state) << path.toStdString() << " changed";
    }
  }

  // Every line of the settings file is a section, a key with "=", or empty, and the keys
  // given are there with their values: a file that is whole, not one cut in a write.
  void expectSettingsWhole(const std::map<QString, QString>& values = {{"ShowWelcome", "0"}}) {
    const QByteArray bytes = readBytes(folder.file("Kestrava.ini"));
    ASSERT_FALSE(bytes.isEmpty()) << "the settings file is gone";
    EXPECT_TRUE(bytes.endsWith('\n')) << "the last line is cut";
    for (const QByteArray& line : bytes.split('\n')) {
      const QByteArray l = line.trimmed();
      EXPECT_TRUE(l.isEmpty() || (l.startsWith('[') && l.endsWith(']')) || l.contains('='))
          << "a torn line: " << l.toStdString();
    }
    for (const auto& [key, value] : values) EXPECT_EQ(setting(key), value) << key.toStdString();
  }

 private:
  QTemporaryDir next_;
};

}  // namespace kestrava::test
