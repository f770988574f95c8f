#pragma once

#include <QString>
#include <cstdint>

namespace kestrava {

// The loaded video and the canvas it gives. `AviFile` is the absolute path of the AVI that was
// last opened and read; opening a file that cannot be read leaves it empty, so that no film
// opened before is muxed in its place. `VideoLines`/`VideoSystem` are 576 and "PAL" or 480
// and "NTSC"; 0 and "" until an AVI is opened or the video-standard list is used.
extern QString AviFile;
extern std::int32_t VideoLines;
extern QString VideoSystem;
// Set by batch conversion for its whole run: no message boxes from the safe-area check and
// the frame grab, and the road runs quietly.
extern bool BatchRunning;

void resetAuthoringState();

}  // namespace kestrava
