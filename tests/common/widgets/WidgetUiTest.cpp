/*
 * Drives the dialogs of WidgetUi from inside: a test arms onNextModal with what a user would do,
 * then makes the dialog call, which blocks in its own event loop until that action ends it. The
 * order matters, since the action must be waiting before the call starts to block. What the action
 * sees is copied into locals captured by reference, which outlive it because it runs within the
 * call. The test then compares those locals and the returned result with the request it made.
 */
#include "platform/widgets/WidgetUi.h"
#include "platform/widgets/IconPicker.h"
#include "platform/widgets/RunDialog.h"

#include "TestSupport.h"
#include "WidgetChecks.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace kestrava {
namespace {

// Runs `act` on the next modal dialog as soon as its event loop runs. Whatever `act` does (a
// failed assertion returns from it early), the dialog is closed afterwards, so a failing test
// ends with its failures recorded instead of waiting on an open dialog.
void onNextModal(std::function<void(QWidget*)> act) {
  // The timer lives on the heap because it has to outlast this function: it fires later, from the
  // event loop of the dialog opened after the return. It deletes itself once its work is done.
  auto* poll = new QTimer;
  poll->setInterval(10);
  // The count is held through a shared pointer because the lambda below is not mutable and could
  // not change a plain int captured by value.
  auto polls = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, polls, act = std::move(act)] {
    QWidget* dialog = QApplication::activeModalWidget();
    // The count rises only while no dialog is up. At 10 ms a poll, the 1000th one gives up after
    // about ten seconds and records a failure.
    if (!dialog && ++*polls < 1000) return;
    // Stopped before `act` runs, since `act` may process events itself and a second timeout would
    // run it again. The deletion is deferred because this lambda belongs to a connection of the
    // very timer that is calling it.
    poll->stop();
    poll->deleteLater();
    if (!dialog) {
      ADD_FAILURE() << "no modal dialog came up";
      return;
    }
    // `act` may close the dialog and even destroy it, so the pointer is guarded and checked again
    // before use.
    const QPointer<QWidget> open(dialog);
    act(dialog);
    // A dialog that `act` already ended is hidden by now and is left alone, so its result stays as
    // `act` set it.
    if (open && open->isVisible()) {
      if (auto* d = qobject_cast<QDialog*>(open.data())) {
        d->reject();
      } else {
        open->close();
      }
    }
  });
  poll->start();
}

TEST(WidgetUi, MessageBoxShowsPlainTextWithItsTitleIconAndButtons) {
  WidgetUi ui;
  QString shownText, shownTitle;
  // Both start at values other than those expected below, so the checks fail if the action never
  // got to read the box.
  Qt::TextFormat format = Qt::RichText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  onNextModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    // A failed assertion here returns from the lambda alone; the helper then rejects the box and
    // the test goes on to its checks.
    ASSERT_NE(box, nullptr);
    shownText = box->text();
    shownTitle = box->windowTitle();
    format = box->textFormat();
    icon = box->icon();
    box->button(QMessageBox::No)->click();
  });
  // The text holds markup on purpose. text() gives the same string whether or not the tags are
  // interpreted, so the format is checked as well: under plain text the user sees the tags
  // themselves.
  const MsgResult result = ui.messageBox(
      {"<b>film.avi</b>", "Question", MsgButtons::YesNo, MsgIcon::Exclamation, nullptr});
  EXPECT_EQ(result, MsgResult::No);
  EXPECT_EQ(shownText, "<b>film.avi</b>");
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(shownTitle, "Question");
  EXPECT_EQ(icon, QMessageBox::Warning);
}

