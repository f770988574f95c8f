#pragma once

// Fixtures and FFmpeg-side readers for the tool tests. Everything that checks an output here
// goes through FFmpeg (ffprobe, ffmpeg, libavformat, libavcodec) or reads the bytes the
// formats fix; none of it uses the tools' own code.

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kestrava::test {

// Colours as 0xRRGGBB.
using Colours16 = std::array<std::uint32_t, 16>;
// The palette the program gives its subtitle bitmaps: background, fore, outline, shadow,
// then the dark greys 4 to 15.
Colours16 subtitlePalette(std::uint32_t back, std::uint32_t fore, std::uint32_t outline, std::uint32_t shadow);

// A four-bit BMP as the program saves it: the 14-byte file header, the 40-byte info header,
// 16 colour entries (blue, green, red, 0), rows bottom-up, each padded to four bytes; pixels
// at offset 118. `topDown` holds one index per pixel, top row first.
QByteArray makeBmp4(int width, int height, const std::vector<std::uint8_t>& topDown, const Colours16& colours);
// The same header with another bit count (and a matching colour table), for the bad cases.
QByteArray makeBmpWithBits(int width, int height, int bitCount);

// Pixels like a rendered line: blocks of fore (1) edged with outline (2), a shadow (3) step,
// background (0) around, and some variation from `seed` so no two pictures are alike.
std::vector<std::uint8_t> textLikePixels(int width, int height, int seed);

// One subtitle of a test: its bitmap, the linker entry's times and box.
struct TestSubtitle {
  QString bitmap;  // file name, e.g. bmp00001.bmp
  int bmpWidth = 0, bmpHeight = 0;
  std::vector<std::uint8_t> pixels;  // bmpWidth * bmpHeight, top row first
  QString show, hide;                // "00:00:01.000"
  int width = 0, height = 0, x = 0, y = 0;  // as written into the linker file
};
TestSubtitle makeSubtitle(int tab, int line, int bmpWidth, int bmpHeight, QString show, QString hide, int x, int y,
                          int seed);
std::int64_t toMs(const QString& time);
// "HH:MM:SS.mmm" of a time in milliseconds, as the linker files write it.
QString fromMs(std::int64_t ms);

// Writes every subtitle's bitmap into `folder` (with `colours` as their colour table).
void writeBitmaps(const QString& folder, const std::vector<TestSubtitle>& subs, const Colours16& colours);
// The two linker layouts, byte for byte as the program writes them (CR LF, "000" numbers).
// `colours` are palette entries 1 to 3 (fore, outline, shadow).
QByteArray bmpToXSubLinker(const QString& frameRate, const std::array<std::uint32_t, 3>& colours,
                           const std::vector<TestSubtitle>& subs);
QByteArray divxMuxLinker(const std::array<std::uint32_t, 3>& colours, const std::vector<TestSubtitle>& subs);

// A frame's worth of pixels: -1 where nothing is drawn, else the colour 0xRRGGBB.
struct Canvas {
  int width = 0, height = 0;
  std::vector<std::int32_t> px;
  int outside = 0;  // pixels that fell past the frame
  Canvas(int w, int h) : width(w), height(h), px(std::size_t(w) * h, -1) {}
  void put(int x, int y, std::int32_t c);
  friend bool operator==(const Canvas&, const Canvas&) = default;
};
// How two canvases differ, for failure messages ("" when equal).
QString canvasDifference(const Canvas& got, const Canvas& want);

// What the linker entry should show: the bitmap cut to the entry's size, index 0 clear,
// 1 to 3 in `palette` (entries 0 to 3), cut at the frame.
Canvas expectedCanvas(const TestSubtitle& s, const std::array<std::uint32_t, 4>& palette, int frameW, int frameH);

// An XSUB packet decoded by libavcodec, with absolute times from its header.
struct DecodedXsub {
  std::int64_t startMs = 0, endMs = 0;
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  std::array<std::uint32_t, 4> palette{};  // 0xAARRGGBB as the decoder gives them
};
std::optional<DecodedXsub> decodeXsub(const QByteArray& packet);
Canvas canvasOf(const DecodedXsub& sub, int frameW, int frameH);

// Our ".xsub" container as its documentation lays it out, read here on its own.
struct XsubFile {
  bool wellFormed = false;
  int version = 0, frameWidth = 0, frameHeight = 0;
  std::uint32_t count = 0;
  std::vector<QByteArray> packets;
};
XsubFile readXsubFile(const QString& path);

// Every packet of a file as libavformat reads it, in the order they stand in the file.
struct FilePacket {
  int stream = 0;
  std::int64_t pos = 0;
  std::int64_t dts = 0;
  QByteArray data;
};
struct ReadFile {
  std::vector<int> types;  // AVMediaType per stream
  std::vector<std::array<int, 2>> timeBases;
  std::vector<FilePacket> packets;
  int videoStream = -1;
};
ReadFile readWithLibav(const QString& path);

// ffprobe -show_streams as JSON; ffmpeg -f framemd5 of the video and audio streams copied.
QJsonArray probeStreams(const QString& path);
QStringList frameMd5(const QString& path, const QStringList& maps = {"0:v", "0:a?"});
// The fccHandler of every stream header ("strh") in the AVI header list, in stream order.
QList<QByteArray> streamHandlers(const QString& path);

// A hand-made XSUB packet: the 27-byte time header as given, then width, height, x, y and
// the corners, a field length, four colours and, with `rows`, one "fill the row" run per row.
QByteArray xsubPacket(const QByteArray& timeHeader, int width, int height, int x, int y, bool rows = true);
// Our ".xsub" container around `packets`.
QByteArray xsubContainer(int canvasWidth, int canvasHeight, const std::vector<QByteArray>& packets);

// What every stream header in an AVI says: rcFrame's right and bottom and the time base
// (dwScale, dwRate) from "strh", and biWidth, biHeight from a video or subtitle "strf" (0 for
// other streams).
struct StreamFrame {
  int frameRight = 0, frameBottom = 0, width = 0, height = 0;
  std::uint32_t scale = 0, rate = 0;
};
QList<StreamFrame> streamFrames(const QString& path);
// Sets dwScale and dwRate of stream header `stream` (from 0, in file order) in place.
void patchStreamRate(const QString& path, int stream, std::uint32_t scale, std::uint32_t rate);

// When a player built on FFmpeg (mpv, ffmpeg's overlay) shows each picture of subtitle stream
// `stream`, in microseconds, in the order of the file: the time stamp libavformat gives the
// picture's chunk plus the start time libavcodec's XSUB decoder gives the picture.
std::vector<std::int64_t> playerShowTimesUs(const QString& path, int stream);
// A RIFF AVI header with `streams` stream lists (tiny video headers) and an empty "movi".
QByteArray aviWithStreams(int streams);
// The AVI cut right after its header list and the start of its "movi" list.
QByteArray cutAfterHeaders(const QByteArray& avi);
// The AVI cut inside its index ("idx1"), in its third entry: libavformat's reader then gives
// the film's first frame and an end.
QByteArray cutInsideIndex(const QByteArray& avi);

// Paths of our tools in the build's bin folder, and of the test stand-in program.
QString toolPath(const QString& name);
QString argDumpPath();
// Copies the two tools into `folder`, as the program stages them in "tmp".
void stageTools(const QString& folder);
// Copies the two tools and the batch runner into `folder`, as they ship beside the program.
void installProgramTools(const QString& folder);

// Compares subtitle stream `stream` (libavformat's index) of a muxed file with a linker file in
// the bmptoxsub layout and its bitmaps beside it: one packet per entry, in order, at the
// entry's times, decoding to the entry's bitmap in its own colours at its place on the frame. Returns what
// differs ("" when all agree).
QString compareWithLinkerFile(const QString& muxed, int stream, const QString& linkerFile, int frameW, int frameH);

// A FIFO at `path`; a file of `size` bytes that takes no room on disk.
void makeFifo(const QString& path);
void makeSparseFile(const QString& path, qint64 size);

// Writes `bytes` to `path`, making its folder.
void writeFile(const QString& path, const QByteArray& bytes);

// Files in `folder` whose names start with "." and end in ".part" (a tool's temporary output).
QStringList leftoverTemporaries(const QString& folder);

}  // namespace kestrava::test
