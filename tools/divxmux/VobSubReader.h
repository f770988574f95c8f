#pragma once

#include <QString>
#include <vector>

#include "toolcore/LinkerPictures.h"

namespace kestrava::tools {

struct VobSub {
  std::vector<LinkerPicture> pictures;  // in the order of their show times
  int listed = 0;                       // subpictures the pair holds, those left out included
  int canvasWidth = 0, canvasHeight = 0;  // the ".idx" "size:", 0 when it gives none
};

// The ".sub" that belongs to an ".idx" (".SUB" for ".IDX").
QString subFileFor(const QString& idxPath);

// Reads a VobSub pair (the ".idx" file and the ".sub" beside it) with libavformat's vobsub
// demuxer and the DVD subtitle decoder. Each picture keeps its colours; whatever entry the
// DVD palette made transparent becomes entry 0, as XSUB wants it. A subtitle without a hide
// time lasts until the next one (five seconds for the last). A subpicture that cannot be read
// or decoded, or holds no picture, is left out with a warning.
VobSub readVobSub(const QString& idxPath, const QString& tool);

}  // namespace kestrava::tools
