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

// Reads an uncompressed 4-bit BMP (BITMAPINFOHEADER or a later header). `where` names the
// file for messages ("bmp00003.bmp (linkerfile0.txt:17)"). Anything else is a ToolError.
IndexedBitmap readBmp4(const QString& path, const QString& where);

}  // namespace kestrava::tools
