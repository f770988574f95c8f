#include "authoring/BitmapPass.h"

#include <QFile>
#include <algorithm>
#include <exception>
#include <optional>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "authoring/BatchFile.h"
#include "authoring/Placement.h"
#include "common/PathHelpers.h"
#include "common/cDIB.h"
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
// each is written whole or removed, with no wait for the disk as a settings file needs.
bool saveThrowAway(const QByteArray& bytes, const QString& path) {
  QFile file(path);
  if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  if (file.write(bytes) != bytes.size() || !file.flush()) {
    file.close();
    QFile::remove(path);
    return false;
  }
  return true;
}

// Writes the bitmaps in the order they are given on a thread of its own, so that the next
// line is drawn while the last one goes to the file system. After a file that cannot be
// written it writes no more: that file is the pass's failure.
class BitmapWriter {
 public:
  BitmapWriter() : thread_([this] { run(); }) {}
  ~BitmapWriter() {
    finish();
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  BitmapWriter(const BitmapWriter&) = delete;
  BitmapWriter& operator=(const BitmapWriter&) = delete;

  // False when an earlier bitmap could not be written (finish() names it).
  bool put(const QString& path, QByteArray bytes) {
    std::unique_lock lock(mutex_);
    // A few lines ahead at most, so that the pass holds no more than a handful of bitmaps.
    room_.wait(lock, [this] { return queue_.size() < kAhead || !failed_.isEmpty(); });
    if (!failed_.isEmpty()) return false;
    queue_.push_back({path, std::move(bytes)});
    wake_.notify_all();
    return true;
  }

  // Waits until every bitmap given is written; the first that could not be, or empty.
  QString finish() {
    std::unique_lock lock(mutex_);
    room_.wait(lock, [this] { return (queue_.empty() && !busy_) || !failed_.isEmpty(); });
    return failed_;
  }

 private:
  static constexpr std::size_t kAhead = 32;
  struct Item {
    QString path;
    QByteArray bytes;
  };

  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (queue_.empty()) return;
      Item item = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
      lock.unlock();
      const bool saved = saveThrowAway(item.bytes, item.path);
      lock.lock();
      busy_ = false;
      if (!saved) {
        failed_ = item.path;
        queue_.clear();
      }
      room_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_, room_;
  std::deque<Item> queue_;
  bool busy_ = false;
  bool stop_ = false;
  QString failed_;
  std::thread thread_;  // last: it starts once the rest is made
};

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

// A tab's rows drawn on several threads and handed out in their order. A film has thousands
// of lines and drawing them is most of the pass. The rows go out in runs of consecutive rows,
// each drawn by a new drawer, and only a few runs ahead of the rows taken, so that the pass
// holds a few dozen bitmaps whatever the film's length.
class DrawingAhead {
 public:
  DrawingAhead(const PassTab& tab, const PassSettings& settings, int threads)
      : tab_(tab), settings_(settings), threads_(threads), rows_(tab.rows.size()) {
    for (int t = 0; t < threads; ++t) {
      try {
        workers_.emplace_back([this, t] { drawRuns(t); });
      } catch (...) {
        stopAll();  // the pass then draws on its own thread
        throw;
      }
    }
  }
  ~DrawingAhead() { stopAll(); }
  DrawingAhead(const DrawingAhead&) = delete;
  DrawingAhead& operator=(const DrawingAhead&) = delete;

  // Row `i` once it is drawn; rows are taken in their order.
  DrawnRow take(std::size_t i) {
    std::unique_lock lock(mutex_);
    drawn_.wait(lock, [&] { return rows_[i].has_value() || error_; });
    if (!rows_[i] && error_) std::rethrow_exception(error_);
    DrawnRow row = std::move(*rows_[i]);
    rows_[i].reset();
    taken_ = i + 1;
    room_.notify_all();
    return row;
  }

 private:
  static constexpr std::size_t kRun = 16;

  void stopAll() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    room_.notify_all();
    for (std::thread& t : workers_) t.join();
  }