TEST(WidgetUi, MessageBoxWithoutTitleShowsTheApplicationsTitle) {
  WidgetUi ui;
  QString shownTitle;
  onNextModal([&](QWidget* w) {
    shownTitle = w->windowTitle();
    static_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(ui.messageBox({"Index out of bounds", "", MsgButtons::Ok, MsgIcon::None, nullptr}),
            MsgResult::Ok);
  EXPECT_EQ(shownTitle, "Kestrava");
}

// Closed without a button (the window's close button, Escape), a box answers with its
// cancelling answer, never with Yes; a box with OK alone can only answer OK.
TEST(WidgetUi, MessageBoxClosedWithoutAButtonGivesItsCancellingAnswer) {
  const struct {
    const char* name;
    MsgButtons buttons;
    MsgResult answer;
  } cases[] = {{"OK", MsgButtons::Ok, MsgResult::Ok},
               {"OK and Cancel", MsgButtons::OkCancel, MsgResult::Cancel},
               {"Yes and No", MsgButtons::YesNo, MsgResult::No},
               {"Yes, No and Cancel", MsgButtons::YesNoCancel, MsgResult::Cancel}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetUi ui;
    // reject() ends the box with no button clicked, so the answer has to follow from the set of
    // buttons: Yes and No must give No, OK alone must give OK.
    onNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(ui.messageBox({"Overwrite?", "", c.buttons, MsgIcon::Question, nullptr}), c.answer);
  }
}

// Enter presses the box's default button and Esc gives its cancelling answer.
TEST(WidgetUi, MessageBoxAnswersEnterAndEsc) {
  const struct {
    const char* name;
    MsgButtons buttons;
    Qt::Key key;
    MsgResult answer;
  } cases[] = {{"OK, Enter", MsgButtons::Ok, Qt::Key_Return, MsgResult::Ok},
               {"OK, Esc", MsgButtons::Ok, Qt::Key_Escape, MsgResult::Ok},
               {"Yes and No, Enter", MsgButtons::YesNo, Qt::Key_Return, MsgResult::Yes},
               {"Yes and No, Esc", MsgButtons::YesNo, Qt::Key_Escape, MsgResult::No},
               {"Yes, No and Cancel, Esc", MsgButtons::YesNoCancel, Qt::Key_Escape, MsgResult::Cancel},
               {"OK and Cancel, Esc", MsgButtons::OkCancel, Qt::Key_Escape, MsgResult::Cancel}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetUi ui;
    onNextModal([&](QWidget* w) {
      // A key press in a real window goes to the widget with the focus, here normally a button of
      // the box. The box itself takes the key when no widget has the focus.
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
      QTest::keyClick(target, c.key);
    });
    EXPECT_EQ(ui.messageBox({"Overwrite?", "", c.buttons, MsgIcon::Question, nullptr}), c.answer);
  }
}

// A short message made a box so narrow that the window manager cut its title to "Ke...ava".
TEST(WidgetUi, MessageBoxIsWideEnoughForItsTitle) {
  // Measured in bold because a title bar may draw its text in a heavier face than the
  // application's font, which takes more room.
  QFont bold = QApplication::font();
  bold.setBold(true);
  // The empty title makes the box show the application's title, so the short default and a title
  // longer than the message are both measured.
  for (const QString& title : {QString(), QStringLiteral("Kestrava - a title longer than its message")}) {
    SCOPED_TRACE(title.toStdString());
    WidgetUi ui;
    int width = 0;
    QString shownTitle;
    // The action only measures. The box is still open when it returns, so the helper closes it.
    onNextModal([&](QWidget* w) {
      width = w->width();
      shownTitle = w->windowTitle();
    });
    ui.messageBox({"Load a valid avi file", title, MsgButtons::Ok, MsgIcon::None, nullptr});
    EXPECT_GE(width, windowTitleWidth(shownTitle));
    // The title in a bold face, with room beside it for the bar's icon and three buttons.
    EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(shownTitle) + 4 * 24);
  }
}

// The other dialogs of the service are as wide as their titles too; the input box was far
// narrower than a long one.
TEST(WidgetUi, DialogsAreWideEnoughForTheirTitles) {
  const QString title = QStringLiteral("Wählen Sie den Ordner mit den AVI-Dateien, die umgewandelt werden sollen");
  WidgetUi ui;
  // The font dialog, print dialog and icon picker are given no title here, so they are measured
  // against whichever title they show.
  const struct {
    const char* name;
    std::function<void()> show;
  } cases[] = {
      {"file dialog", [&] {
         FileDialogRequest open;
         open.title = title;
         ui.fileDialog(open);
       }},
      {"colour dialog", [&] { ui.colorDialog({0x123456, title, nullptr}); }},
      {"font dialog", [&] { ui.fontDialog({QStringLiteral("Liberation Sans"), 10}); }},
      {"folder dialog", [&] {
         FolderDialogRequest folder;
         folder.title = title;
         ui.folderDialog(folder);
       }},
      {"input box", [&] { ui.inputBox({QStringLiteral("Name"), title, QString(), nullptr}); }},
      {"print dialog", [&] { ui.printDialog({}); }},
      {"icon picker", [&] { ui.iconPicker({}); }},
      {"Run dialog", [&] {
         RunDialogRequest run;
         run.title = title;
         ui.runDialog(run);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int width = 0;
    QString shownTitle;
    onNextModal([&](QWidget* w) {
      width = w->width();
      shownTitle = w->windowTitle();
    });
    c.show();
    // An empty title would take no room and let the width check pass without testing anything.
    ASSERT_FALSE(shownTitle.isEmpty());
    EXPECT_GE(width, windowTitleWidth(shownTitle)) << shownTitle.toStdString();
  }
}

TEST(WidgetUi, FileDialogListsTheFiltersAndReturnsTheChosenFile) {
  QTemporaryDir dir;
  // The ending is in capitals while the filter has it in small letters; the result must carry the
  // name as it is on disk.
  QFile file(dir.filePath("Film.SRT"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  WidgetUi ui;
  QStringList filters;
  QString selectedFilter;
  onNextModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    filters = dialog->nameFilters();
    selectedFilter = dialog->selectedNameFilter();
    // value(0) gives an empty string for an empty list, where indexing would abort the run before
    // the filter check could report it.
    dialog->selectNameFilter(filters.value(0));  // the user picks the first entry
    // The name Qt gives the line edit of its own file dialog. A native dialog has no such child,
    // so the test relies on Qt's widget version being shown.
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText("Film.SRT");
    // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the call
    // through the base class still runs QFileDialog's version.
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own accept checks the name
  });
  FileDialogRequest request;
  request.folder = dir.path();
  request.filters = {{"Subtitles", {"*.srt", "*.idx"}}, {"Scripts", {"*.kvx"}}};
  // Counted from zero, so the dialog opens at "Scripts". The action then switches to "Subtitles",
  // and the result must say 0 and not the 1 asked for.
  request.filterIndex = 1;
  request.mustExist = true;
  const FileDialogResult result = ui.fileDialog(request);
  EXPECT_TRUE(result.accepted);
  EXPECT_EQ(result.files, QStringList{dir.filePath("Film.SRT")});
  EXPECT_EQ(result.filterIndex, 0) << "the filter in force when the dialog closed";
  EXPECT_EQ(filters, (QStringList{"Subtitles (*.srt *.idx)", "Scripts (*.kvx)"}));
  EXPECT_EQ(selectedFilter, "Scripts") << "starts at the entry asked for, shown by its description";
}

TEST(WidgetUi, FileDialogStartsAtTheNearestEntryForAnIndexBeyondItsList) {
  // With two entries the index is held to the range 0 to 1: -3 becomes 0, while 2 and 1000 become
  // 1.
  const struct {
    int asked;
    QString shown;
    int index;
  } cases[] = {{-3, "Subtitles", 0}, {0, "Subtitles", 0}, {1, "Scripts", 1}, {2, "Scripts", 1},
               {1000, "Scripts", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    WidgetUi ui;
    QString shown;
    onNextModal([&](QWidget* w) {
      if (auto* dialog = qobject_cast<QFileDialog*>(w)) shown = dialog->selectedNameFilter();
      static_cast<QDialog*>(w)->reject();
    });
    FileDialogRequest request;
    request.filters = {{"Subtitles", {"*.srt", "*.idx"}}, {"Scripts", {"*.kvx"}}};
    request.filterIndex = c.asked;
    const FileDialogResult result = ui.fileDialog(request);
    EXPECT_FALSE(result.accepted);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(result.filterIndex, c.index) << "a cancelled dialog gives the entry it showed";
  }
}

TEST(WidgetUi, InputBoxTellsAnEmptyAnswerFromACancel) {
  WidgetUi ui;
  QString prompt, title;
  Qt::TextFormat format = Qt::RichText;
  onNextModal([&](QWidget* w) {
    auto* box = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(box, nullptr);
    prompt = box->labelText();
    title = box->windowTitle();
    if (auto* label = box->findChild<QLabel*>()) format = label->textFormat();
    // The box opened with "x", so an empty answer can only come from the user having cleared it.
    box->setTextValue(QString());
    box->accept();
  });
  const InputBoxResult empty = ui.inputBox({"Type <b>it</b>", QString(), "x", nullptr});
  // Fatal, because the next line dereferences the optional. A cancel gives no value, an empty
  // answer gives a value that is an empty string.
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->isEmpty());
  EXPECT_EQ(prompt, "Type <b>it</b>");
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(title, "Kestrava");

  onNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_FALSE(ui.inputBox({"Name", "T", "x", nullptr}).has_value());

  // Confirmed untouched, the box gives back the text it started with. A wrongly reported cancel
  // would turn into an empty string through value_or and fail the comparison.
  onNextModal([](QWidget* w) { qobject_cast<QInputDialog*>(w)->accept(); });
  EXPECT_EQ(ui.inputBox({"Name", "T", "start", nullptr}).value_or(QString()), "start");
}

TEST(WidgetUi, CancelledDialogsSayCancelled) {
  WidgetUi ui;
  // One call of the helper serves one dialog, so it is armed again before each of them.
  onNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
  EXPECT_FALSE(ui.fileDialog({}).accepted);
  onNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
  const ColorDialogResult color = ui.colorDialog({0x123456, {}, nullptr});
  EXPECT_FALSE(color.accepted);
  // A cancelled colour dialog hands back the colour it was given, so a caller that ignores
  // `accepted` still holds the old one.
  EXPECT_EQ(color.color, 0x123456u);
  onNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
  EXPECT_FALSE(ui.fontDialog({}).accepted);
  onNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
  EXPECT_FALSE(ui.folderDialog({}).accepted);
}

TEST(WidgetUi, ColorDialogStartsAtTheColourWithWhiteCustomColours) {
  WidgetUi ui;
  QColor start;
  onNextModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QColorDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    start = dialog->currentColor();
    dialog->setCurrentColor(QColor(1, 2, 3));
    dialog->accept();
  });
  // Qt keeps the custom colours in one list shared by all colour dialogs of the process.
  // Blackening the first beforehand proves that the call itself resets it to white.
  QColorDialog::setCustomColor(0, Qt::black);
  // Colours are packed with red in the lowest byte: 0x563412 is red 0x12, green 0x34, blue 0x56.
  // On the way back, red 1, green 2, blue 3 become 0x030201.
  const ColorDialogResult result = ui.colorDialog({0x563412, {}, nullptr});
  EXPECT_EQ(start, QColor(0x12, 0x34, 0x56));
  EXPECT_TRUE(result.accepted);
  EXPECT_EQ(result.color, 0x030201u);
  EXPECT_EQ(QColorDialog::customColor(0), QColor(255, 255, 255));
}

TEST(WidgetUi, FontDialogStartsAtTheFontAndReturnsTheChoice) {
  WidgetUi ui;
  QFont start;
  // The choice differs from the request in family, size and slant, so a result that merely echoed
  // the request would fail.
  onNextModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFontDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    start = dialog->currentFont();
    QFont chosen("Liberation Serif");
    chosen.setPointSize(14);
    chosen.setItalic(true);
    dialog->setCurrentFont(chosen);
    dialog->accept();
  });
  FontDialogRequest request;
  request.family = "Liberation Sans";
  request.pointSize = 22;
  request.bold = true;
  request.color = 0xFF;
  const FontDialogResult result = ui.fontDialog(request);
  EXPECT_EQ(start.family(), "Liberation Sans");
  EXPECT_EQ(start.pointSize(), 22);
  EXPECT_TRUE(start.bold());
  ASSERT_TRUE(result.accepted);
  EXPECT_EQ(result.family, "Liberation Serif");
  EXPECT_DOUBLE_EQ(result.pointSize, 14);
  EXPECT_TRUE(result.italic);
  EXPECT_EQ(result.color, 0xFFu) << "Qt's font dialog has no colour; the colour is kept";
}

