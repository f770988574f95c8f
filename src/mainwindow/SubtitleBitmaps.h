#pragma once

#include "common/cDIB.h"

namespace kestrava {

// The four-bit subtitle bitmap that one line at a time is drawn into (with the subtitle
// palette), and the video frame grabbed for the preview. They live as long as the process:
// the main window makes SubDib at start-up, the renderer re-makes it for every new size, and
// the window releases both when it unloads.
extern cDIB SubDib;
extern cDIB FrameDib;

}  // namespace kestrava
