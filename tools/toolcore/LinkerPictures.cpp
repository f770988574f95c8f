#include "toolcore/LinkerPictures.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>

#include "platform/WorkerThreads.h"
#include "toolcore/Bmp4.h"
#include "toolcore/ToolError.h"

namespace kestrava::tools {
namespace {

// Entries 1 to 3 of the bitmap's own colour table, where it has them.
Palette4 pictureColours(const PackedBmp4& bmp, const Palette4& linkerPalette) {
  Palette4 colours = linkerPalette;
  for (int i = 1; i < 4 && i < bmp.colourCount; ++i) colours[i] = bmp.colours[i];
  return colours;
}

std::array<std::uint8_t, 16> indexMap(const PackedBmp4& bmp, const Palette4& palette) {
  std::array<std::uint8_t, 16> map{};
  for (int i = 0; i < 16; ++i) {
    if (i < 4) {
      map[i] = std::uint8_t(i);
      continue;
    }
    int best = 1;
    for (int e = 2; e < 4; ++e) {
      if (colourDistance(bmp.colours[i], palette[e]) < colourDistance(bmp.colours[i], palette[best])) best = e;
    }
    map[i] = std::uint8_t(best);
  }
  return map;
}

// One entry's bitmap as a picture, cut to the entry's size and in the picture's own colours.
LinkerPicture loadPicture(const LinkerFile& linker, const QString& folder, const LinkerEntry& e) {
  const QString where = QString("%1 (%2)").arg(e.bitmap, fileLine(linker.path, e.line));
  const PackedBmp4 bmp = readPackedBmp4(QDir(folder).filePath(e.bitmap), where);
  const Palette4 colours = pictureColours(bmp, linker.palette);
  const auto map = indexMap(bmp, colours);
  LinkerPicture out;
  out.where = fileLine(linker.path, e.line);
  SubPicture& pic = out.picture;
  pic.startMs = e.startMs;
  pic.endMs = e.endMs;
  pic.x = e.x;
  pic.y = e.y;
  pic.width = std::min(e.width, bmp.width);
  pic.height = std::min(e.height, bmp.height);
  pic.palette = colours;
  pic.pixels.resize(std::size_t(pic.width) * pic.height);
  const PackedBmp4::PairTable table = PackedBmp4::pairTable(map);
  for (int y = 0; y < pic.height; ++y) bmp.unpackRow(y, pic.width, table, pic.pixels.data() + std::size_t(y) * pic.width);
  return out;
}

// What became of one picture: packed, left out (and why), or a failure to report.
struct Packed {
  enum class Kind { Packet, TooLate, OutsideCanvas, Failed } kind = Kind::Failed;
  std::int64_t startMs = 0, endMs = 0;
  QString where;
  QByteArray packet;
  std::exception_ptr error;
  bool failedToLoad = false;
};

// Makes picture `i` (which may read its bitmap and fail), fits it and packs it, on several
// threads: a film's subtitles are thousands of small pictures.
// Every result is kept by its index, so what follows sees them as one thread would have. Up to
// 12 threads: measured on 15 cores, a tab of 1,500 pictures took 45 ms on 8 and 37 ms on 12,
// and no less on 14.
std::vector<Packed> packAll(std::size_t count, const std::function<LinkerPicture(std::size_t)>& picture,
                            int canvasWidth, int canvasHeight, const std::function<void(SubPicture&)>& adjust) {
  std::vector<Packed> results(count);
  std::atomic<std::size_t> next{0};
  auto work = [&]() {
    for (std::size_t i = next++; i < count; i = next++) {
      Packed& r = results[i];
      LinkerPicture p;
      try {
        p = picture(i);
      } catch (...) {
        r.error = std::current_exception();
        r.failedToLoad = true;
        continue;
      }
      r.startMs = p.picture.startMs;
      r.endMs = p.picture.endMs;
      r.where = std::move(p.where);
      try {
        if (adjust) adjust(p.picture);
        if (p.picture.endMs > kXsubLastMs) {
          r.kind = Packed::Kind::TooLate;
        } else if (!fitToFrame(p.picture, canvasWidth, canvasHeight)) {
          r.kind = Packed::Kind::OutsideCanvas;
        } else {
          r.packet = packXsubPicture(p.picture, r.where);
          r.kind = Packed::Kind::Packet;
        }
      } catch (...) {
        r.error = std::current_exception();
      }
    }
  };
  runOnThreads(threadsFor(count + 63, 64, 12), work);
  return results;
}

// The packets in the order of the show times, with the warnings and failures of a run that
// made them one by one in that order.
std::vector<QByteArray> inShowOrder(std::vector<Packed> results, const QString& source, int listed,
                                    int canvasWidth, int canvasHeight, const QString& tool) {
  // Every bitmap is read before any picture is packed, so a bitmap that cannot be read is
  // the failure reported, the first in the source's order.
  for (const Packed& r : results) {
    if (r.failedToLoad) std::rethrow_exception(r.error);
  }
  std::stable_sort(results.begin(), results.end(), [](const Packed& a, const Packed& b) { return a.startMs < b.startMs; });
  std::vector<QByteArray> packets;
  packets.reserve(results.size());
  for (Packed& r : results) {
    switch (r.kind) {
      case Packed::Kind::TooLate:
        warn(tool, r.where, QString("the picture ends at %1, after %2, the last time an XSUB subtitle can carry; it is left out")
                                .arg(formatSubtitleTime(r.endMs), formatSubtitleTime(kXsubLastMs)));
        break;
      case Packed::Kind::OutsideCanvas:
        warn(tool, r.where, QString("the picture lies outside the %1 x %2 canvas and is left out")
                                .arg(canvasWidth).arg(canvasHeight));
        break;
      case Packed::Kind::Failed:
        std::rethrow_exception(r.error);
      case Packed::Kind::Packet:
        packets.push_back(std::move(r.packet));
        break;
    }
  }
  if (listed > 0 && packets.empty()) {
    throw ToolError(source, listed == 1 ? QString("its one picture was left out, so it gives no subtitle")
                                        : QString("all of its %1 pictures were left out, so it gives no subtitle").arg(listed));
  }
  return packets;
}

}  // namespace

std::vector<LinkerPicture> loadLinkerPictures(const LinkerFile& linker) {
  const QString folder = QFileInfo(linker.path).absolutePath();
  std::vector<LinkerPicture> pictures;
  pictures.reserve(linker.entries.size());
  for (const LinkerEntry& e : linker.entries) pictures.push_back(loadPicture(linker, folder, e));
  return pictures;
}

std::vector<QByteArray> packPictures(std::vector<LinkerPicture> pictures, const QString& source, int listed,
                                     int canvasWidth, int canvasHeight, const QString& tool) {
  auto results = packAll(
      pictures.size(), [&](std::size_t i) { return std::move(pictures[i]); }, canvasWidth, canvasHeight, {});
  return inShowOrder(std::move(results), source, listed, canvasWidth, canvasHeight, tool);
}

std::vector<QByteArray> packLinkerPictures(const LinkerFile& linker, int canvasWidth, int canvasHeight,
                                           const QString& tool, const std::function<void(SubPicture&)>& adjust) {
  const QString folder = QFileInfo(linker.path).absolutePath();
  auto results = packAll(
      linker.entries.size(), [&](std::size_t i) { return loadPicture(linker, folder, linker.entries[i]); },
      canvasWidth, canvasHeight, adjust);
  return inShowOrder(std::move(results), linker.path, linker.listed, canvasWidth, canvasHeight, tool);
}

}  // namespace kestrava::tools
