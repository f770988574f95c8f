#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kestrava::tools {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};
using Palette4 = std::array<Rgb, 4>;
// Squared distance of two colours, for picking the nearest palette entry.
int colourDistance(const Rgb& a, const Rgb& b);

// The video standard named by a bmptoxsub linker file; it fixes the canvas the places are on.
enum class VideoStandard { Pal, Ntsc };
inline constexpr int kFrameWidth = 720;
int frameHeight(VideoStandard standard);  // 576 or 480
// The program places the bitmaps of the DivXMux-only layout on a canvas 640 wide, 576 high
// when the video's rate rounds to 25 frames per second (halves to even) and 480 otherwise.
inline constexpr int kDivXMuxCanvasWidth = 640;
int divxMuxCanvasHeight(double framesPerSecond);

// One subtitle of a linker file: its bitmap, times and box on the frame.
struct LinkerEntry {
  int line = 0;     // line of the linker file, from 1
  QString bitmap;   // as written, relative to the linker file's folder
  std::int64_t startMs = 0;
  std::int64_t endMs = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

struct LinkerFile {
  QString path;  // as given on the command line
  Palette4 palette{};
  VideoStandard standard = VideoStandard::Pal;  // bmptoxsub layout only
  std::vector<LinkerEntry> entries;
  int listed = 0;  // entry lines, those left out included
};

enum class LinkerLayout { BmpToXSub, DivXMux };

// The layout bmptoxsub.exe reads: [HEADER], [PALETTE], [LIST] with
// "bmp00001.bmp 00:00:01.000 00:00:03.500 708 052 006 495" (name, show, hide, w, h, x, y).
// The program neither sorts nor checks the times, so an entry that ends before it starts is
// left out with a warning; the rest of the file must be as the program writes it.
LinkerFile readBmpToXSubLinker(const QString& path, const QString& tool);
// The layout DivXMux.exe reads as a subtitle source: "1 = (r, g, b)" lines, SUBPALETTE, and
// "00:00:01.000 00:00:03.500 bmp00001.bmp (006 495 713 546)" (show, hide, name, corners).
LinkerFile readDivXMuxLinker(const QString& path, const QString& tool);

// Notes the bitmaps a linker file names as inputs of the run (noteInput) before any work, so
// that an output naming one is refused before anything changes. Lenient: a file that cannot
// be read or parsed notes what it can and leaves the messages to the reader above.
void noteLinkerBitmaps(const QString& path, LinkerLayout layout);

// "HH:MM:SS.mmm" (a "," for the "." is accepted too); milliseconds, or nullopt.
// Hours run to 99: an XSUB packet cannot carry more.
std::optional<std::int64_t> parseSubtitleTime(QStringView text);
QString formatSubtitleTime(std::int64_t ms);

}  // namespace kestrava::tools