// A family the fonts here do not have ("MS Sans Serif") starts the dialog at the family Qt
// matched for it; confirming without choosing another family wrote that match ("Sans Serif")
// in place of the name the setting held.
TEST(WidgetUi, FontDialogKeepsTheFamilyAskedForUnlessAnotherIsChosen) {
  // The result depends on whether the family changed from the one shown, not on whether it was
  // installed. "MS Sans Serif" may be shown as some other family, yet comes back by its own name
  // if that family is left alone.
  const struct {
    const char* name;
    const char* asked;
    const char* chosen;  // null: the family is left as the dialog showed it
    const char* result;
  } cases[] = {
      {"a family not here, left alone", "MS Sans Serif", nullptr, "MS Sans Serif"},
      {"a family not here, another chosen", "MS Sans Serif", "Liberation Serif", "Liberation Serif"},
      {"a family here, left alone", "Liberation Mono", nullptr, "Liberation Mono"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetUi ui;
    QString shown;
    onNextModal([&](QWidget* w) {
      auto* dialog = qobject_cast<QFontDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      shown = dialog->currentFont().family();
      // The size and slant change either way; only the family may stay as it was shown.
      QFont font(c.chosen ? QString(c.chosen) : shown);
      font.setPointSize(13);
      font.setItalic(true);
      dialog->setCurrentFont(font);
      dialog->accept();
    });
    FontDialogRequest request;
    request.family = c.asked;
    request.pointSize = 8;
    const FontDialogResult result = ui.fontDialog(request);
    ASSERT_TRUE(result.accepted);
    EXPECT_EQ(result.family, c.result) << "the dialog showed " << shown.toStdString();
    EXPECT_DOUBLE_EQ(result.pointSize, 13);
    EXPECT_TRUE(result.italic);
  }
}

TEST(WidgetUi, FolderDialogShowsItsStatusLineAndReturnsTheFolder) {
  QTemporaryDir dir;
  QDir(dir.path()).mkdir("films");
  WidgetUi ui;
  QString status;
  onNextModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    // Without such a label `status` stays empty and the check after the dialog reports it.
    if (auto* label = dialog->findChild<QLabel*>("folderStatus")) status = label->text();
    // A bare name is taken relative to the folder the dialog shows, so this also proves that it
    // opened at the start folder.
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText("films");
    static_cast<QDialog*>(dialog)->accept();
  });
  FolderDialogRequest request;
  // The slash at the end must not show up in the result, for instance as a doubled separator
  // before "films".
  request.startFolder = dir.path() + "/";
  request.status = "Bad Directory";
  const FolderDialogResult result = ui.folderDialog(request);
  EXPECT_EQ(status, "Bad Directory");
  EXPECT_TRUE(result.accepted);
  EXPECT_EQ(result.folder, dir.filePath("films"));
}

