#pragma once

#include <QString>
#include <vector>

#include "toolcore/Xsub.h"

namespace kestrava::tools {

// Reads a VobSub pair (the ".idx" file and the ".sub" beside it) with libavformat's vobsub
// demuxer and the DVD subtitle decoder. Each picture keeps its colours; whatever entry the
// DVD palette made transparent becomes entry 0, as XSUB wants it. A subtitle without a hide
// time lasts until the next one (five seconds for the last).
std::vector<SubPicture> readVobSub(const QString& idxPath, const QString& tool);

}  // namespace kestrava::tools
