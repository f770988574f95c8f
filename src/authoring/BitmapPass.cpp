#include "authoring/BitmapPass.h"

#include <QFile>
#include <condition_variable>
#include <deque>
#include <mutex>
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

}  // namespace

PassResult runBitmapPass(const std::vector<PassTab>& tabs, const PassSettings& settings, const QString& folder,
                         const std::function<void(int row)>& progress) {
  PassResult result;
  RenderSurface surface;
  surface.setBackColor(settings.background);
  surface.setWidth(settings.bitmapWidth);
  cDIB dib;
  BitmapWriter writer;
  const bool divxMuxOnly = settings.layout == LinkerLayout::DivXMuxOnly;
  for (const PassTab& tab : tabs) {
    if (tab.file.isEmpty() || isIdxPath(tab.file)) continue;
    PassHost host(tab);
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
    const double tabSize = tab.font.Size;
    double applied = tabSize;
    SetDibProp(host, surface, dib, false, tab.index, 2);
    const std::int32_t lineHeight = surface.TextHeight(u"");
    dib.Cls(surface.BackColor());
    const std::int32_t base = verticalBase(tab.fitFont, divxMuxOnly, settings.forceVideoHeight, settings.videoLines);
    int line = 0;
    for (const PassRow& row : tab.rows) {
      ++line;
      if (progress) progress(line);
      const TagPlacement place = readOverrideTag(row.tag, tab.inAlign, tab.vertPos, tab.fitFont);
      if (tab.fitFont) {
        const double size = place.fontSize.value_or(tabSize);
        if (size != applied) {
          host.setSize(size);
          applied = size;
          FontDescription font = tab.font;
          font.Size = size;
          dib.SetFont(font);
        }
        surface.setFont(host.tabFont(tab.index));
      }
      const std::int32_t lines = textLineCount(row.text);
      std::int32_t textWidth = 0, textHeight = 0;
      MeasureFormattedText(dib, row.text, gdi::Rect{}, surface, textWidth, textHeight, false);
      surface.setWidth(surfaceWidthFor(tab.shadowBevel, textWidth, tab.outlineWidth, settings.bitmapWidth));
      SetDibProp(host, surface, dib, false, tab.index, lines);
      const std::int32_t w = dib.Width(), h = dib.Height();
      DrawFormattedText(dib, row.text, drawRectFor(tab.shadowBevel, tab.outlineWidth, textWidth, h), surface,
                        tab.outlineWidth, tab.outline, place.align, tab.rightToLeft, tab.shadowBevel, tab.shadow);
      const QString name = bitmapFileName(tab.index, line);
      const QString bitmapPath = joinPath(folder, name);
      if (!writer.put(bitmapPath, dib.FileBytes())) return fail(writer.finish());
      ++result.bitmaps;
      LinkerEntry entry;
      entry.bitmap = name;
      entry.show = row.show;
      entry.hide = row.hide;
      entry.width = w;
      entry.height = writtenHeight(h);
      entry.x = placeX(tab.horPos, settings.bitmapWidth, w);
      entry.y = placeY(base, lines, lineHeight, place.position);
      if (linker.write(linkerLine(settings.layout, entry)) < 0) return failLinker();
      dib.Cls(surface.BackColor());
    }
    if (!linker.flush()) return failLinker();
    linker.close();
    if (linker.error() != QFile::NoError) return failLinker();
    if (const QString bitmap = writer.finish(); !bitmap.isEmpty()) return fail(bitmap);
  }
  return result;
}

}  // namespace kestrava