// A user types into the Run dialog and confirms: the text goes to the caller, and the dialog
// stays until the caller ran it.
TEST(WidgetUi, RunDialogShowsItsTextsAndStaysUntilWhatIsTypedRan) {
  WidgetUi ui;
  QStringList tried;
  RunDialogRequest request;
  request.title = "Run a tool";
  request.description = "Type the name of a program, folder, document or Internet address.";
  request.text = "xterm";
  // Returns whether the command ran. The size is read after the append, so the first try gives
  // false and keeps the dialog open, and the second gives true and lets it close.
  request.run = [&](const QString& typed) {
    tried << typed;
    return tried.size() == 2;
  };
  QString title, description, start, shot;
  bool stayed = false, closed = false;
  onNextModal([&](QWidget* w) {
    auto* dialog = qobject_cast<RunDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    title = dialog->windowTitle();
    description = dialog->findChild<QLabel*>("lblDescription")->text();
    auto* line = dialog->findChild<QLineEdit*>("txtOpen");
    start = line->text();
    EXPECT_TRUE(line->hasSelectedText()) << "typing replaces the text it starts with";
    EXPECT_TRUE(dialog->findChild<QPushButton*>("cmdBrowse")->isVisible());
    EXPECT_TRUE(dialog->findChild<QLabel*>("lblOpen")->isVisible());
    EXPECT_FALSE(dialog->findChild<QLabel*>("picIcon")->pixmap().isNull());
    test::expectTextsWhole(dialog);
    shot = test::saveScreenshot(*dialog, "run-dialog");
    auto* ok = dialog->findChild<QPushButton*>("cmdOK");
    // The start text has to go first, both to see OK disabled on an empty line and to keep "xterm"
    // out of what is typed next.
    line->clear();
    EXPECT_FALSE(ok->isEnabled()) << "nothing typed, nothing to run";
    QTest::keyClicks(line, "kestrava-no-such-program");
    // First try: the callback returns false, so the dialog must still be visible with its text in
    // place.
    ok->click();
    stayed = dialog->isVisible();
    // Second try, by Enter and without typing again. That is why `tried` holds the same text
    // twice.
    QTest::keyClick(line, Qt::Key_Return);
    closed = !dialog->isVisible();
  });
  ui.runDialog(request);
  EXPECT_EQ(title, "Run a tool");
  EXPECT_EQ(description, request.description);
  EXPECT_EQ(start, "xterm");
  EXPECT_FALSE(shot.isEmpty());
  EXPECT_EQ(tried, (QStringList{"kestrava-no-such-program", "kestrava-no-such-program"}));
  EXPECT_TRUE(stayed);
  EXPECT_TRUE(closed) << "Enter confirms too";
}