  void drawRuns(int thread) {
    const std::size_t n = rows_.size();
    const std::size_t ahead = kRun * std::size_t(threads_) * 2;
    try {
      for (std::size_t first = kRun * std::size_t(thread); first < n; first += kRun * std::size_t(threads_)) {
        {
          std::unique_lock lock(mutex_);
          room_.wait(lock, [&] { return stop_ || first < taken_ + ahead; });
          if (stop_) return;
        }
        RowDrawer drawer(settings_);
        drawer.beginTab(tab_);
        for (std::size_t i = first; i < std::min(n, first + kRun); ++i) {
          DrawnRow row = drawer.draw(tab_.rows[i]);
          const std::lock_guard lock(mutex_);
          rows_[i] = std::move(row);
          drawn_.notify_all();
        }
      }
    } catch (...) {
      const std::lock_guard lock(mutex_);
      if (!error_) error_ = std::current_exception();
      drawn_.notify_all();
    }
  }

  const PassTab& tab_;
  const PassSettings& settings_;
  const int threads_;
  std::mutex mutex_;
  std::condition_variable drawn_, room_;
  std::vector<std::optional<DrawnRow>> rows_;
  std::size_t taken_ = 0;
  bool stop_ = false;
  std::exception_ptr error_;
  std::vector<std::thread> workers_;
};

int drawingThreadsFor(const PassSettings& settings, std::size_t rows) {
  if (settings.drawingThreads > 0) return settings.drawingThreads;
  // A thread pays for itself over a few dozen lines; more than four gain little.
  const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
  return int(std::min<std::size_t>({std::size_t(std::min(cores, 4)), rows / 32}));
}

}  // namespace

PassResult runBitmapPass(const std::vector<PassTab>& tabs, const PassSettings& settings, const QString& folder,
                         const std::function<void(int row)>& progress) {
  PassResult result;
  RowDrawer drawer(settings);
  BitmapWriter writer;
  const bool divxMuxOnly = settings.layout == LinkerLayout::DivXMuxOnly;
  for (const PassTab& tab : tabs) {
    if (tab.file.isEmpty() || isIdxPath(tab.file)) continue;
    const QString linkerPath = joinPath(folder, linkerFileName(tab.index));
    QFile::remove(linkerPath);
    QFile linker(linkerPath);
    auto fail = [&](const QString& path) {
      result.ok = false;
      result.error = QStringLiteral("%1 can not be written.").arg(path);
      return result;
    };
    // A bitmap given to the writer before the linker file failed comes first.
    auto failLinker = [&]() {
      const QString bitmap = writer.finish();
      return fail(bitmap.isEmpty() ? linkerPath : bitmap);
    };
    if (!linker.open(QIODevice::WriteOnly) ||
        linker.write(linkerHeader(settings.layout, tab.fore, tab.outline, tab.shadow,
                                  frameRateWord(settings.forceVideoHeight, settings.videoSystem))) < 0) {
      return fail(linkerPath);
    }
    const std::int32_t lineHeight = drawer.beginTab(tab);
    const std::int32_t base = verticalBase(tab.fitFont, divxMuxOnly, settings.forceVideoHeight, settings.videoLines);
    const int threads = drawingThreadsFor(settings, tab.rows.size());
    std::optional<DrawingAhead> ahead;
    if (threads > 1) {
      try {
        ahead.emplace(tab, settings, threads);
      } catch (const std::system_error&) {
        ahead.reset();  // no threads to be had: drawn here, one row after another
      }
    }
    int line = 0;
    for (const PassRow& row : tab.rows) {
      ++line;
      if (progress) progress(line);
      DrawnRow drawn = ahead ? ahead->take(std::size_t(line - 1)) : drawer.draw(row);
      const QString name = bitmapFileName(tab.index, line);
      const QString bitmapPath = joinPath(folder, name);
      if (!writer.put(bitmapPath, std::move(drawn.bytes))) return fail(writer.finish());
      ++result.bitmaps;
      LinkerEntry entry;
      entry.bitmap = name;
      entry.show = row.show;
      entry.hide = row.hide;
      entry.width = drawn.width;
      entry.height = writtenHeight(drawn.height);
      entry.x = placeX(tab.horPos, settings.bitmapWidth, drawn.width);
      entry.y = placeY(base, drawn.lines, lineHeight, drawn.place.position);
      if (linker.write(linkerLine(settings.layout, entry)) < 0) return failLinker();
    }
    if (!linker.flush()) return failLinker();
    linker.close();
    if (linker.error() != QFile::NoError) return failLinker();
    if (const QString bitmap = writer.finish(); !bitmap.isEmpty()) return fail(bitmap);
  }
  return result;
}

}  // namespace kestrava
