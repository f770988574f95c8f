#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>

#include "authoring/AuthoringState.h"
#include "common/PathHelpers.h"
#include "common/widgets/CdlgEx.h"
#include "lang/Messages.h"
#include "mainwindow/SafeArea.h"
#include "mainwindow/SubRipReader.h"
#include "mainwindow/SubtitleBitmaps.h"
#include "mainwindow/SubtitleTabs.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/RenderStrip.h"
#include "platform/ProgramFolder.h"
#include "platform/UiService.h"
#include "settings/Options.h"

namespace kestrava {
namespace {

// Far beyond any subtitle file; a larger "subtitle" is refused before it is read into memory.
constexpr qint64 kMaxSubtitleFileBytes = 256 * 1024 * 1024;

// A normal file: folders, devices and missing names are none.
bool fileExists(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() && !info.isHidden();
}

std::optional<QByteArray> readSubtitleFile(const QString& path) {
  QFile file(path);
  if (file.size() > kMaxSubtitleFileBytes || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray bytes = file.read(kMaxSubtitleFileBytes + 1);
  if (bytes.size() > kMaxSubtitleFileBytes || file.error() != QFileDevice::NoError) return std::nullopt;
  return bytes;
}

}  // namespace

bool Form1::LoadFileToList(const QString& FileName, bool Silent) {
  if (trimSpaces(FileName).isEmpty() || !fileExists(FileName)) return false;
  SetDibProp(false, Subtitles.CurIdx, 2);
  Text1->setText(FileName);
  SubtitleTab& tab = Subtitles.active();
  tab.SrtFile = FileName;
  tab.rows.clear();
  tab.outside.clear();
  const bool idx = tab.isIdx();
  const SubtitleRow placeholder{0, {}, QStringLiteral("idx file"), {}, {}};
  if (idx) {
    tab.rows.push_back(placeholder);
    showRows(Subtitles.CurIdx);
    EnableButtons(false);
  } else {
    const std::optional<QByteArray> bytes = readSubtitleFile(FileName);
    const SubRipRead read = bytes ? readSubRip(*bytes) : SubRipRead{{}, 0};
    if (read.badLine) {
      // A file read half is never taken: the tab stays empty, so nothing of it is muxed.
      tab.SrtFile.clear();
      showRows(Subtitles.CurIdx);
      setWindowTitle(baseCaption());
      lblStatus2->setText(outsideCountText());
      lblStatus2_Change();
      if (!Silent) {
        QString text = QStringLiteral("cannot read ") + FileName;
        if (*read.badLine > 0) text += QStringLiteral(", line ") + QString::number(*read.badLine);
        msgBox(text, QLatin1String(kAppTitle));
      }
      return false;
    }
    tab.rows = read.rows;
    showRows(Subtitles.CurIdx);
    EnableButtons(true);
  }

  if (AviFile.isEmpty() && ProgramOptions.LoadAviAuto) {
    const QString baseName = RemoveExt(GetFileNameOnly(tab.SrtFile));
    QString avi = joinPath(GetPathOnly(tab.SrtFile), baseName + QStringLiteral(".avi"));
    if (fileExists(avi)) OpenAnAviFile(avi, true, false);
    const QString folder = ProgramOptions.LoadAviAutoFolderText;
    if (AviFile.isEmpty() && ProgramOptions.LoadAviAutoFolder && QFileInfo(folder).isDir() &&
        !trimSpaces(folder).isEmpty()) {
      avi = joinPath(folder, baseName + QStringLiteral(".avi"));
      if (fileExists(avi)) OpenAnAviFile(avi, true, false);
    }
  }
  EnableEditMenu(false);
  EnableSaveEdit(true, false);
  setWindowTitle(windowCaption(FileName));

  QAction* onlyOut = toolbarButton(Toolbar2, "OnlyOut");
  const bool onlyOutWasDown = onlyOut->isChecked();
  onlyOut->setChecked(false);
  const std::int32_t n = ReCheckSrt();
  if (idx) {
    Subtitles.active().outside.push_back(placeholder);
    showRows(Subtitles.CurIdx);
  }
  onlyOut->setChecked(onlyOutWasDown);
  if (n > 0) {
    if (onlyOutWasDown) ShowEditOnly(true);
    if (!Silent) {
      const QString text = mnuFitFont->isChecked() ? GetModuleString(MessageOwner::Form1, 2)
                                                   : GetModuleString(MessageOwner::Form1, 11);
      msgBox(QString::number(n) + text, QLatin1String(kAppTitle));
    }
  } else if (onlyOutWasDown) {
    ShowEditOnly(false);
  }

  if (idx) {
    lblStatus2->setText(QString());
  } else {
    const QString script = ProgramOptions.BatchToRun;
    if (!trimSpaces(script).isEmpty() && fileExists(script)) RunBatch(script);
    lblStatus2->setText(outsideCountText());
  }
  lblStatus2_Change();
  return true;
}

void Form1::openSubtitleFile(const QString& file) {
  if (!isIdxPath(file)) {
    for (std::int32_t i = 1; i < ProgramOptions.LoadSubManyTimes; ++i) {
      if (!LoadFileToList(file, false)) return;
      // Each copy goes into a tab of its own: with no free tab left the loading stops, rather
      // than loading the last tab again and again.
      const int last = TabStrip1->count() - 1;
      const bool freeTab = isNewTabPlace(tabCount(), last) ||
                           (last != Subtitles.CurIdx && Subtitles.SrtFiles(last).isEmpty());
      if (!freeTab) return;
      selectStripTab(last);
    }
  }
  LoadFileToList(file, false);
}

void Form1::mnuOpenSrt_Click() {
  const auto file = showOpenExisting(this, Text1->text(), QStringLiteral("*.srt;*.idx|*.srt;*.idx"), Text1->text());
  if (file) openSubtitleFile(*file);
}

void Form1::Form_OLEDragDrop(const QStringList& files) {
  if (files.isEmpty() || !fileExists(files.first())) return;
  openSubtitleFile(files.first());
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event) {
  QStringList files;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) files << url.toLocalFile();
  }
  event->acceptProposedAction();
  Form_OLEDragDrop(files);
}

std::int32_t Form1::ReCheckSrt() {
  const int t = Subtitles.CurIdx;
  SubtitleTab& tab = Subtitles.tab(t);
  const SafeAreaCheck check = checkSafeArea(tab, SubDib, Picture1->surface(), ProgramOptions.BitmapWidth);
  // The all-lines list keeps its rows, its selection and its current row: the check changes
  // only tags there, which the list does not show.
  showOutsideRows(t);
  if (check.fontTag) {
    // The shadow goes: the tag's colour takes over the shadow's palette entry.
    if (!BatchRunning) {
      msgBox(QStringLiteral("This subtitle has a '<font color=...>' tag. Shadow offset will be 0"),
             QLatin1String(kAppTitle));
    }
    txtShadowBevel->setText(QStringLiteral("0"));
  }
  if (toolbarButton(Toolbar2, "OnlyOut")->isChecked() && check.outside == 0) ShowEditOnly(false);
  showTabFont(t);
  return check.outside;
}

}  // namespace kestrava
