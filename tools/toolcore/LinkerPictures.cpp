#include "toolcore/LinkerPictures.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "toolcore/Bmp4.h"
#include "toolcore/ToolError.h"

namespace kestrava::tools {
namespace {

// Entries 1 to 3 of the bitmap's own colour table, where it has them.
Palette4 pictureColours(const IndexedBitmap& bmp, const Palette4& linkerPalette) {
  Palette4 colours = linkerPalette;
  for (int i = 1; i < 4 && i < bmp.colourCount; ++i) colours[i] = bmp.colours[i];
  return colours;
}

std::array<std::uint8_t, 16> indexMap(const IndexedBitmap& bmp, const Palette4& palette) {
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

}  // namespace

std::vector<LinkerPicture> loadLinkerPictures(const LinkerFile& linker) {
  const QDir folder = QFileInfo(linker.path).absoluteDir();
  std::vector<LinkerPicture> pictures;
  pictures.reserve(linker.entries.size());
  for (const LinkerEntry& e : linker.entries) {
    const QString where = QString("%1 (%2)").arg(e.bitmap, fileLine(linker.path, e.line));
    const IndexedBitmap bmp = readBmp4(folder.filePath(e.bitmap), where);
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
    for (int y = 0; y < pic.height; ++y) {
      for (int x = 0; x < pic.width; ++x) pic.pixels[std::size_t(y) * pic.width + x] = map[bmp.at(x, y)];
    }
    pictures.push_back(std::move(out));
  }
  return pictures;
}

std::vector<QByteArray> packPictures(std::vector<LinkerPicture> pictures, const QString& source, int listed,
                                     int canvasWidth, int canvasHeight, const QString& tool) {
  std::stable_sort(pictures.begin(), pictures.end(), [](const LinkerPicture& a, const LinkerPicture& b) {
    return a.picture.startMs < b.picture.startMs;
  });
  XsubEncoder encoder(canvasWidth, canvasHeight);
  std::vector<QByteArray> packets;
  packets.reserve(pictures.size());
  for (LinkerPicture& p : pictures) {
    if (p.picture.endMs > kXsubLastMs) {
      warn(tool, p.where, QString("the picture ends at %1, after %2, the last time an XSUB subtitle can carry; it is left out")
                              .arg(formatSubtitleTime(p.picture.endMs), formatSubtitleTime(kXsubLastMs)));
      continue;
    }
    if (!fitToFrame(p.picture, canvasWidth, canvasHeight)) {
      warn(tool, p.where, QString("the picture lies outside the %1 x %2 canvas and is left out")
                              .arg(canvasWidth).arg(canvasHeight));
      continue;
    }
    packets.push_back(encoder.encode(p.picture, p.where));
  }
  if (listed > 0 && packets.empty()) {
    throw ToolError(source, listed == 1 ? QString("its one picture was left out, so it gives no subtitle")
                                        : QString("all of its %1 pictures were left out, so it gives no subtitle").arg(listed));
  }
  return packets;
}

}  // namespace kestrava::tools
