#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QSlider>
#include <QTabBar>

#include "authoring/AuthoringState.h"
#include "authoring/BatchFile.h"
#include "authoring/StreamRows.h"
#include "common/PathHelpers.h"
#include "common/SortArray.h"
#include "common/widgets/CdlgEx.h"
#include "common/widgets/Info.h"
#include "lang/Messages.h"
#include "mainwindow/SubtitleBitmaps.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/Form1Client.h"
#include "mainwindow/widgets/RenderStrip.h"
#include "platform/ProgramFolder.h"
#include "platform/UiService.h"
#include "platform/avi/AviHeader.h"
#include "render/FrameGrab.h"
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
  if (FileName.contains(QLatin1Char('\\'))) {
    // The path helpers split at a backslash as at "/": its subtitle files and its output would
    // be taken from another folder. Refused before anything is looked up by its name.
    Info1->Clear();
    forgetLoadedFilm();
    if (!Silent) msgBox(unsafePathText(FileName), QLatin1String(kAppTitle));
    return false;
  }

  const avi::HeaderResult read = avi::readAviHeader(FileName);
  Info1->Clear();
  // While its subtitle files load, the file being opened is the film, read or not, so that
  // loading them does not open it a second time; one that was not read is forgotten after.
  AviFile = FileName;
  struct ForgetUnlessRead {
    Form1& window;
    bool read;
    ~ForgetUnlessRead() {
      if (!read) window.forgetLoadedFilm();
    }
  } forget{*this, read.header.has_value()};
  bool ok = read.header.has_value();
  if (!ok) {
    // Why the file cannot be read: the reader names the file and the byte of the fault.
    if (!Silent) {
      msgBox(GetModuleString(MessageOwner::Form1, 5) + QStringLiteral("\r\n") + read.error, QLatin1String(kAppTitle));
    }
  } else {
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
  // The frame grab would only say again why a file that was not read cannot be read.
  if (ok && mnuPreview->isChecked()) {
    mnuPreview->setChecked(false);
    mnuPreview_Click();
  }
  return ok;
}

void Form1::forgetLoadedFilm() {
  AviFile.clear();
  previewGrabber().close();
  FrameWidth = 0;
  FrameHeight = 0;
  FrameDib.Destroy();
  Picture2.Cls();
  picPreview->showPicture(QImage(), QSize());
  // With no frame to centre the preview spans the window again, as at the start.
  geom_.preview.left = 0;
  RepaintPicture();
}

}  // namespace kestrava
