#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>

#include "authoring/AuthoringState.h"
#include "authoring/StreamRows.h"
#include "common/PathHelpers.h"
#include "common/SortArray.h"
#include "common/widgets/CdlgEx.h"
#include "common/widgets/Info.h"
#include "lang/Messages.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/RenderStrip.h"
#include "platform/ProgramFolder.h"
#include "platform/UiService.h"
#include "platform/avi/AviHeader.h"
#include "settings/Options.h"

namespace kestrava {

namespace {

// The subtitle files of `folder` whose names start with `stem` and end in ".srt", ignoring
// case, sorted by their lower-case names. Names are compared; nothing is made into a pattern.
QStringList matchingSubtitles(const QString& folder, const QString& stem) {
  QStringList names{QString()};  // the first slot stays empty
  for (const QString& name : QDir(folder).entryList(QDir::Files)) {
    if (name.startsWith(stem, Qt::CaseInsensitive) && name.endsWith(QLatin1String(".srt"), Qt::CaseInsensitive)) {
      names << name;
    }
  }
  SortArray(names);
  names.removeFirst();
  return names;
}

}  // namespace

void Form1::mnuOpenAvi_Click() {
  QString name;
  OpenAnAviFile(name, false, false);
}

bool Form1::OpenAnAviFile(QString& FileName, bool NoSubs, bool Silent) {
  SaveValues();
  if (FileName.isEmpty()) {
    const auto chosen = showOpenExisting(this, AviFile, QStringLiteral("*.avi;*.divx|*.avi;*.divx"), Text1->text());
    if (!chosen) return false;
    FileName = *chosen;
  }
  // A relative path would put the output inside the file's name; every path is absolute here.
  FileName = QFileInfo(FileName).absoluteFilePath();

  const avi::HeaderResult read = avi::readAviHeader(FileName);
  Info1->Clear();
  bool ok = read.header.has_value();
  if (!ok) {
    if (!Silent) msgBox(GetModuleString(MessageOwner::Form1, 5), QLatin1String(kAppTitle));
  } else {
    // Only a file that was read counts as loaded.
    AviFile = FileName;
    const VideoStandard standard = videoStandardFor(fileFrameRate(*read.header));
    VideoLines = standard.lines;
    VideoSystem = standard.system;
    {
      const QSignalBlocker quiet(Combo3);
      Combo3->setCurrentIndex(standard.comboIndex);
    }
    Combo3_Click();
    Slider1->setMaximum(VideoLines - Picture1->surface().Height());
    const StreamListing listing = streamRows(*read.header, VideoSystem);
    for (const StreamRow& row : listing.rows) Info1->AddLine({row.kind, row.column2()}, 0, 2);
  }

  if (!NoSubs) {
    if (ProgramOptions.UnLoadSrt) UnloadAllSrts();
    const QString stem = RemoveExt(GetFileNameOnly(FileName));
    QStringList folders;
    if (ProgramOptions.LoadSrtAuto) folders << QFileInfo(FileName).absolutePath();
    const QString other = ProgramOptions.LoadSrtAutoFolderText;
    if (ProgramOptions.LoadSrtAutoFolder && !other.trimmed().isEmpty() && QFileInfo(other).isDir()) folders << other;
    for (const QString& folder : folders) {
      for (const QString& name : matchingSubtitles(folder, stem)) {
        const QString path = QDir(folder).filePath(name);
        for (int n = 0; n < ProgramOptions.LoadSubManyTimes; ++n) {
          if (!LoadFileToList(path, Silent)) return false;
          selectStripTab(TabStrip1->count() - 1);
        }
      }
    }
  }

  if (ProgramOptions.AutoShowAviInfo) {
    QCoreApplication::processEvents();
    Info1->setVisible(true);
    if (QAction* button = toolbarButton(Toolbar2, QStringLiteral("AviInfo"))) button->setChecked(true);
    Info1->raise();
  }
  if (Info1->isVisible()) Info1->setFocus();
  if (mnuPreview->isChecked()) {
    mnuPreview->setChecked(false);
    mnuPreview_Click();
  }
  return ok;
}

}  // namespace kestrava
