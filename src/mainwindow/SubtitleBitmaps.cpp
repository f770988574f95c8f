/*
 * Defines the two bitmaps shared by subtitle drawing and preview.
 */
#include "mainwindow/SubtitleBitmaps.h"

namespace kestrava {

cDIB SubDib;
cDIB FrameDib;

}  // namespace kestrava
