/*
 * Checks that dialogs asked for through ui() can be answered without a user. While a ScriptedUi
 * object is in scope, ui() takes its replies from the queues filled on that object and leaves the
 * requests there for inspection. Without one, the dialogs tried here come back cancelled. The last
 * test covers the text form of a name filter.
 */
#include "platform/UiService.h"

#include <gtest/gtest.h>

namespace kestrava {
namespace {

TEST(ScriptedUi, DialogsAnswerFromTheirQueuesAndRecordTheRequests) {
  ScriptedUi scripted;
  // One file answer for two dialogs, so the second call meets a used-up queue.
  scripted.fileAnswers.push_back({true, {"/a/b.srt"}, 0});
  scripted.colorAnswers.push_back({true, 0x00FF00});

  FileDialogRequest open;
  open.folder = "/a";
  const FileDialogResult first = ui().fileDialog(open);
  const FileDialogResult second = ui().fileDialog(open);
  EXPECT_TRUE(first.accepted);
  EXPECT_EQ(first.files, QStringList{"/a/b.srt"});
  EXPECT_FALSE(second.accepted) << "an empty queue cancels";
  // The cancelled call is recorded too; the assert guards the index below.
  ASSERT_EQ(scripted.fileRequests.size(), 2u);
  EXPECT_EQ(scripted.fileRequests[0].folder, "/a");

  EXPECT_EQ(ui().colorDialog({0x123456, {}, nullptr}).color, 0x00FF00u);
  const ColorDialogResult cancelled = ui().colorDialog({0x123456, {}, nullptr});
  EXPECT_FALSE(cancelled.accepted);
  EXPECT_EQ(cancelled.color, 0x123456u) << "a cancel keeps the colour it started with";

  EXPECT_FALSE(ui().fontDialog({}).accepted);
  EXPECT_FALSE(ui().folderDialog({}).accepted);
  EXPECT_EQ(scripted.fontRequests.size(), 1u);
  EXPECT_EQ(scripted.folderRequests.size(), 1u);
}

TEST(ScriptedUi, MessageBoxesKeepTheirAnswersBesideTheDialogs) {
  ScriptedUi scripted;
  scripted.answers.push_back(MsgResult::No);
  EXPECT_EQ(msgBox("Remove?", "T", MsgButtons::YesNo, MsgIcon::Question), MsgResult::No);
  // With its queue used up a Yes/No box answers Yes, whereas the dialogs cancel.
  EXPECT_EQ(msgBox("Again?", "T", MsgButtons::YesNo), MsgResult::Yes);
  ASSERT_EQ(scripted.messages.size(), 2u);
  EXPECT_EQ(scripted.messages[0].icon, MsgIcon::Question);
  EXPECT_TRUE(scripted.fileRequests.empty());
}

TEST(UiService, HeadlessServiceCancelsEveryDialog) {
  EXPECT_FALSE(ui().fileDialog({}).accepted);
  EXPECT_FALSE(ui().folderDialog({}).accepted);
  EXPECT_EQ(ui().colorDialog({0xABCDEF, {}, nullptr}).color, 0xABCDEFu);
  EXPECT_FALSE(ui().inputBox({}).has_value());
}

TEST(ScriptedUi, InputBoxTellsACancelFromAnEmptyAnswer) {
  ScriptedUi scripted;
  // A null QString is an accepted answer without text, nullopt a cancel, so callers must test
  // has_value() and not isEmpty().
  scripted.inputAnswers = {QString(), std::nullopt, QStringLiteral("Deutsch")};
  const InputBoxResult empty = ui().inputBox({QStringLiteral("Name?"), QStringLiteral("T"), {}, nullptr});
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->isEmpty());
  EXPECT_FALSE(ui().inputBox({}).has_value());
  EXPECT_EQ(ui().inputBox({}).value_or(QString()), "Deutsch");
  // An empty queue cancels.
  EXPECT_FALSE(ui().inputBox({}).has_value());
  ASSERT_EQ(scripted.inputRequests.size(), 4u);
  EXPECT_EQ(scripted.inputRequests[0].prompt, "Name?");
  EXPECT_EQ(scripted.inputRequests[0].title, "T");
}

TEST(UiService, QtNameFilterListsThePatternsInParentheses) {
  // The label keeps its semicolons as plain text; the patterns are joined with spaces.
  EXPECT_EQ(qtNameFilter({"*.srt;*.idx", {"*.srt", "*.idx"}}), "*.srt;*.idx (*.srt *.idx)");
  EXPECT_EQ(qtNameFilter({"Scripts", {"*.kvx"}}), "Scripts (*.kvx)");
}

}  // namespace
}  // namespace kestrava
