#pragma once

#include <QString>
#include <vector>

#include "toolcore/LinkerFile.h"
#include "toolcore/Xsub.h"

namespace kestrava::tools {

// A picture and the linker line it came from (for messages).
struct LinkerPicture {
  SubPicture picture;
  int line = 0;
};

// Reads the bitmap of every entry (names relative to the linker file's folder) and makes it a
// picture in the linker file's palette, cut to the entry's width and height where those are
// smaller than the bitmap. Pixel values 0 to 3 are kept; 4 to 15, which the renderer does
// not normally leave, take the nearest of entries 1 to 3 so that no drawn pixel turns
// transparent.
std::vector<LinkerPicture> loadLinkerPictures(const LinkerFile& linker);

// Fits every picture to the frame (a warning for one that lies wholly outside it, which is
// left out), sorts them by show time and packs them into XSUB packets.
std::vector<QByteArray> packPictures(std::vector<LinkerPicture> pictures, const QString& source,
                                     int frameWidth, int frameHeight, const QString& tool);

}  // namespace kestrava::tools
