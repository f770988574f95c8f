#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "authoring/LinkerFile.h"
#include "common/ColorRoutines.h"
#include "platform/gdi/FontDescription.h"

namespace kestrava {

// One row of a tab's line list as the pass reads it.
struct PassRow {
  QString show, hide;  // "00:00:01,000"
  QString text;        // lines joined by CR LF, tags as typed
  QString tag;         // the line override tag
};

// A subtitle tab's style and rows, copied out of the tab record before the pass.
struct PassTab {
  int index = 0;
  QString file;
  FontDescription font;
  OleColor fore = 0xFFFFFF, outline = 0, shadow = 0x464646;
  bool fitFont = true;
  std::int32_t outlineWidth = 1;
  std::int32_t shadowBevel = 0;
  std::int32_t vertPos = 40;
  std::int32_t horPos = 0;  // already limited to the horizontal slider's range
  std::int32_t inAlign = 1;
  bool rightToLeft = false;
  QString language = QStringLiteral("en ENGLISH");  // for the batch file
  std::int32_t subType = 2;
  std::vector<PassRow> rows;
};

struct PassSettings {
  LinkerLayout layout = LinkerLayout::BmpToXSub;
  std::int32_t bitmapWidth = 720;
  std::int32_t videoLines = 576;
  QString videoSystem = QStringLiteral("PAL");
  std::int32_t forceVideoHeight = 0;
  OleColor background = 16711680;  // palette entry 0
  // Threads that draw a tab's rows: 0 as many as help a tab of its size, 1 the calling
  // thread alone. The files come out the same either way.
  int drawingThreads = 0;
};

struct PassResult {
  bool ok = true;
  QString error;  // names the file that could not be written, and why
  int bitmaps = 0;
};

// Renders every row of every tab that holds a file other than an ".idx" file into
// "bmp<tab><line>.bmp" in `folder`, places it on the canvas, and writes the tab's linker file
// line by line. `progress` gets each row's number (from 1 in each tab) as its turn comes, in order.
// A bitmap or linker file that cannot be written stops the pass: no older file of the same
// name may be muxed in its place. A pass that stops removes every bitmap and linker file it
// wrote, and nothing else.
PassResult runBitmapPass(const std::vector<PassTab>& tabs, const PassSettings& settings, const QString& folder,
                         const std::function<void(int row)>& progress = {});

}  // namespace kestrava
