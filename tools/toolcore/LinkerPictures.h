#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "toolcore/LinkerFile.h"
#include "toolcore/Xsub.h"

namespace kestrava::tools {

// A picture and where it came from, for messages ("linkerfile0.txt:17",
// "movie.idx (subpicture 3)").
struct LinkerPicture {
  SubPicture picture;
  QString where;
};

// Reads the bitmap of every entry (files of the linker file's folder) and makes it a picture,
// cut to the entry's width and height where those are smaller than the bitmap. Each picture
// takes its colours 1 to 3 from its own bitmap's colour table: the renderer draws a line's own
// font colour there, which the linker file's palette does not know. Pixel values 0 to 3 are
// kept; 4 to 15, which the renderer does not normally leave, take the nearest of entries 1 to
// 3 so that no drawn pixel turns transparent.
std::vector<LinkerPicture> loadLinkerPictures(const LinkerFile& linker);

// Fits every picture to the canvas and packs it into an XSUB packet, in the order of the show
// times. A picture that lies wholly outside the canvas, or ends after the last time an XSUB
// header can carry, is left out with a warning. `listed` is how many pictures the source
// holds, those left out before included: when there were some and none is left, the source
// gives no subtitle at all and that is an error about `source`.
std::vector<QByteArray> packPictures(std::vector<LinkerPicture> pictures, const QString& source, int listed,
                                     int canvasWidth, int canvasHeight, const QString& tool);

// loadLinkerPictures and packPictures in one, for a linker file's entries: each bitmap is read
// and packed on its own, so a run holds the packets and not every picture at once. `adjust`
// (when given) moves a picture before it is fitted. Its packets, warnings and failures are
// those of the two steps run one after the other.
std::vector<QByteArray> packLinkerPictures(const LinkerFile& linker, int canvasWidth, int canvasHeight,
                                           const QString& tool, const std::function<void(SubPicture&)>& adjust = {});

}  // namespace kestrava::tools
