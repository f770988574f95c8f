#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "toolcore/LinkerFile.h"

namespace kestrava::tools {

// A four-bit palette BMP as the program saves its subtitle bitmaps: one colour index per
// pixel (0 to 15), rows from the top down, and its 16-entry colour table.
struct IndexedBitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height indexes, top row first
  std::array<Rgb, 16> colours{};
  int colourCount = 16;  // entries the file's colour table holds
  std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// The same bitmap with its pixels still as the file packs them, two to a byte, so that a
// reader that maps the colour indexes goes over the pixels once, a byte (two pixels) a step.
struct PackedBmp4 {
  int width = 0;
  int height = 0;
  std::array<Rgb, 16> colours{};
  int colourCount = 16;
  // For each file byte, its two pixels' new values: the first in the low byte; and whether
  // the map keeps indexes 0 to 3 as they are (a subtitle bitmap's pixels mostly are 0 to 3).
  struct PairTable {
    std::array<std::uint16_t, 256> pairs{};
    bool keepsLowFour = false;
  };
  static PairTable pairTable(const std::array<std::uint8_t, 16>& map);
  // The first `count` pixels (at most the width) of row `y` from the top, through the table.
  void unpackRow(int y, int count, const PairTable& table, std::uint8_t* out) const;

  QByteArray bytes;
  std::int64_t pixelsAt = 0, stride = 0;
  bool bottomUp = true;
};

// Reads an uncompressed 4-bit BMP as readBmp4 does, leaving its pixels packed.
PackedBmp4 readPackedBmp4(const QString& path, const QString& where);

// Reads an uncompressed 4-bit BMP (BITMAPINFOHEADER or a later header). `where` names the
// file for messages ("bmp00003.bmp (linkerfile0.txt:17)"). Anything else is a ToolError.
IndexedBitmap readBmp4(const QString& path, const QString& where);

}  // namespace kestrava::tools
