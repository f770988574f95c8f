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
#include "documents/SafeArea.h"
#include "documents/SubRipReader.h"
#include "mainwindow/SubtitleBitmaps.h"
#include "documents/SubtitleTabs.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/RenderStrip.h"
#include "platform/FolderEntries.h"
#include "platform/ProgramFolder.h"
#include "platform/UiService.h"
#include "settings/Options.h"

namespace kestrava {
namespace {

// Far beyond any subtitle file (a film's is some 100 KB); a larger "subtitle" is refused before
// it is read. One of 200 MB took 5 GB of memory and froze the window for half a minute.
constexpr qint64 kMaxSubtitleFileBytes = 32 * 1024 * 1024;

// A normal file: folders, devices and missing names are none.
bool fileExists(const QString& path) {
  const QFileInfo info(path);
  return info.isFile() && !info.isHidden();
}

const QString kLineBreak = QStringLiteral("\r\n");

// The whole file, or why it is not read (in the user's language).
std::optional<QByteArray> readSubtitleFile(const QString& path, QString* refusal) {
  QFile file(path);
  bool tooLarge = file.size() > kMaxSubtitleFileBytes;
  if (!tooLarge && file.open(QIODevice::ReadOnly)) {
    QByteArray bytes = file.read(kMaxSubtitleFileBytes + 1);
    tooLarge = bytes.size() > kMaxSubtitleFileBytes;  // it may have grown since its size was had
    if (!tooLarge && file.error() == QFileDevice::NoError) return bytes;
  }
  *refusal = GetModuleString(MessageOwner::Form1, tooLarge ? 17 : 18);
  return std::nullopt;
}

// A line of the file as a message quotes it: its printable characters, at most 40 of them, so
// a line of a binary file or a page-long line still gives a message that can be read.
QString quotedLine(const QString& line) {
  constexpr qsizetype kMost = 40;
  QString shown;
  qsizetype count = 0;
  for (const char32_t c : line.toUcs4()) {
    if (!QChar::isPrint(c)) continue;
    if (count == kMost) return u'"' + shown + QStringLiteral("...\"");
    shown += QString::fromUcs4(&c, 1);
    ++count;
  }
  return u'"' + shown + u'"';
}

// Why the reader did not take a file, in the user's language; empty when it took it.
QString refusalOf(const SubRipRead& read) {
  const QString timeLineForm = GetModuleString(MessageOwner::Form1, 14);
  switch (read.fault) {
    case SubRipFault::None:
      return {};
    case SubRipFault::BadTimeLine:
      return GetModuleString(MessageOwner::Form1, 13) + QString::number(read.badLine) + QStringLiteral(": ") +
             quotedLine(read.badLineText) + kLineBreak + timeLineForm;
    case SubRipFault::NulCharacter:
      return GetModuleString(MessageOwner::Form1, 15);
    case SubRipFault::NoTimeLine:
      return GetModuleString(MessageOwner::Form1, 16) + kLineBreak + timeLineForm;
    case SubRipFault::CutCue:
      return GetModuleString(MessageOwner::Form1, 19) + QString::number(read.badLine) + QStringLiteral(": ") +
             quotedLine(read.badLineText) + kLineBreak + timeLineForm;
  }
  return {};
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
    QString refusal;
    const std::optional<QByteArray> bytes = readSubtitleFile(FileName, &refusal);
    SubRipRead read;
    if (bytes) {
      read = readSubRip(*bytes);
      refusal = refusalOf(read);
    }
    if (!refusal.isEmpty()) {
      // A file read half is never taken: the tab stays empty, so nothing of it is muxed.
      tab.SrtFile.clear();
      showRows(Subtitles.CurIdx);
      setWindowTitle(baseCaption());
      lblStatus2->setText(outsideCountText());
      lblStatus2_Change();
      if (!Silent) msgBox(FileName + kLineBreak + refusal, QLatin1String(kAppTitle));
      return false;
    }
    tab.rows = read.rows;
    showRows(Subtitles.CurIdx);
    EnableButtons(true);
  }

  if (AviFile.isEmpty() && ProgramOptions.LoadAviAuto) {
    // Films come from Windows folders, where "Film.AVI" is the film of "Film.srt". Hidden files
    // are not found.
    const QString aviName = RemoveExt(GetFileNameOnly(tab.SrtFile)) + QStringLiteral(".avi");
    QString avi = findEntryIgnoringCase(GetPathOnly(tab.SrtFile), aviName, QDir::Files);
    if (!avi.isEmpty()) OpenAnAviFile(avi, true, false);
    const QString folder = ProgramOptions.LoadAviAutoFolderText;
    if (AviFile.isEmpty() && ProgramOptions.LoadAviAutoFolder && QFileInfo(folder).isDir() &&
        !trimSpaces(folder).isEmpty()) {
      avi = findEntryIgnoringCase(folder, aviName, QDir::Files);
      if (!avi.isEmpty()) OpenAnAviFile(avi, true, false);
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
    // A folder or a FIFO named by the option is reported by the runner rather than passed over
    // without a word, as a missing script is.
    const QString script = ProgramOptions.BatchToRun;
    if (!trimSpaces(script).isEmpty() && namesScript(script)) RunBatch(script);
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
  // A film dropped onto the window is meant to be opened, never read as subtitles.
  if (isAviPath(files.first())) {
    QString film = files.first();
    OpenAnAviFile(film, false, false);
    return;
  }
  openSubtitleFile(files.first());
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void Form1::dropEvent(QDropEvent* event) {
  // Opening a dropped file is a command: none starts while another runs.
  if (commandRunning()) {
    event->ignore();
    return;
  }
  QStringList files;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) files << url.toLocalFile();
  }
  event->acceptProposedAction();
  runCommand([this, &files] { Form_OLEDragDrop(files); });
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
