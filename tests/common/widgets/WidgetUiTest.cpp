#include "platform/widgets/WidgetUi.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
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
  auto* poll = new QTimer;
  poll->setInterval(10);
  auto polls = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, polls, act = std::move(act)] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog && ++*polls < 1000) return;
    poll->stop();
    poll->deleteLater();
    if (!dialog) {
      ADD_FAILURE() << "no modal dialog came up";
      return;
    }
    const QPointer<QWidget> open(dialog);
    act(dialog);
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
  Qt::TextFormat format = Qt::RichText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  onNextModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    shownText = box->text();
    shownTitle = box->windowTitle();
    format = box->textFormat();
    icon = box->icon();
    box->button(QMessageBox::No)->click();
  });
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
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
      QTest::keyClick(target, c.key);
    });
    EXPECT_EQ(ui.messageBox({"Overwrite?", "", c.buttons, MsgIcon::Question, nullptr}), c.answer);
  }
}

// A short message made a box so narrow that the window manager cut its title to "Ke...ava".
TEST(WidgetUi, MessageBoxIsWideEnoughForItsTitle) {
  QFont bold = QApplication::font();
  bold.setBold(true);
  for (const QString& title : {QString(), QStringLiteral("Kestrava - a title longer than its message")}) {
    SCOPED_TRACE(title.toStdString());
    WidgetUi ui;
    int width = 0;
    QString shownTitle;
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
  const struct {
    const char* name;
    std::function<void()> show;
  } cases[] = {
      {"file dialog", [&] { ui.fileDialog({FileDialogKind::Open, title}); }},
      {"colour dialog", [&] { ui.colorDialog({0x123456, title, nullptr}); }},
      {"font dialog", [&] { ui.fontDialog({QStringLiteral("Liberation Sans"), 10}); }},
      {"folder dialog", [&] { ui.folderDialog({title}); }},
      {"input box", [&] { ui.inputBox({QStringLiteral("Name"), title, QString(), nullptr}); }},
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
    ASSERT_FALSE(shownTitle.isEmpty());
    EXPECT_GE(width, windowTitleWidth(shownTitle)) << shownTitle.toStdString();
  }
}

TEST(WidgetUi, FileDialogListsTheFiltersAndReturnsTheChosenFile) {
  QTemporaryDir dir;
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
    dialog->selectNameFilter(filters.value(0));  // the user picks the first entry
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText("Film.SRT");
    static_cast<QDialog*>(dialog)->accept();  // QFileDialog's own accept checks the name
  });
  FileDialogRequest request;
  request.folder = dir.path();
  request.filters = {{"Subtitles", {"*.srt", "*.idx"}}, {"Scripts", {"*.kvx"}}};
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
    box->setTextValue(QString());
    box->accept();
  });
  const InputBoxResult empty = ui.inputBox({"Type <b>it</b>", QString(), "x", nullptr});
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->isEmpty());
  EXPECT_EQ(prompt, "Type <b>it</b>");
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(title, "Kestrava");

  onNextModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_FALSE(ui.inputBox({"Name", "T", "x", nullptr}).has_value());

  onNextModal([](QWidget* w) { qobject_cast<QInputDialog*>(w)->accept(); });
  EXPECT_EQ(ui.inputBox({"Name", "T", "start", nullptr}).value_or(QString()), "start");
}

TEST(WidgetUi, CancelledDialogsSayCancelled) {
  WidgetUi ui;
  onNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
  EXPECT_FALSE(ui.fileDialog({}).accepted);
  onNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
  const ColorDialogResult color = ui.colorDialog({0x123456, {}, nullptr});
  EXPECT_FALSE(color.accepted);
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
  QColorDialog::setCustomColor(0, Qt::black);
  const ColorDialogResult result = ui.colorDialog({0x563412, {}, nullptr});
  EXPECT_EQ(start, QColor(0x12, 0x34, 0x56));
  EXPECT_TRUE(result.accepted);
  EXPECT_EQ(result.color, 0x030201u);
  EXPECT_EQ(QColorDialog::customColor(0), QColor(255, 255, 255));
}

TEST(WidgetUi, FontDialogStartsAtTheFontAndReturnsTheChoice) {
  WidgetUi ui;
  QFont start;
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
    if (auto* label = dialog->findChild<QLabel*>("folderStatus")) status = label->text();
    dialog->findChild<QLineEdit*>("fileNameEdit")->setText("films");
    static_cast<QDialog*>(dialog)->accept();
  });
  FolderDialogRequest request;
  request.startFolder = dir.path() + "/";
  request.status = "Bad Directory";
  const FolderDialogResult result = ui.folderDialog(request);
  EXPECT_EQ(status, "Bad Directory");
  EXPECT_TRUE(result.accepted);
  EXPECT_EQ(result.folder, dir.filePath("films"));
}

}  // namespace
}  // namespace kestrava
