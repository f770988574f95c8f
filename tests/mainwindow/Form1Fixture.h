#pragma once

#include <QDialog>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>

#include "TestSupport.h"
#include "authoring/AuthoringState.h"
#include "common/clsIniFile.h"
#include "documents/SubtitleDocuments.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/ModalDialogs.h"
#include "platform/UiService.h"
#include "settings/Options.h"

#include <QTabBar>
#include <QTreeWidget>
#include <initializer_list>

namespace kestrava::test {

// One start of the program in a temporary program folder, with every dialog answered.
class Form1Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramOptions = Options{};
    Subtitles = SubtitleDocuments{};
    resetAuthoringState();
    previous_ = setModalRunner([this](QDialog& dialog) {
      shownDialogs.push_back(dialog.objectName());
      return static_cast<int>(QDialog::Accepted);
    });
  }
  void TearDown() override {
    form.reset();
    resetAuthoringState();
    setModalRunner(previous_);
  }

  Form1& start(const QStringList& arguments = {}) {
    form.reset();
    Subtitles = SubtitleDocuments{};
    form = std::make_unique<Form1>();
    loaded = form->Form_Load(arguments, folder.path());
    return *form;
  }
  void closeForm() {
    form->close();
    form.reset();
  }
  QString setting(const QString& key) {
    clsIniFile ini;
    ini.setFullPath(folder.file("Kestrava.ini"));
    ini.setSectionName("General");
    return ini.GetString(key, "<missing>");
  }
  void putSetting(const QString& key, const QString& value) {
    clsIniFile ini;
    ini.setFullPath(folder.file("Kestrava.ini"));
    ini.setSectionName("General");
    ini.PutString(key, value);
  }
  QStringList stripCaptions() {
    QStringList captions;
    for (int i = 0; i < form->TabStrip1->count(); ++i) captions << form->TabStrip1->tabText(i);
    return captions;
  }
  // The first row of `widget` that the window shows otherwise than the widget paints itself
  // (a sibling stacked above it, say); -1 when every row shows whole.
  static int firstCoveredRow(QWidget& window, QWidget& widget) {
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage own = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect at(widget.mapTo(&window, QPoint(0, 0)), widget.size());
    const QImage there = shown.copy(at);
    for (int y = 0; y < own.height(); ++y) {
      for (int x = 0; x < own.width(); ++x) {
        if (there.pixel(x, y) != own.pixel(x, y)) return y;
      }
    }
    return -1;
  }
  // Selects exactly `rows` of the list; the first of them becomes its current row.
  static void selectRows(QTreeWidget* list, std::initializer_list<int> rows) {
    list->clearSelection();
    for (int r : rows) list->topLevelItem(r)->setSelected(true);
    if (rows.size() > 0) list->setCurrentItem(list->topLevelItem(*rows.begin()), 0, QItemSelectionModel::NoUpdate);
  }
  // Fills the active tab as loading a subtitle file does, and opens the next tab.
  void fillActiveTabAndAddOne() {
    Subtitles.SrtFiles(Subtitles.CurIdx) = folder.file(QString("film%1.srt").arg(Subtitles.CurIdx));
    form->selectStripTab(form->TabStrip1->count() - 1);
  }

  TempProgramFolder folder;
  ScriptedUi dialogs;
  std::vector<QString> shownDialogs;
  std::unique_ptr<Form1> form;
  bool loaded = false;

 private:
  ModalRunner previous_;
};

}  // namespace kestrava::test
