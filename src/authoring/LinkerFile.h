#pragma once

#include <QByteArray>
#include <QString>

#include "common/ColorRoutines.h"

namespace kestrava {

// The two layouts of a tab's linker file: the one bmptoxsub.exe packs into an XSUB stream,
// and the one DivXMux.exe takes as a subtitle stream by itself.
enum class LinkerLayout { BmpToXSub, DivXMuxOnly };

// "linkerfile0.txt", "bmp00001.bmp", "bmp112345.bmp": names inside the temporary folder.
QString linkerFileName(int tab);
QString bitmapFileName(int tab, int line);

// The word after "FRAMERATE ": "PAL" whenever a forced video height is set, else the standard.
QString frameRateWord(std::int32_t forceVideoHeight, const QString& videoSystem);

// The header with its line ends; entry 0 is fixed text, 1 to 3 are the tab's fore, outline
// and shadow colours (red in the lowest byte).
QByteArray linkerHeader(LinkerLayout layout, OleColor fore, OleColor outline, OleColor shadow,
                        const QString& frameRate);

// One bitmap's line with its line end. Times are the row's as they stand, "," made ".";
// `height` is the height written (98 for a bitmap 100 high).
struct LinkerEntry {
  QString bitmap;
  QString show, hide;
  std::int32_t width = 0, height = 0, x = 0, y = 0;
};
QByteArray linkerLine(LinkerLayout layout, const LinkerEntry& entry);

}  // namespace kestrava
