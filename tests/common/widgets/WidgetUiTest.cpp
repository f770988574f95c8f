#include "platform/widgets/WidgetUi.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace kestrava {
namespace {

// Runs `act` on the next modal dialog as soon as its event loop runs.
void onNextModal(std::function<void(QWidget*)> act) {
  auto poll = std::make_shared<std::function<void()>>();
  *poll = [act, poll] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      act(dialog);
      return;
    }
    QTimer::singleShot(10, *poll);
  };
  QTimer::singleShot(0, *poll);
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
