#include "authoring/BitmapPass.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

#include "authoring/BatchFile.h"
#include "authoring/Placement.h"
#include "common/PathHelpers.h"
#include "common/cDIB.h"
#include "platform/WorkerThreads.h"
#include "render/FormattedText.h"
#include "render/RenderSurface.h"
#include "render/SubtitlePalette.h"
#include "render/SubtitleRenderHost.h"

namespace kestrava {

namespace {

// The tab's style as the renderer asks for it, with the size a fitted line is drawn in.
class PassHost : public SubtitleRenderHost {
 public:
  explicit PassHost(const PassTab& tab) : tab_(tab), font_(tab.font) {}
  int activeTab() const override { return tab_.index; }
  FontDescription tabFont(int) const override { return font_; }
  OleColor tabForeColor(int) const override { return tab_.fore; }
  OleColor tabOutlineColor(int) const override { return tab_.outline; }
  OleColor tabShadowColor(int) const override { return tab_.shadow; }
  void placeRenderSurface(std::int32_t) override {}
  void Form_Resize() override {}
  void setSize(double size) { font_.Size = size; }

 private:
  const PassTab& tab_;
  FontDescription font_;
};

// The bitmaps live only until the batch has read them, and the batch starts after the pass:
// each is written whole or removed, with no wait for the disk as a settings file needs. A
// bitmap an earlier run left is removed rather than truncated, since ext4 takes a file cut to
// nothing for one rewritten in place and starts writing it to disk when it is closed; and a
// link at the name is removed, not written through. The file is made new first and the name
// removed only when something is there: every making or removing of a name in the folder
// waits for the folder, which all the drawing threads share, and the road's clean-up leaves
// the folder empty. Returns 0, or the errno of the failure (a full disk, a folder in the way),
// which the user is told.
int saveThrowAway(const QByteArray& bytes, const QString& path) {
  if (bytes.isEmpty()) return EINVAL;
  const QByteArray name = QFile::encodeName(path);
  const auto create = [&name] { return ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666); };
  int fd = create();
  if (fd < 0 && errno == EEXIST) {
    if (::unlink(name.constData()) != 0 && errno != ENOENT) return errno;
    fd = create();
  }
  if (fd < 0) return errno;
  const char* at = bytes.constData();
  qsizetype left = bytes.size();
  int error = 0;
  while (left > 0) {
    const ssize_t n = ::write(fd, at, std::size_t(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      break;
    }
    at += n;
    left -= n;
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ::unlink(name.constData());
  return error;
}

// One row drawn: its bitmap file's bytes and what its linker file line needs.
struct DrawnRow {
  QByteArray bytes;
  std::int32_t width = 0, height = 0, lines = 0;
  TagPlacement place;
};

// Draws a tab's rows one after another, each fitted to its text. A drawer has its own surface,
// bitmap and style host, so drawers on several threads share nothing; every row starts from
// a cleared bitmap in the row's own font, so a drawer that starts at any row draws it alike.
class RowDrawer {
 public:
  explicit RowDrawer(const PassSettings& settings) : settings_(settings) {
    surface_.setBackColor(settings.background);
    surface_.setWidth(settings.bitmapWidth);
  }

  // Starts a tab; gives the line height of the tab's font.
  std::int32_t beginTab(const PassTab& tab) {
    tab_ = &tab;
    host_.emplace(tab);
    applied_ = tab.font.Size;
    SetDibProp(*host_, surface_, dib_, false, tab.index, 2);
    const std::int32_t lineHeight = surface_.TextHeight(u"");
    dib_.Cls(surface_.BackColor());
    return lineHeight;
  }

  DrawnRow draw(const PassRow& row) {
    const PassTab& tab = *tab_;
    DrawnRow out;
    out.place = readOverrideTag(row.tag, tab.inAlign, tab.vertPos, tab.fitFont);
    if (tab.fitFont) {
      const double size = out.place.fontSize.value_or(tab.font.Size);
      if (size != applied_) {
        host_->setSize(size);
        applied_ = size;
        FontDescription font = tab.font;
        font.Size = size;
        dib_.SetFont(font);
      }
      surface_.setFont(host_->tabFont(tab.index));
    }
    out.lines = textLineCount(row.text);
    std::int32_t textWidth = 0, textHeight = 0;
    MeasureFormattedText(dib_, row.text, gdi::Rect{}, surface_, textWidth, textHeight, false);
    surface_.setWidth(surfaceWidthFor(tab.shadowBevel, textWidth, tab.outlineWidth, settings_.bitmapWidth));
    SetDibProp(*host_, surface_, dib_, false, tab.index, out.lines);
    out.width = dib_.Width();
    out.height = dib_.Height();
    DrawFormattedText(dib_, row.text, drawRectFor(tab.shadowBevel, tab.outlineWidth, textWidth, out.height), surface_,
                      tab.outlineWidth, tab.outline, out.place.align, tab.rightToLeft, tab.shadowBevel, tab.shadow);
    out.bytes = dib_.FileBytes();
    dib_.Cls(surface_.BackColor());
    return out;
  }

 private:
  const PassSettings& settings_;
  RenderSurface surface_;
  cDIB dib_;
  const PassTab* tab_ = nullptr;
  std::optional<PassHost> host_;
  double applied_ = 0;
};

// The bitmap file of row `i` (counted from 0) of tab `tab`.
QString bitmapPath(const QString& folder, int tab, std::size_t i) {
  return joinPath(folder, bitmapFileName(tab, int(i) + 1));
}

// A row drawn and saved: what its linker file line needs, and whether its bitmap was written.
struct SavedRow {
  std::int32_t width = 0, height = 0, lines = 0;
  TagPlacement place;
  bool written = false;
  int error = 0;  // why it was not written: the errno of its save
};

// Draws a tab's rows and saves their bitmaps, on several threads when that helps. A film has
// thousands of lines and drawing and saving them is the pass. The rows go out in runs of
// consecutive rows, each run drawn by a new drawer, so every row comes out as one thread draws
// it; a thread hands over a whole run at once, since a wake-up per row costs more than a row.
// The linker lines and the counter follow in the rows' order. A bitmap that cannot be written
// stops the drawing there, as on one thread: the rows after it are not drawn, and they are
// handed out as not written, so nobody waits for them. Unless the tab is kept, every bitmap
// the drawing wrote is removed again when it ends.
class TabDrawing {
 public:
  TabDrawing(const PassTab& tab, const PassSettings& settings, const QString& folder, int threads)
      : tab_(tab), settings_(settings), folder_(folder), rows_(tab.rows.size()), firstFailed_(tab.rows.size()) {
    const std::size_t n = tab.rows.size();
    run_ = std::clamp<std::size_t>(n / (std::size_t(std::max(threads, 1)) * 8), 8, 64);
    runDone_.assign((n + run_ - 1) / run_, false);
    for (int t = 1; t < threads; ++t) {
      try {
        workers_.emplace_back([this] { drawRuns(); });
      } catch (const std::system_error&) {
        break;  // fewer threads then: the rest is drawn as the rows are taken
      }
    }
  }
  ~TabDrawing() {
    if (!kept_) firstFailed_ = 0;  // a run still drawing stops at its next row
    stopAll();
    if (!kept_) {
      for (std::size_t j = 0; j < rows_.size(); ++j) {
        if (rows_[j].written) QFile::remove(bitmapPath(folder_, tab_.index, j));
      }
    }
  }
  TabDrawing(const TabDrawing&) = delete;
  TabDrawing& operator=(const TabDrawing&) = delete;

  // Row `i` once it is drawn and saved; the rows are taken in their order. The first row not
  // written is the one whose bitmap could not be written; the rows after it are not written
  // either. A drawing error is thrown again here, at its row's turn.
  const SavedRow& take(std::size_t i) {
    const std::size_t r = i / run_;
    std::unique_lock lock(mutex_);
    while (!runDone_[r] && errorRun_ != r) {
      // A run no thread has begun is drawn here rather than waited for.
      if (nextRun_ < runDone_.size()) {
        const std::size_t mine = nextRun_++;
        lock.unlock();
        drawRun(mine);
        lock.lock();
        continue;
      }
      done_.wait(lock);
    }
    if (!runDone_[r]) std::rethrow_exception(error_);
    return rows_[i];
  }

  // The tab is done: its bitmaps are the pass's now.
  void keep() { kept_ = true; }

 private:
  void stopAll() {
    {
      const std::lock_guard lock(mutex_);
      nextRun_ = runDone_.size();
    }
    for (std::thread& t : workers_) t.join();
    workers_.clear();
  }

  void drawRuns() {
    for (;;) {
      std::size_t mine = 0;
      {
        const std::lock_guard lock(mutex_);
        if (nextRun_ >= runDone_.size()) return;
        mine = nextRun_++;
      }
      drawRun(mine);
    }
  }

  // No row from `i` on is drawn any more.
  void stopFrom(std::size_t i) {
    std::size_t seen = firstFailed_.load();
    while (i < seen && !firstFailed_.compare_exchange_weak(seen, i)) {
    }
  }

  void drawRun(std::size_t r) {
    const std::size_t first = r * run_, last = std::min(rows_.size(), first + run_);
    try {
      RowDrawer drawer(settings_);
      drawer.beginTab(tab_);
      for (std::size_t i = first; i < last && i < firstFailed_.load(); ++i) {
        DrawnRow drawn = drawer.draw(tab_.rows[i]);
        SavedRow& row = rows_[i];
        row.width = drawn.width;
        row.height = drawn.height;
        row.lines = drawn.lines;
        row.place = drawn.place;
        row.error = saveThrowAway(drawn.bytes, bitmapPath(folder_, tab_.index, i));
        row.written = row.error == 0;
        if (!row.written) {
          stopFrom(i);
          break;
        }
      }
    } catch (...) {
      stopFrom(first);
      const std::lock_guard lock(mutex_);
      if (r < errorRun_) {
        errorRun_ = r;
        error_ = std::current_exception();
      }
      done_.notify_all();
      return;
    }
    const std::lock_guard lock(mutex_);
    runDone_[r] = true;
    done_.notify_all();
  }

  const PassTab& tab_;
  const PassSettings& settings_;
  const QString folder_;
  std::vector<SavedRow> rows_;  // each written by the thread that draws its run
  std::size_t run_ = 8;
  std::atomic<std::size_t> firstFailed_;  // no row from this one on is drawn
  bool kept_ = false;
  std::mutex mutex_;
  std::condition_variable done_;
  std::vector<bool> runDone_;
  std::size_t nextRun_ = 0;
  std::size_t errorRun_ = SIZE_MAX;  // the first run whose drawing failed, with its error
  std::exception_ptr error_;
  std::vector<std::thread> workers_;
};

// What the pass wrote of the tabs it finished: removed again unless the whole pass ends well.
// A pass that stops (a full disk, say) leaves nothing of its own behind, neither to fill the
// disk further nor to be muxed later; files that were there before it are not its own.
class PassFiles {
 public:
  explicit PassFiles(const QString& folder) : folder_(folder) {}
  ~PassFiles() {
    if (kept_) return;
    for (const QString& path : linkerFiles_) QFile::remove(path);
    for (const auto& [tab, rows] : tabs_) {
      for (std::size_t i = 0; i < rows; ++i) QFile::remove(bitmapPath(folder_, tab, i));
    }
  }
  PassFiles(const PassFiles&) = delete;
  PassFiles& operator=(const PassFiles&) = delete;

  void linkerFile(const QString& path) { linkerFiles_ << path; }
  void tabDone(int tab, std::size_t rows) { tabs_.emplace_back(tab, rows); }
  void keep() { kept_ = true; }

 private:
  const QString folder_;
  QStringList linkerFiles_;
  std::vector<std::pair<int, std::size_t>> tabs_;
  bool kept_ = false;
};

int drawingThreadsFor(const PassSettings& settings, std::size_t rows) {
  if (settings.drawingThreads > 0) return settings.drawingThreads;
  // A thread pays for itself over a few dozen lines; more than six gain little, as all of
  // them make their files in the one folder.
  return int(threadsFor(rows, 32, 6));
}

}  // namespace

PassResult runBitmapPass(const std::vector<PassTab>& tabs, const PassSettings& settings, const QString& folder,
                         const std::function<void(int row)>& progress) {
  PassResult result;
  PassFiles written(folder);
  RowDrawer drawer(settings);
  const bool divxMuxOnly = settings.layout == LinkerLayout::DivXMuxOnly;
  for (const PassTab& tab : tabs) {
    if (tab.file.isEmpty() || isIdxPath(tab.file)) continue;
    const QString linkerPath = joinPath(folder, linkerFileName(tab.index));
    QFile::remove(linkerPath);
    written.linkerFile(linkerPath);
    QFile linker(linkerPath);
    // With the system's reason: a full disk is told from a folder the user may not write.
    auto fail = [&](const QString& path, const QString& reason) {
      result.ok = false;
      result.error = QStringLiteral("%1 can not be written: %2.").arg(path, reason);
      return result;
    };
    if (!linker.open(QIODevice::WriteOnly) ||
        linker.write(linkerHeader(settings.layout, tab.fore, tab.outline, tab.shadow,
                                  frameRateWord(settings.forceVideoHeight, settings.videoSystem))) < 0) {
      return fail(linkerPath, linker.errorString());
    }
    const std::int32_t lineHeight = drawer.beginTab(tab);
    const std::int32_t base = verticalBase(tab.fitFont, divxMuxOnly, settings.forceVideoHeight, settings.videoLines);
    TabDrawing drawing(tab, settings, folder, drawingThreadsFor(settings, tab.rows.size()));
    int line = 0;
    for (const PassRow& row : tab.rows) {
      ++line;
      if (progress) progress(line);
      const SavedRow& drawn = drawing.take(std::size_t(line - 1));
      const QString name = bitmapFileName(tab.index, line);
      // The first row not written is the one whose save failed: the rows after it were not tried.
      if (!drawn.written) return fail(joinPath(folder, name), QString::fromLocal8Bit(std::strerror(drawn.error)));
      ++result.bitmaps;
      LinkerEntry entry;
      entry.bitmap = name;
      entry.show = row.show;
      entry.hide = row.hide;
      entry.width = drawn.width;
      entry.height = writtenHeight(drawn.height);
      entry.x = placeX(tab.horPos, settings.bitmapWidth, drawn.width);
      entry.y = placeY(base, drawn.lines, lineHeight, drawn.place.position);
      if (linker.write(linkerLine(settings.layout, entry)) < 0) return fail(linkerPath, linker.errorString());
    }
    if (!linker.flush()) return fail(linkerPath, linker.errorString());
    linker.close();
    if (linker.error() != QFile::NoError) return fail(linkerPath, linker.errorString());
    drawing.keep();
    written.tabDone(tab.index, tab.rows.size());
  }
  written.keep();
  return result;
}

}  // namespace kestrava