TEST(WidgetUi, RunDialogLeavesOutItsBrowseButtonAndLabelWhenAsked) {
  WidgetUi ui;
  RunDialogRequest request;
  request.browse = false;
  request.label = false;
  QString title;
  onNextModal([&](QWidget* w) {
    title = w->windowTitle();
    // The button and label are hidden, not absent: the lookups are dereferenced, so both widgets
    // must exist whatever the request says.
    EXPECT_FALSE(w->findChild<QPushButton*>("cmdBrowse")->isVisible());
    EXPECT_FALSE(w->findChild<QLabel*>("lblOpen")->isVisible());
    EXPECT_FALSE(w->findChild<QLabel*>("lblDescription")->text().isEmpty()) << "the dialog's own description";
    test::expectTextsWhole(w);
  });
  ui.runDialog(request);
  EXPECT_EQ(title, "Run");
}

TEST(WidgetUi, RunDialogBrowsePutsAProgramInAsOneWord) {
  // A path without spaces stays bare, and one with spaces is put in quotes. A quote inside the
  // path is written as three, which splitCommand reads as one literal quote, so say "hi" needs
  // three on each side of hi plus the outer pair.
  const struct {
    QString path;
    QString word;
  } cases[] = {
      {"/usr/bin/xterm", "/usr/bin/xterm"},
      {"/opt/my tools/run", "\"/opt/my tools/run\""},
      {"/opt/say \"hi\"", "\"/opt/say \"\"\"hi\"\"\"\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(commandWord(c.path), c.word);
    // The round trip is what counts: split again, the word must give the exact path, and the
    // argument after it must stay separate.
    EXPECT_EQ(QProcess::splitCommand(commandWord(c.path) + " x"), (QStringList{c.path, "x"}));
  }
}

// Draws a filled square with a transparent margin of one eighth of the size. For 16 the margin is
// 2 and the coloured pixels run from 2 to 13 both ways.
QImage filledImage(int size, QColor color) {
  QImage image(size, size, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so the margin has to be cleared explicitly.
  image.fill(Qt::transparent);
  for (int y = size / 8; y < size - size / 8; ++y)
    for (int x = size / 8; x < size - size / 8; ++x) image.setPixelColor(x, y, color);
  return image;
}

TEST(WidgetUi, IconPickerListsTheIconsOfTheFileAndReturnsTheChoice) {
  QTemporaryDir dir;
  QFile ico(dir.filePath("tools.ico"));
  ASSERT_TRUE(ico.open(QIODevice::WriteOnly));
  ico.write(test::icoBytes({filledImage(16, Qt::red), filledImage(32, Qt::darkGreen), filledImage(48, Qt::blue)}));
  // Closed before the picker opens, so that the buffered bytes are in the file when it is read.
  ico.close();
  WidgetUi ui;
  int count = 0;
  QString shot;
  onNextModal([&](QWidget* w) {
    auto* picker = qobject_cast<IconPicker*>(w);
    ASSERT_NE(picker, nullptr);
    auto* list = picker->findChild<QListWidget*>("lstIcons");
    count = list->count();
    EXPECT_EQ(list->currentRow(), 1) << "the index asked for is selected";
    EXPECT_FALSE(picker->findChild<QLabel*>("lblNoIcons")->isVisible());
    test::expectTextsWhole(picker);
    shot = test::saveScreenshot(*picker, "icon-picker");
    // Rows count from zero like the index in the request: it opens at 1, the second icon, and
    // choosing the last of three must return 2.
    list->setCurrentRow(2);
    picker->findChild<QPushButton*>("cmdOK")->click();
  });
  const IconPickerResult result = ui.iconPicker({ico.fileName(), 1, nullptr});
  EXPECT_EQ(count, 3);
  EXPECT_FALSE(shot.isEmpty());
  EXPECT_TRUE(result.accepted);
  EXPECT_EQ(result.file, ico.fileName());
  EXPECT_EQ(result.index, 2);
}

TEST(WidgetUi, IconPickerSaysWhenAFileHoldsNoIconsAndTakesAnotherTyped) {
  QTemporaryDir dir;
  QFile text(dir.filePath("notes.txt"));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("no picture\n");
  text.close();
  const QString png = dir.filePath("tool.png");
  ASSERT_TRUE(filledImage(24, Qt::blue).save(png));
  WidgetUi ui;
  // Each starts at the opposite of what is expected, so an action that never ran cannot pass the
  // checks.
  bool okAtFirst = true, toldNoIcons = false;
  onNextModal([&](QWidget* w) {
    okAtFirst = w->findChild<QPushButton*>("cmdOK")->isEnabled();
    auto* note = w->findChild<QLabel*>("lblNoIcons");
    toldNoIcons = note->isVisible() && note->text().contains("notes.txt");
    test::expectTextsWhole(w);
    auto* line = w->findChild<QLineEdit*>("txtFile");
    line->setText(png);
    // Enter in the file line makes the picker load the new path. The dialog must stay open for
    // this, as the list is read and OK is clicked afterwards.
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(w->findChild<QListWidget*>("lstIcons")->count(), 1);
    EXPECT_FALSE(note->isVisible());
    w->findChild<QPushButton*>("cmdOK")->click();
  });
  const IconPickerResult result = ui.iconPicker({text.fileName(), 0, nullptr});
  EXPECT_FALSE(okAtFirst);
  EXPECT_TRUE(toldNoIcons);
  EXPECT_TRUE(result.accepted);
  // The result names the file typed in, not the one the request started with.
  EXPECT_EQ(result.file, png);
  EXPECT_EQ(result.index, 0);
}

// The build machines have no printer: the dialog opens all the same, at the settings asked for.
TEST(WidgetUi, PrintDialogStartsAtThePrinterSettingsAndReturnsTheChoice) {
  WidgetUi ui;
  // These three start at values other than those requested, so the checks prove they were read
  // from the dialog's printer.
  int copies = 0;
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  bool collate = false;
  onNextModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QPrintDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    copies = dialog->printer()->copyCount();
    orientation = dialog->printer()->pageLayout().orientation();
    collate = dialog->printer()->collateCopies();
    // The request's flag switches the selection choice off, while the page range is offered
    // without a flag asking for it.
    EXPECT_FALSE(dialog->testOption(QAbstractPrintDialog::PrintSelection));
    EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
    // The name Qt gives the copies box in its own print dialog; the assertion stops the action if
    // there is none.
    auto* spin = dialog->findChild<QSpinBox*>("copies");
    ASSERT_NE(spin, nullptr);
    spin->setValue(5);
    dialog->accept();
  });
  PrintDialogRequest request;
  // defaultPrinterName() is empty on a machine without a printer, so the request is valid there
  // too.
  request.printer = {QPrinterInfo::defaultPrinterName(), 3, PrinterDuplex::None, PrinterOrientation::Landscape};
  request.flags = kPdNoSelection | kPdCollate;
  const PrintDialogResult result = ui.printDialog(request);
  EXPECT_EQ(copies, 3);
  EXPECT_EQ(orientation, QPageLayout::Landscape);
  EXPECT_TRUE(collate);
  ASSERT_TRUE(result.accepted);
  EXPECT_EQ(result.printer.copies, 5);
  // Only the copies were changed in the dialog, so the orientation must come back as it was
  // requested.
  EXPECT_EQ(result.printer.orientation, PrinterOrientation::Landscape);

  onNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
  const PrintDialogResult cancelled = ui.printDialog(request);
  EXPECT_FALSE(cancelled.accepted);
  // The same request is used again. A cancel must give back its settings, with 3 copies and not
  // the 5 confirmed in the first run.
  EXPECT_EQ(cancelled.printer, request.printer);
}

}  // namespace
}  // namespace kestrava
