#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

#include "toolcore/LinkerFile.h"

namespace kestrava::tools {

// One subtitle picture on its canvas (the frame the program placed the bitmaps on, which
// players scale onto the video): four colours, entry 0 transparent.
struct SubPicture {
  std::int64_t startMs = 0;
  std::int64_t endMs = 0;
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // width * height values 0 to 3, top row first
  Palette4 palette{};
};

// XSUB wants an even place and size, and players drop pictures that leave the canvas. Pads
// with transparent pixels (a column or row before an odd x or y, after an odd width or
// height; the picture itself is never cut), then cuts what lies past the canvas's right and
// bottom edges. False when nothing of the picture lies on the canvas.
bool fitToFrame(SubPicture& pic, int frameWidth, int frameHeight);

// PALMODE1: PAL to NTSC conversion keeps the middle 480 of the 576 lines, so a picture on a
// PAL frame is moved up or down, unchanged, into lines 48 to 527 (as far as it fits).
void moveIntoNtscBand(SubPicture& pic);
inline constexpr int kNtscBandTop = 48;
inline constexpr int kNtscBandBottom = 528;  // first line below the band

// The text header every XSUB packet starts with: "[HH:MM:SS.mmm-HH:MM:SS.mmm]".
inline constexpr int kXsubTimeHeaderSize = 27;
// Times, sizes, places, field length and the four palette entries.
inline constexpr int kXsubHeaderSize = 27 + 7 * 2 + 4 * 3;
struct XsubTimes {
  std::int64_t startMs = 0;
  std::int64_t endMs = 0;
};
// The show and hide time a packet carries; nullopt when its header is not one.
std::optional<XsubTimes> readXsubTimes(const QByteArray& packet);
// The last moment the two-digit hours of the header can name.
inline constexpr std::int64_t kXsubLastMs = 99LL * 3600000 + 59 * 60000 + 59999;

// What is wrong with a packet, read as a player's XSUB reader reads it: the header and its
// times, hide not before show, a picture size and place on a `canvasWidth` x `canvasHeight`
// canvas (not checked when 0), and every row of the picture present in the run-length data.
// Empty when the packet is sound.
QString xsubPacketFault(const QByteArray& packet, int canvasWidth, int canvasHeight);

// Packs a picture into one XSUB (DXSB) packet, byte for byte as libavcodec's XSUB encoder
// does: the time header, sizes, places and palette, then the even rows and the odd rows, each
// row's runs of one colour as codes of 4 to 16 bits ending on a byte. The packer is our own so
// that bmptoxsub.exe needs no FFmpeg (loading libavcodec and the hundred libraries it pulls in
// took longer than packing a tab), and it finds a run sixteen pixels at a time. Safe to call
// from several threads. `pic` must be fitted (even place and size); `where` names the input
// for messages.
QByteArray packXsubPicture(const SubPicture& pic, const QString& where);
}  // namespace kestrava::tools
