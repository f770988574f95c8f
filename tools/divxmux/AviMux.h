#pragma once

#include <QString>

#include "MuxCommand.h"

namespace kestrava::tools {

// Writes the AVI the muxer line asks for: the video stream first, then the audio and
// subtitle streams in the order of the line, every AVI stream copied as it is and every new
// subtitle packed as XSUB. Each subtitle chunk stands just before the video frame that is
// on screen at its show time, so players that show a subtitle when they meet its chunk show
// it on time. The file appears at the output name only when it is complete.
void muxAvi(const MuxCommand& command, const QString& tool);

}  // namespace kestrava::tools
