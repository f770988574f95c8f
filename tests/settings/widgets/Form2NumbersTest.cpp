/*
 * Drives the options dialog through its number boxes, from typed text to what OK stores or
 * refuses. Three table-driven tests share one path: put the settings file, ProgramOptions and the
 * recorded messages back to a known start, open the dialog, set its controls, click Command1, then
 * look at the messages, ProgramOptions and the settings file. The dialog fills its controls from
 * ProgramOptions as it opens, so a row's options must be set before open() and its typing must
 * come after. A refused OK must leave the dialog open and nothing stored.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>

#include "Form2Fixture.h"

// What OK does with the texts of the number boxes: a number in force must be whole and in
// range, and a refusal names its field.
namespace kestrava {
namespace {

using test::Form2Test;

// OK took typed numbers unchecked: a times-to-load of 0 or 50, a frame of -7, a forced height
// of 0, and numbers past the 32 bits the options hold.
TEST_F(Form2Test, OkRefusesANumberTheOptionsCannotHoldAndNamesItsField) {
  // The whole message is compared. The rows probe the limits these texts name: 0 and 9 lie just
  // outside 1 to 8, -2 just below -1, and 2147483648 is one past the largest signed 32-bit number.
  const QString times = "\"Times to load\" must be a number from 1 to 8.";
  const QString frame = "\"Frame to get for preview\" must be a number from -1 (the first frame) to 2147483647.";
  const QString height = "\"Force video height to\" must be a number from 1 to 2147483647.";
  const struct {
    const char* name;
    std::function<void(Form2&)> type;
    QString refusal;  // empty: OK takes it
    // Index of the tab page in front after a refusal. The loop does not read this or the field
    // when the refusal is empty, so accepted rows hold 0 and an empty name.
    int page;
    const char* field;  // the box that has the focus afterwards
  } cases[] = {
      {"loading 0 times", [](Form2& f) { f.chkLoadSubManyTimes->setChecked(true); f.txtLoadSubManyTimes->setText("0"); },
       times, 4, "txtLoadSubManyTimes"},
      {"loading 9 times", [](Form2& f) { f.chkLoadSubManyTimes->setChecked(true); f.txtLoadSubManyTimes->setText("9"); },
       times, 4, "txtLoadSubManyTimes"},
      {"loading no number of times", [](Form2& f) { f.chkLoadSubManyTimes->setChecked(true); f.txtLoadSubManyTimes->setText("x"); },
       times, 4, "txtLoadSubManyTimes"},
      {"loading 8 times", [](Form2& f) { f.chkLoadSubManyTimes->setChecked(true); f.txtLoadSubManyTimes->setText("8"); },
       "", 0, ""},
      {"loading 8.4 times", [](Form2& f) { f.chkLoadSubManyTimes->setChecked(true); f.txtLoadSubManyTimes->setText("8.4"); },
       times, 4, "txtLoadSubManyTimes"},
      {"0 times, unchecked", [](Form2& f) { f.txtLoadSubManyTimes->setText("0"); }, "", 0, ""},
      {"frame -2", [](Form2& f) { f.txtFrameForPreview->setText("-2"); }, frame, 0, "txtFrameForPreview"},
      {"frame -1.6", [](Form2& f) { f.txtFrameForPreview->setText("-1.6"); }, frame, 0, "txtFrameForPreview"},
      {"frame -1, the first frame", [](Form2& f) { f.txtFrameForPreview->setText("-1"); }, "", 0, ""},
      {"frame past 32 bits", [](Form2& f) { f.txtFrameForPreview->setText("2147483648"); }, frame, 0, "txtFrameForPreview"},
      {"frame 1e400", [](Form2& f) { f.txtFrameForPreview->setText("1e400"); }, frame, 0, "txtFrameForPreview"},
      {"the last 32-bit frame", [](Form2& f) { f.txtFrameForPreview->setText("2147483647"); }, "", 0, ""},
      {"height 0, checked", [](Form2& f) {
         // The height is judged when DivXMux only is chosen and its check box is on, so the row
         // sets both before it types. The "height 0, unchecked" row leaves them alone, and there
         // the same 0 is accepted.
         f.optUseDivXMuxOnly->setChecked(true);
         f.chkForceVideoHeight->setChecked(true);
         f.txtForceVideoHeight->setText("0");
       },
       height, 1, "txtForceVideoHeight"},
      {"height past 32 bits", [](Form2& f) {
         f.optUseDivXMuxOnly->setChecked(true);
         f.chkForceVideoHeight->setChecked(true);
         f.txtForceVideoHeight->setText("3000000000");
       },
       height, 1, "txtForceVideoHeight"},
      {"height 0, unchecked", [](Form2& f) { f.txtForceVideoHeight->setText("0"); }, "", 0, ""},
      // The first field refused is the one named.
      {"frame and times both", [](Form2& f) {
         // Both boxes are in force and out of range, yet one message is expected, for the frame.
         // The check has to stop at its first refusal and look at the frame before the times.
         f.txtFrameForPreview->setText("-9");
         f.chkLoadSubManyTimes->setChecked(true);
         f.txtLoadSubManyTimes->setText("0");
       },
       frame, 0, "txtFrameForPreview"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An accepted row writes the settings file and may change ProgramOptions. Without this reset a
    // later refused row would find a file and options it expects to be untouched.
    QFile::remove(iniPath());
    ProgramOptions = Options{};
    host.calls.clear();
    dialogs.messages.clear();
    verb.puts.clear();
    const auto f = open();
    f->show();
    // The refused rows expect page 0, 1 or 4, so starting from page 2 makes the index checked
    // below prove that the refusal itself changed the page.
    f->TabStrip1->setCurrentIndex(2);
    c.type(*f);
    f->Command1->click();
    if (c.refusal.isEmpty()) {
      EXPECT_TRUE(dialogs.messages.empty()) << messages().join("\n").toStdString();
      EXPECT_EQ(f->result(), QDialog::Accepted);
      EXPECT_TRUE(QFile::exists(iniPath()));
      continue;
    }
    EXPECT_EQ(messages(), QStringList{c.refusal});
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->TabStrip1->currentIndex(), c.page);
    // The box is brought forward to be mended.
    EXPECT_EQ(f->focusWidget() ? f->focusWidget()->objectName() : QString(), c.field);
    // A refusal has to come before OK's first side effect. A bad height, for example, must not
    // leave a good frame already stored, the main window already called or the file manager's
    // entry already changed.
    EXPECT_EQ(ProgramOptions, Options{});
    EXPECT_TRUE(host.calls.empty());
    EXPECT_FALSE(QFile::exists(iniPath()));
    EXPECT_TRUE(verb.puts.empty());
  }
}

// A number box holding letters was taken as the number it started with: "abc" stored frame 0
// and "12abc" frame 12. Each box takes digits, blanks and one leading sign, and refuses
// anything else as it refuses a number out of its range.
TEST_F(Form2Test, OkRefusesANumberBoxHoldingAnythingButAWholeNumber) {
  // These values index refusals, boxNames and stored, so the order here and in those three arrays
  // must stay the same.
  enum Box { Frame, Height, Times };
  const QString refusals[] = {
      "\"Frame to get for preview\" must be a number from -1 (the first frame) to 2147483647.",
      "\"Force video height to\" must be a number from 1 to 2147483647.",
      "\"Times to load\" must be a number from 1 to 8.",
  };
  // Blanks are dropped wherever they stand and one sign may lead: " 1 5" gives 15 and "- 1" gives
  // -1. A decimal point is refused even when the value is whole, as 3.0 shows, and so are an
  // exponent, a second sign and a box without a digit.
  const struct {
    Box box;
    const char* typed;
    std::optional<std::int32_t> stored;  // none: refused
  } cases[] = {
      {Frame, "abc", std::nullopt},   {Frame, "12abc", std::nullopt}, {Frame, "1.5", std::nullopt},
      {Frame, "--3", std::nullopt},   {Frame, "+-3", std::nullopt},   {Frame, "3-", std::nullopt},
      {Frame, "", std::nullopt},      {Frame, "  ", std::nullopt},    {Frame, "-", std::nullopt},
      {Frame, "1E2", std::nullopt},   {Frame, "0x10", std::nullopt},  {Frame, "8,25", std::nullopt},
      {Frame, "+7", 7},               {Frame, " 1 5", 15},            {Frame, "-0", 0},
      {Frame, " -1 ", -1},            {Frame, "- 1", -1},
      {Height, "570px", std::nullopt}, {Height, "5 7 0", 570},        {Height, "+600", 600},
      {Times, "2x", std::nullopt},    {Times, "3.0", std::nullopt},   {Times, " 3", 3},
  };
  for (const auto& c : cases) {
    const char* boxNames[] = {"frame", "height", "times"};
    SCOPED_TRACE(std::string(boxNames[c.box]) + ": \"" + c.typed + "\"");
    QFile::remove(iniPath());
    ProgramOptions = Options{};
    dialogs.messages.clear();
    const auto f = open();
    f->show();
    QLineEdit* box = nullptr;
    // The height and times boxes must be put in force before the click, because out of force their
    // text is not judged and the refused rows would pass OK. The frame box needs no such step.
    switch (c.box) {
      case Frame:
        box = f->txtFrameForPreview;
        break;
      case Height:
        f->optUseDivXMuxOnly->setChecked(true);
        f->chkForceVideoHeight->setChecked(true);
        box = f->txtForceVideoHeight;
        break;
      case Times:
        f->chkLoadSubManyTimes->setChecked(true);
        box = f->txtLoadSubManyTimes;
        break;
    }
    box->setText(c.typed);
    f->Command1->click();
    if (!c.stored) {
      EXPECT_EQ(messages(), QStringList{refusals[c.box]});
      EXPECT_TRUE(f->isVisible());
      EXPECT_EQ(f->focusWidget(), box);
      EXPECT_EQ(box->text(), c.typed) << "the text is left to be mended";
      EXPECT_EQ(ProgramOptions, Options{});
      EXPECT_FALSE(QFile::exists(iniPath()));
      continue;
    }
    EXPECT_TRUE(dialogs.messages.empty()) << messages().join("\n").toStdString();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    // Listed in the order of Box; the entry for the box typed in is the one compared.
    const std::int32_t stored[] = {ProgramOptions.FrameForPreview, ProgramOptions.ForceVideoHeight,
                                   ProgramOptions.LoadSubManyTimes};
    EXPECT_EQ(stored[c.box], *c.stored);
  }
}

// A box the user cannot edit is not judged: with bmptoxsub chosen, a checked "Force video
// height to" holding 0 refused OK and named a box that could not be mended. Such a box is
// stored as it stands, read as every number is.
TEST_F(Form2Test, OnlyANumberBoxInForceIsJudged) {
  const struct {
    const char* name;
    // Applied before the dialog opens. A ForceVideoHeight of 600 opens it with the height's check
    // box on, which is how the bmptoxsub rows get a checked box that cannot be edited.
    std::function<void(Options&)> options;
    std::function<void(Form2&)> type;
    bool refused;
    std::int32_t height;  // ForceVideoHeight stored
    std::int32_t times;   // LoadSubManyTimes stored
  } cases[] = {
      {"bmptoxsub, a checked height of 0", [](Options& o) { o.ForceVideoHeight = 600; },
       [](Form2& f) { f.txtForceVideoHeight->setText("0"); }, false, 0, 1},
      {"bmptoxsub, a checked height of -5", [](Options& o) { o.ForceVideoHeight = 600; },
       [](Form2& f) { f.txtForceVideoHeight->setText("-5"); }, false, -5, 1},
      {"bmptoxsub, a checked height holding letters", [](Options& o) { o.ForceVideoHeight = 600; },
       [](Form2& f) { f.txtForceVideoHeight->setText("576abc"); }, false, 576, 1},
      {"bmptoxsub, a checked height past 32 bits", [](Options& o) { o.ForceVideoHeight = 600; },
       [](Form2& f) { f.txtForceVideoHeight->setText("3000000000"); }, false, 2147483647, 1},
      {"a height typed, then bmptoxsub chosen", {}, [](Form2& f) {
         // The 0 is typed while the box can be edited, and the last step puts the box out of
         // force. OK judges by the state at the click, so the 0 is stored without a message.
         f.optUseDivXMuxOnly->setChecked(true);
         f.chkForceVideoHeight->setChecked(true);
         f.txtForceVideoHeight->setText("0");
         f.optUseBmpToxSub->setChecked(true);
       },
       false, 0, 1},
      {"DivXMux only, a checked height of 0", [](Options& o) { o.setUseBmpToXSub(false); o.ForceVideoHeight = 600; },
       [](Form2& f) { f.txtForceVideoHeight->setText("0"); }, true, 600, 1},
      {"DivXMux only, an unchecked height holding letters", [](Options& o) { o.setUseBmpToXSub(false); },
       [](Form2& f) { f.txtForceVideoHeight->setText("abc"); }, false, 0, 1},
      {"times unchecked, holding letters", {}, [](Form2& f) { f.txtLoadSubManyTimes->setText("abc"); }, false, 0, 1},
      {"times checked, 0", [](Options& o) { o.LoadSubManyTimes = 3; },
       [](Form2& f) { f.txtLoadSubManyTimes->setText("0"); }, true, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(iniPath());
    ProgramOptions = Options{};
    // Calling an empty std::function throws, and the rows that start from the defaults have none.
    if (c.options) c.options(ProgramOptions);
    const Options before = ProgramOptions;
    dialogs.messages.clear();
    const auto f = open();
    f->show();
    c.type(*f);
    f->Command1->click();
    EXPECT_EQ(dialogs.messages.size(), c.refused ? 1u : 0u) << messages().join("\n").toStdString();
    EXPECT_EQ(f->result() == QDialog::Accepted, !c.refused);
    // The comparison is with the copy taken after the row's own options were applied, not with the
    // defaults. The height and times of a refused row are not compared.
    if (c.refused) {
      EXPECT_EQ(ProgramOptions, before);
      continue;
    }
    // A box out of force is read leniently: 576abc gives its leading digits, 576, and 3000000000
    // is held at 2147483647. An unchecked height is stored as 0 and an unchecked times-to-load as
    // 1, whatever the text.
    EXPECT_EQ(ProgramOptions.ForceVideoHeight, c.height);
    EXPECT_EQ(ProgramOptions.LoadSubManyTimes, c.times);
    // The newlines on both sides make the whole line match, so 57 could not pass for 576.
    EXPECT_TRUE(iniBytes().contains("\nForceVideoHeight=" + QByteArray::number(c.height) + "\n"));
  }
}

}  // namespace
}  // namespace kestrava
