#pragma once

#include <QString>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../SettingsTestSupport.h"
#include "lang/LangDoc.h"
#include "platform/UiService.h"
#include "settings/RightClickVerb.h"
#include "settings/widgets/Form2.h"
#include "settings/widgets/Form2Host.h"

namespace kestrava::test {

// The main window as the options dialog sees it: it records what the dialog asks of it, in
// order.
struct FakeHost : Form2Host, OpenTabListFonts {
  // Holds one text per recorded call, arguments included; fonts passed to setListFont go to
  // givenFonts instead.
  std::vector<std::string> calls;
  OleColor backColor = rgbColor(0, 0, 255);
  std::int32_t width = 720;
  bool preview = true;
  // Its length decides which tabs are open: with the single entry here, tab 0 is open and tab 1 is
  // not.
  std::vector<FontSetting> openTabFonts{FontSetting{"MS Sans Serif", 8, false, false, 1}};
  std::vector<std::pair<int, FontSetting>> givenFonts;
  std::deque<std::optional<QString>> selectAnswers, posAnswers;

  void rebuildBatchMenu() override { calls.push_back("rebuildBatchMenu"); }
  OleColor renderBackColor() const override { return backColor; }
  void setRenderBackColor(OleColor color) override {
    calls.push_back("setRenderBackColor " + std::to_string(color));
    backColor = color;
  }
  void setRenderWidth(std::int32_t w) override {
    calls.push_back("setRenderWidth " + std::to_string(w));
    width = w;
  }
  bool isPreviewChecked() const override { return preview; }
  void setPreviewChecked(bool checked) override {
    calls.push_back(checked ? "setPreviewChecked on" : "setPreviewChecked off");
    preview = checked;
  }
  // The preview command turns the mark over and grabs the frame in force.
  void runPreviewCommand() override {
    // The mark flips before the call is recorded, and the frame is whatever ProgramOptions holds
    // at that moment.
    preview = !preview;
    calls.push_back("runPreviewCommand at frame " + std::to_string(ProgramOptions.FrameForPreview));
  }
  OpenTabListFonts& listFonts() override { return *this; }
  bool isTabOpen(int tab) const override { return tab >= 0 && tab < static_cast<int>(openTabFonts.size()); }
  // Throws std::out_of_range for a tab that is not open, so isTabOpen has to be asked first.
  FontSetting listFont(int tab) const override { return openTabFonts.at(tab); }
  // openTabFonts stays as it was, so listFont goes on returning the old font.
  void setListFont(int tab, const FontSetting& font) override { givenFonts.emplace_back(tab, font); }
  std::optional<QString> askSelectCommand() override { return next(selectAnswers, "askSelectCommand"); }
  std::optional<QString> askPosAlignmentCommand() override { return next(posAnswers, "askPosAlignmentCommand"); }

 private:
  // Answers are used up in order. The call is recorded even when none is left, and the result is
  // then nullopt.
  std::optional<QString> next(std::deque<std::optional<QString>>& answers, const char* call) {
    calls.push_back(call);
    if (answers.empty()) return std::nullopt;
    std::optional<QString> answer = std::exchange(answers.front(), std::nullopt);
    answers.pop_front();
    return answer;
  }
};

// The file manager's entry, as a flag; a PutAtRightClick that fails says `problem`.
struct VerbState {
  bool there = false;
  QString problem;
  std::vector<bool> puts;
};

class FakeVerb : public RightClickVerb {
 public:
  explicit FakeVerb(VerbState& state) : state_(state) {}
  bool IsAtRightClick() override { return state_.there; }
  QString PutAtRightClick(bool Wanted) override {
    state_.puts.push_back(Wanted);
    // With a problem set, the request is still recorded in puts but the entry stays as it was.
    if (state_.problem.isEmpty()) state_.there = Wanted;
    return state_.problem;
  }

 private:
  // A reference, so the VerbState must outlive the dialog that owns this verb.
  VerbState& state_;
};

// A fresh program folder, the options at their defaults, no language, every dialog answered.
class Form2Test : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    LangDoc().clear();
  }
  void TearDown() override {
    LangDoc().clear();
    SettingsTest::TearDown();
  }

  std::unique_ptr<Form2> open() { return std::make_unique<Form2>(host, nullptr, std::make_unique<FakeVerb>(verb)); }

  QStringList messages() const {
    return dialogs.messageTexts();
  }

  ScriptedUi dialogs;
  FakeHost host;
  VerbState verb;
};

}  // namespace kestrava::test
