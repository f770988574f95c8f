/*
 * Builds input files for the tool tests and reads the tools' results back through FFmpeg's
 * libraries and programs or by fixed byte offsets. On the input side, one subtitle description
 * becomes a bitmap, a line in a linker file and an expected canvas. On the output side, packets
 * are pulled from a file, decoded and drawn onto a canvas of the same kind, so that both sides
 * meet in one comparison. The AVI helpers build, patch or truncate files and read single header
 * fields back. No state is shared between calls, but the readers need their files to be on disk
 * first.
 */
#include "ToolFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace kestrava::test {
namespace {

// Writes little-endian whatever the host's byte order. The explicit length in append keeps zero
// bytes, which a C string append would stop at.
void put16(QByteArray& b, std::uint16_t v) {
  char c[2];
  qToLittleEndian(v, c);
  b.append(c, 2);
}
void put32(QByteArray& b, std::uint32_t v) {
  char c[4];
  qToLittleEndian(v, c);
  b.append(c, 4);
}

// Returns only the 54 header bytes; the caller must append 4 * colours table bytes and imageSize
// pixel bytes for the sizes written here to hold. With 16 colours the pixel offset is 54 + 64 =
// 118.
QByteArray bmpHeaders(int width, int height, int bitCount, int colours, std::uint32_t imageSize) {
  QByteArray b;
  const std::uint32_t off = 54 + 4 * colours;
  b.append("BM", 2);
  put32(b, off + imageSize);
  put16(b, 0);
  put16(b, 0);
  put32(b, off);
  put32(b, 40);
  put32(b, std::uint32_t(width));
  // A positive height declares the rows bottom-up, so makeBmp4 has to append the last row first.
  put32(b, std::uint32_t(height));
  put16(b, 1);
  put16(b, std::uint16_t(bitCount));
  put32(b, 0);
  put32(b, imageSize);
  // These are the two resolutions and the two colour counts; a zero count of used colours means
  // the full table for the bit depth.
  for (int i = 0; i < 4; ++i) put32(b, 0);
  return b;
}

// Pads to at least three digits but never cuts: 5 gives "005" and 1280 stays "1280".
QString n3(int v) { return QString("%1").arg(v, 3, 10, QChar('0')); }

QString rgbText(std::uint32_t c) {
  return QString("%1, %2, %3").arg((c >> 16) & 0xFF).arg((c >> 8) & 0xFF).arg(c & 0xFF);
}

}  // namespace

Colours16 subtitlePalette(std::uint32_t back, std::uint32_t fore, std::uint32_t outline, std::uint32_t shadow) {
  Colours16 c{};
  c[0] = back;
  c[1] = fore;
  c[2] = outline;
  c[3] = shadow;
  // Repeats the index in all three channels, so entry 4 is 0x040404 and entry 15 is 0x0F0F0F.
  for (std::uint32_t i = 4; i < 16; ++i) c[i] = i << 16 | i << 8 | i;
  return c;
}

// The vector must hold at least width * height indexes; its size is not checked.
QByteArray makeBmp4(int width, int height, const std::vector<std::uint8_t>& topDown, const Colours16& colours) {
  // Rounds the row up to whole 32-bit words: a width of 10 needs 40 bits, (40 + 31) / 32 = 2
  // words, so 8 bytes.
  const int stride = ((width * 4 + 31) / 32) * 4;
  QByteArray b = bmpHeaders(width, height, 4, 16, std::uint32_t(stride * height));
  EXPECT_EQ(b.size(), 54);
  for (std::uint32_t c : colours) {
    b.append(char(c & 0xFF));
    b.append(char((c >> 8) & 0xFF));
    b.append(char((c >> 16) & 0xFF));
    b.append('\0');
  }
  for (int y = height - 1; y >= 0; --y) {
    QByteArray row(stride, '\0');
    for (int x = 0; x < width; ++x) {
      const std::uint8_t v = topDown[std::size_t(y) * width + x] & 0x0F;
      // The even pixel takes the high half of the byte: indexes 1 and 2 side by side become 0x12.
      // The mask to four bits above keeps a larger value from spilling into its neighbour.
      row[x / 2] = char(std::uint8_t(row[x / 2]) | (x % 2 == 0 ? v << 4 : v));
    }
    b.append(row);
  }
  return b;
}

QByteArray makeBmpWithBits(int width, int height, int bitCount) {
  // Only depths up to 8 bits carry a colour table: 4 gives 16 entries, 24 gives none.
  const int colours = bitCount <= 8 ? 1 << bitCount : 0;
  const int stride = ((width * bitCount + 31) / 32) * 4;
  QByteArray b = bmpHeaders(width, height, bitCount, colours, std::uint32_t(stride * height));
  b.append(QByteArray(4 * colours + stride * height, '\0'));
  return b;
}

// Needs a height of at least 1, because at least one row is drawn whatever the height. For height
// 20 the filled rows run from 3 to 15, which leaves room below for the shadow.
std::vector<std::uint8_t> textLikePixels(int width, int height, int seed) {
  std::vector<std::uint8_t> px(std::size_t(width) * height, 0);
  auto at = [&](int x, int y) -> std::uint8_t& { return px[std::size_t(y) * width + x]; };
  const int top = std::min(3, height / 4), bottom = std::max(top + 1, height - 4);
  for (int x = 2; x + 2 < width; ++x) {
    // Blocks are seven columns wide and every fourth is left empty. With seed 0, columns 21 to 27
    // are the first gap; another seed shifts the pattern sideways.
    const bool gap = ((x + seed) / 7) % 4 == 3;
    for (int y = top; y < bottom; ++y) {
      if (gap) continue;
      const bool edge = y == top || y == bottom - 1 || ((x + seed) % 7) == 0;
      at(x, y) = edge ? 2 : 1;
      // The shadow goes into the row just below the filled ones, which the loop does not draw
      // otherwise, so no later column overwrites it.
      if (y + 1 < height && x + 1 < width && y == bottom - 1) at(x + 1, y + 1) = 3;
    }
  }
  // Marks one pixel near the lower right corner last, over whatever the loop left there; seeds 0,
  // 1 and 2 give it index 1, 2 and 3.
  if (width > 4 && height > 4) at(width - 3, height - 2) = std::uint8_t(1 + seed % 3);
  return px;
}

// The linker box starts at the bitmap's own size. A test of cropping can change width or height
// afterwards without touching the pixels, because bmpWidth and bmpHeight are kept apart.
TestSubtitle makeSubtitle(int tab, int line, int bmpWidth, int bmpHeight, QString show, QString hide, int x, int y,
                          int seed) {
  TestSubtitle s;
  s.bitmap = QString("bmp%1%2.bmp").arg(tab).arg(line, 4, 10, QChar('0'));
  s.bmpWidth = bmpWidth;
  s.bmpHeight = bmpHeight;
  s.pixels = textLikePixels(bmpWidth, bmpHeight, seed);
  s.show = std::move(show);
  s.hide = std::move(hide);
  s.width = bmpWidth;
  s.height = bmpHeight;
  s.x = x;
  s.y = y;
  return s;
}

// Takes a comma or a point before the milliseconds: "00:01:02,500" gives 62500. All four fields
// must be present, and the last is read as a plain number, so it needs its three digits (".5"
// would count as 5 ms).
std::int64_t toMs(const QString& t) {
  const QStringList hms = QString(t).replace(',', '.').split(QRegularExpression("[:.]"));
  return ((hms[0].toLongLong() * 60 + hms[1].toLongLong()) * 60 + hms[2].toLongLong()) * 1000 + hms[3].toLongLong();
}

// Expects a time that is not negative. 3723004 gives "01:02:03.004"; hours are not wrapped at 24.
QString fromMs(std::int64_t ms) {
  return QString("%1:%2:%3.%4")
      .arg(ms / 3600000, 2, 10, QChar('0'))
      .arg(ms / 60000 % 60, 2, 10, QChar('0'))
      .arg(ms / 1000 % 60, 2, 10, QChar('0'))
      .arg(ms % 1000, 3, 10, QChar('0'));
}

void writeBitmaps(const QString& folder, const std::vector<TestSubtitle>& subs, const Colours16& colours) {
  for (const TestSubtitle& s : subs) {
    writeFile(QDir(folder).filePath(s.bitmap), makeBmp4(s.bmpWidth, s.bmpHeight, s.pixels, colours));
  }
}

// The field order in the list lines is what compareWithLinkerFile parses, so the two must change
// together. Bitmap names must hold no spaces, since that parser splits on them.
QByteArray bmpToXSubLinker(const QString& frameRate, const std::array<std::uint32_t, 3>& colours,
                           const std::vector<TestSubtitle>& subs) {
  QStringList lines{"[HEADER]",
                    "TITLE",
                    "FRAMERATE " + frameRate,
                    "DROPFRAME NO",
                    "CONTRAST    (0 15 15 15)",
                    "COLOR       (0 2 1 3)",
                    "",
                    "[PALETTE]",
                    "0 (0, 0, 255)",
                    "1 (" + rgbText(colours[0]) + ")",
                    "2 (" + rgbText(colours[1]) + ")",
                    "3 (" + rgbText(colours[2]) + ")",
                    "",
                    "[LIST]"};
  for (const TestSubtitle& s : subs) {
    // Passing all strings to one arg call fills the places in a single pass, so a percent sign
    // inside a value is not taken for a place marker.
    lines << QString("%1 %2 %3 %4 %5 %6 %7").arg(s.bitmap, s.show, s.hide, n3(s.width), n3(s.height), n3(s.x), n3(s.y));
  }
  return (lines.join("\r\n") + "\r\n").toLatin1();
}

QByteArray divxMuxLinker(const std::array<std::uint32_t, 3>& colours, const std::vector<TestSubtitle>& subs) {
  QStringList lines{"0 = (0, 0, 0)", "1 = (" + rgbText(colours[0]) + ")", "2 = (" + rgbText(colours[1]) + ")",
                    "3 = (" + rgbText(colours[2]) + ")", "", "SUBPALETTE (0 1 2 3)"};
  for (const TestSubtitle& s : subs) {
    // Here the times come first and the box is given as two inclusive corners: x 10 with width 100
    // ends at 109.
    lines << QString("%1 %2 %3 (%4 %5 %6 %7)")
                 .arg(s.show, s.hide, s.bitmap, n3(s.x), n3(s.y), n3(s.x + s.width - 1), n3(s.y + s.height - 1));
  }
  return (lines.join("\r\n") + "\r\n").toLatin1();
}

// A pixel off the canvas is counted instead of dropped silently. The count is part of the canvas's
// equality, so a picture that spills over the frame differs from one that does not.
void Canvas::put(int x, int y, std::int32_t c) {
  if (x < 0 || y < 0 || x >= width || y >= height) {
    ++outside;
    return;
  }
  px[std::size_t(y) * width + x] = c;
}

QString canvasDifference(const Canvas& got, const Canvas& want) {
  if (got == want) return {};
  // Must come before the loop, which indexes both pixel arrays with the size of the first.
  if (got.width != want.width || got.height != want.height) return "canvas sizes differ";
  int diffs = 0;
  QString first;
  for (int y = 0; y < got.height; ++y) {
    for (int x = 0; x < got.width; ++x) {
      const auto a = got.px[std::size_t(y) * got.width + x], b = want.px[std::size_t(y) * got.width + x];
      if (a == b) continue;
      if (diffs++ == 0) first = QString("first at (%1, %2): got %3, want %4").arg(x).arg(y).arg(a, 0, 16).arg(b, 0, 16);
    }
  }
  // The pixel count can be 0 here when only the outside counts differ, which is why both are in
  // the message.
  return QString("%1 pixels differ, %2 outside (want %3); %4").arg(diffs).arg(got.outside).arg(want.outside).arg(first);
}

// Expects palette indexes of 0 to 3 in the subtitle's pixels, as the palette has four entries.
Canvas expectedCanvas(const TestSubtitle& s, const std::array<std::uint32_t, 4>& palette, int frameW, int frameH) {
  Canvas c(frameW, frameH);
  // A box smaller than the bitmap keeps its top left part; a larger one adds nothing, as there are
  // no pixels to draw.
  const int w = std::min(s.width, s.bmpWidth), h = std::min(s.height, s.bmpHeight);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint8_t v = s.pixels[std::size_t(y) * s.bmpWidth + x];
      if (v == 0) continue;
      // Skipping before put leaves the outside count at 0, so a decoded picture matches only if it
      // was already cut at the right and bottom edges.
      if (s.x + x >= frameW || s.y + y >= frameH) continue;  // cut at the frame
      c.put(s.x + x, s.y + y, std::int32_t(palette[v] & 0xFFFFFF));
    }
  }
  return c;
}

// Gives nothing when the decoder does not open, reports an error, yields no picture or yields
// other than exactly one rectangle.
std::optional<DecodedXsub> decodeXsub(const QByteArray& packet) {
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_XSUB);
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  std::optional<DecodedXsub> result;
  if (avcodec_open2(ctx, codec, nullptr) == 0) {
    AVPacket* pkt = av_packet_alloc();
    // Allocates the padding behind the data that libavcodec's decoders may read into; handing over
    // the QByteArray's own buffer would not promise it.
    av_new_packet(pkt, int(packet.size()));
    std::memcpy(pkt->data, packet.constData(), packet.size());
    pkt->pts = AV_NOPTS_VALUE;  // times then come from the packet's own header, absolute
    AVSubtitle sub{};
    int got = 0;
    if (avcodec_decode_subtitle2(ctx, &sub, &got, pkt) >= 0 && got && sub.num_rects == 1) {
      const AVSubtitleRect* r = sub.rects[0];
      DecodedXsub d;
      d.startMs = sub.start_display_time;
      d.endMs = sub.end_display_time;
      d.x = r->x;
      d.y = r->y;
      d.width = r->w;
      d.height = r->h;
      // Copies row by row because a decoder's line size may be larger than the picture's width;
      // the result is packed with no padding.
      for (int y = 0; y < r->h; ++y) {
        d.pixels.insert(d.pixels.end(), r->data[0] + y * r->linesize[0], r->data[0] + y * r->linesize[0] + r->w);
      }
      for (int i = 0; i < 4; ++i) d.palette[i] = reinterpret_cast<const std::uint32_t*>(r->data[1])[i];
      result = d;
      // Frees the rectangles only after pixels and palette have been copied out of them.
      avsubtitle_free(&sub);
    }
    av_packet_free(&pkt);
  }
  avcodec_free_context(&ctx);
  return result;
}

// Draws without cutting at the frame, so pixels past it raise the canvas's outside count and show
// up in a comparison.
Canvas canvasOf(const DecodedXsub& sub, int frameW, int frameH) {
  Canvas c(frameW, frameH);
  for (int y = 0; y < sub.height; ++y) {
    for (int x = 0; x < sub.width; ++x) {
      // The mask keeps the index within the four palette entries.
      const std::uint32_t argb = sub.palette[sub.pixels[std::size_t(y) * sub.width + x] & 3];
      if ((argb >> 24) == 0) continue;  // transparent
      c.put(sub.x + x, sub.y + y, std::int32_t(argb & 0xFFFFFF));
    }
  }
  return c;
}

// The early returns hand back what was read so far with wellFormed still false, so a test has to
// check that flag before it relies on the packets.
XsubFile readXsubFile(const QString& path) {
  XsubFile x;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return x;
  const QByteArray b = f.readAll();
  if (b.size() < 16 || b.left(4) != "KXSB") return x;
  const char* d = b.constData();
  x.version = qFromLittleEndian<std::uint16_t>(d + 4);
  x.frameWidth = qFromLittleEndian<std::uint16_t>(d + 6);
  x.frameHeight = qFromLittleEndian<std::uint16_t>(d + 8);
  if (qFromLittleEndian<std::uint16_t>(d + 10) != 0) return x;
  x.count = qFromLittleEndian<std::uint32_t>(d + 12);
  qsizetype at = 16;
  while (at + 4 <= b.size()) {
    const std::uint32_t n = qFromLittleEndian<std::uint32_t>(d + at);
    at += 4;
    // A length that runs past the end of the file stops the reading; the packets before it are
    // kept.
    if (at + qsizetype(n) > b.size()) return x;
    x.packets.push_back(b.mid(at, n));
    at += n;
  }
  // One to three stray bytes at the end stop the loop without being consumed, so they fail the
  // first test; a wrong packet count in the header fails the second.
  x.wellFormed = at == b.size() && x.packets.size() == x.count;
  return x;
}

// A file that cannot be opened adds a test failure and gives an empty result, with videoStream at
// -1.
ReadFile readWithLibav(const QString& path) {
  ReadFile r;
  AVFormatContext* fmt = nullptr;
  // The "file:" prefix keeps libavformat from taking a colon in the path for a protocol name.
  if (avformat_open_input(&fmt, ("file:" + QFileInfo(path).absoluteFilePath()).toUtf8().constData(), nullptr,
                          nullptr) < 0) {
    ADD_FAILURE() << "libavformat cannot open " << path.toStdString();
    return r;
  }
  avformat_find_stream_info(fmt, nullptr);
  for (unsigned i = 0; i < fmt->nb_streams; ++i) {
    r.types.push_back(fmt->streams[i]->codecpar->codec_type);
    r.timeBases.push_back({fmt->streams[i]->time_base.num, fmt->streams[i]->time_base.den});
    if (r.videoStream < 0 && fmt->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) r.videoStream = int(i);
  }
  AVPacket* pkt = av_packet_alloc();
  while (av_read_frame(fmt, pkt) >= 0) {
    // The QByteArray constructor copies the bytes, which is needed because the packet is released
    // right after.
    r.packets.push_back({pkt->stream_index, pkt->pos, pkt->dts,
                         QByteArray(reinterpret_cast<const char*>(pkt->data), pkt->size)});
    av_packet_unref(pkt);
  }
  av_packet_free(&pkt);
  avformat_close_input(&fmt);
  // libavformat may hand packets over in another order than they stand in the file. The stable
  // sort keeps the reading order among packets with equal positions.
  std::stable_sort(r.packets.begin(), r.packets.end(),
                   [](const FilePacket& a, const FilePacket& b) { return a.pos < b.pos; });
  return r;
}

QJsonArray probeStreams(const QString& path) {
  const ProcessResult p = runProgram("ffprobe", {"-v", "error", "-show_streams", "-of", "json", path});
  EXPECT_EQ(p.exitCode, 0) << p.err.toStdString();
  return QJsonDocument::fromJson(p.out).object().value("streams").toArray();
}

// Copies the streams, so the sums cover the stored packets and not decoded pictures: equal lists
// mean the data passed through unchanged. The "?" in the default audio map lets a file without
// sound through.
QStringList frameMd5(const QString& path, const QStringList& maps) {
  QStringList args{"-v", "error", "-i", path};
  for (const QString& m : maps) args << "-map" << m;
  args << "-c" << "copy" << "-f" << "framemd5" << "-";
  const ProcessResult p = runProgram("ffmpeg", args);
  EXPECT_EQ(p.exitCode, 0) << p.err.toStdString();
  QStringList lines;
  for (const QString& line : QString::fromUtf8(p.out).split('\n')) {
    // Drops the "#" header lines, leaving one line per packet to compare.
    if (!line.isEmpty() && !line.startsWith('#')) lines << line;
  }
  return lines;
}

QList<QByteArray> streamHandlers(const QString& path) {
  QFile f(path);
  QList<QByteArray> handlers;
  if (!f.open(QIODevice::ReadOnly)) return handlers;
  const QByteArray head = f.read(24);
  if (head.size() < 24 || head.mid(12, 4) != "LIST" || head.mid(20, 4) != "hdrl") return handlers;
  // The list's size counts its four-byte type, which is already read with the first 24 bytes.
  const QByteArray list = f.read(qFromLittleEndian<std::uint32_t>(head.constData() + 16) - 4);
  for (qsizetype at = list.indexOf("strh"); at >= 0; at = list.indexOf("strh", at + 4)) {
    // The tag, the chunk size and the stream type take four bytes each, so the handler starts 12
    // bytes in.
    handlers << list.mid(at + 12, 4);
  }
  return handlers;
}

QByteArray xsubPacket(const QByteArray& timeHeader, int width, int height, int x, int y, bool rows) {
  QByteArray p = timeHeader;
  for (int v : {width, height, x, y, x + width - 1, y + height - 1}) put16(p, std::uint16_t(v));
  // Each row takes two bytes of run data and the length field holds half of the total: a height of
  // 16 gives 32 bytes and the value 16. Without rows the field is 0 and the packet ends after the
  // colours.
  const int rowBytes = rows ? height * 2 : 0;
  put16(p, std::uint16_t(rowBytes / 2));
  p.append(QByteArray::fromHex("000000" "ffffff" "000000" "464646"));
  if (rows) p.append(QByteArray(rowBytes, '\0'));  // a run of 0 fills its row with colour 0
  return p;
}

// Writes the same layout that readXsubFile takes apart: a 16-byte header, then each packet behind
// its 32-bit length.
QByteArray xsubContainer(int canvasWidth, int canvasHeight, const std::vector<QByteArray>& packets) {
  QByteArray b("KXSB");
  put16(b, 1);
  put16(b, std::uint16_t(canvasWidth));
  put16(b, std::uint16_t(canvasHeight));
  put16(b, 0);
  put32(b, std::uint32_t(packets.size()));
  for (const QByteArray& p : packets) {
    put32(b, std::uint32_t(p.size()));
    b.append(p);
  }
  return b;
}

namespace {

// Offsets of each "strl" list's strh and strf data in a whole AVI file (-1 when missing).
std::vector<std::array<qsizetype, 2>> streamChunks(const QByteArray& b) {
  std::vector<std::array<qsizetype, 2>> out;
  if (b.size() < 24 || b.mid(12, 4) != "LIST" || b.mid(20, 4) != "hdrl") return out;
  // The size field counts from the list type at offset 20. The smaller of the two ends keeps the
  // walk inside a file that was cut short.
  const qsizetype end = std::min<qsizetype>(b.size(), 20 + qFromLittleEndian<std::uint32_t>(b.constData() + 16));
  for (qsizetype at = 24; at + 12 <= end;) {
    const std::uint32_t size = qFromLittleEndian<std::uint32_t>(b.constData() + at + 4);
    if (b.mid(at, 4) == "LIST" && b.mid(at + 8, 4) == "strl") {
      std::array<qsizetype, 2> found{-1, -1};
      // Starts after the list's tag, size and type (12 bytes) and stops at whichever ends first,
      // this list or the header list.
      for (qsizetype in = at + 12; in + 8 <= at + 8 + qsizetype(size) && in + 8 <= end;) {
        const std::uint32_t sub = qFromLittleEndian<std::uint32_t>(b.constData() + in + 4);
        if (b.mid(in, 4) == "strh") found[0] = in + 8;
        if (b.mid(in, 4) == "strf") found[1] = in + 8;
        in += 8 + sub + (sub & 1);
      }
      // Added even when a chunk is missing, so that the position in the result stays the stream's
      // number.
      out.push_back(found);
    }
    // Chunks are padded to even length but the size leaves the pad byte out: a size of 5 takes 8 +
    // 5 + 1 = 14 bytes.
    at += 8 + size + (size & 1);
  }
  return out;
}

}  // namespace

// Gives one entry per stream list in any case; fields whose chunk is missing or too short stay 0.
QList<StreamFrame> streamFrames(const QString& path) {
  const QByteArray b = readBytes(path);
  QList<StreamFrame> frames;
  for (const auto& [strh, strf] : streamChunks(b)) {
    StreamFrame f;
    if (strh >= 0 && strh + 56 <= b.size()) {
      f.scale = qFromLittleEndian<std::uint32_t>(b.constData() + strh + 20);
      f.rate = qFromLittleEndian<std::uint32_t>(b.constData() + strh + 24);
      f.frameRight = qFromLittleEndian<std::int16_t>(b.constData() + strh + 52);
      f.frameBottom = qFromLittleEndian<std::int16_t>(b.constData() + strh + 54);
      const QByteArray type = b.mid(strh, 4);
      // An audio stream's "strf" has another layout, where these offsets do not hold a width and
      // height.
      if ((type == "vids" || type == "txts") && strf >= 0 && strf + 12 <= b.size()) {
        f.width = qFromLittleEndian<std::int32_t>(b.constData() + strf + 4);
        f.height = qFromLittleEndian<std::int32_t>(b.constData() + strf + 8);
      }
    }
    frames << f;
  }
  return frames;
}

// Overwrites eight bytes and writes the whole file back at the same length, so the offsets stored
// elsewhere in it still hold.
void patchStreamRate(const QString& path, int stream, std::uint32_t scale, std::uint32_t rate) {
  QByteArray b = readBytes(path);
  const auto chunks = streamChunks(b);
  if (stream < 0 || stream >= int(chunks.size()) || chunks[std::size_t(stream)][0] < 0) {
    ADD_FAILURE() << "no stream header " << stream << " in " << path.toStdString();
    return;
  }
  const qsizetype strh = chunks[std::size_t(stream)][0];
  qToLittleEndian(scale, b.data() + strh + 20);
  qToLittleEndian(rate, b.data() + strh + 24);
  writeFile(path, b);
}

// Unlike decodeXsub, this leaves the packet's time stamp in place, so the decoder works as it
// would during playback.
std::vector<std::int64_t> playerShowTimesUs(const QString& path, int stream) {
  std::vector<std::int64_t> times;
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, ("file:" + QFileInfo(path).absoluteFilePath()).toUtf8().constData(), nullptr,
                          nullptr) < 0) {
    ADD_FAILURE() << "libavformat cannot open " << path.toStdString();
    return times;
  }
  avformat_find_stream_info(fmt, nullptr);
  if (stream < 0 || stream >= int(fmt->nb_streams) || fmt->streams[stream]->codecpar->codec_id != AV_CODEC_ID_XSUB) {
    ADD_FAILURE() << "stream " << stream << " of " << path.toStdString() << " is not an XSUB stream";
    avformat_close_input(&fmt);
    return times;
  }
  const AVStream* st = fmt->streams[stream];
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_XSUB);
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(ctx, st->codecpar);
  // As a player opens it: the packets come with the stream's own time base.
  ctx->pkt_timebase = st->time_base;
  if (avcodec_open2(ctx, codec, nullptr) == 0) {
    AVPacket* pkt = av_packet_alloc();
    while (av_read_frame(fmt, pkt) >= 0) {
      // Empty packets carry no picture and are passed over without a failure.
      if (pkt->stream_index == stream && pkt->size > 0) {
        const std::int64_t stamp = pkt->pts != AV_NOPTS_VALUE ? pkt->pts : pkt->dts;
        AVSubtitle sub{};
        int got = 0;
        if (avcodec_decode_subtitle2(ctx, &sub, &got, pkt) >= 0 && got) {
          // The stamp is in the stream's time base and the start time in milliseconds. In a 1/25
          // base, stamp 25 is 1000000 us, and a start of 40 ms makes it 1040000.
          times.push_back(av_rescale_q(stamp, st->time_base, AVRational{1, 1000000}) +
                          std::int64_t(sub.start_display_time) * 1000);
          avsubtitle_free(&sub);
        } else {
          // The reading goes on after a failure, so the list is then one entry short and later
          // times move up a place.
          ADD_FAILURE() << "libavcodec cannot decode a packet of stream " << stream;
        }
      }
      av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
  }
  avcodec_free_context(&ctx);
  avformat_close_input(&fmt);
  return times;
}

// Builds from the inside out, because each chunk's size is known only once its content is
// complete. A stream list here holds 4 + 64 + 48 = 116 bytes: its type, the "strh" chunk and the
// "strf" chunk.
QByteArray aviWithStreams(int streams) {
  auto chunk = [](const char* tag, const QByteArray& data) {
    QByteArray c(tag, 4);
    put32(c, std::uint32_t(data.size()));
    // The pad byte is added after the size has been written, so the size does not count it.
    return c + data + (data.size() % 2 ? QByteArray(1, '\0') : QByteArray());
  };
  auto list = [&](const char* type, const QByteArray& data) { return chunk("LIST", QByteArray(type, 4) + data); };
  QByteArray avih(56, '\0');
  // 40000 microseconds per frame agrees with the scale of 1 and rate of 25 in the stream header
  // below.
  qToLittleEndian(std::uint32_t(40000), avih.data());
  qToLittleEndian(std::uint32_t(streams), avih.data() + 24);
  QByteArray strh(56, '\0');
  strh.replace(0, 8, "vidsFMP4");
  qToLittleEndian(std::uint32_t(1), strh.data() + 20);
  qToLittleEndian(std::uint32_t(25), strh.data() + 24);
  QByteArray strf(40, '\0');
  qToLittleEndian(std::uint32_t(40), strf.data());
  qToLittleEndian(std::uint32_t(16), strf.data() + 4);
  qToLittleEndian(std::uint32_t(16), strf.data() + 8);
  strf.replace(16, 4, "FMP4");
  const QByteArray strl = list("strl", chunk("strh", strh) + chunk("strf", strf));
  QByteArray hdrl = chunk("avih", avih);
  for (int i = 0; i < streams; ++i) hdrl += strl;
  return chunk("RIFF", QByteArray("AVI ") + list("hdrl", hdrl) + list("movi", {}));
}

// Keeps the "movi" tag itself, so the list is opened but has no content, while the sizes in the
// headers still state the full length.
QByteArray cutAfterHeaders(const QByteArray& avi) {
  const qsizetype movi = avi.indexOf("movi");
  EXPECT_GT(movi, 0);
  return avi.left(movi + 4);
}

// Keeps the index's 8-byte chunk header, two whole 16-byte entries and 7 bytes of the third, 47
// bytes in all. The search runs from the end because the same four bytes could occur in the film
// data before it.
QByteArray cutInsideIndex(const QByteArray& avi) {
  const qsizetype index = avi.lastIndexOf("idx1");
  EXPECT_GT(index, 0);
  return avi.left(index + 8 + 2 * 16 + 7);
}

QString toolPath(const QString& name) { return QDir(binDir()).filePath(name); }

QString argDumpPath() { return QDir(QCoreApplication::applicationDirPath()).filePath("kestrava_argdump"); }

void stageTools(const QString& folder) {
  QDir().mkpath(folder);
  for (const QString& name : {QString("bmptoxsub.exe"), QString("DivXMux.exe")}) {
    const QString to = QDir(folder).filePath(name);
    // QFile::copy does not overwrite, so a copy from an earlier call has to go first.
    QFile::remove(to);
    // ASSERT_TRUE leaves only this function; the caller carries on unless it checks for a fatal
    // failure itself.
    ASSERT_TRUE(QFile::copy(toolPath(name), to)) << name.toStdString();
  }
}

namespace {

// A four-bit BMP's indexes (top row first) and its colour table, or nothing.
struct Bmp4 {
  int width = 0, height = 0;
  std::vector<std::uint8_t> index;
  std::array<std::uint32_t, 16> colours{};
};
std::optional<Bmp4> readBmp4(const QString& path) {
  const QByteArray b = readBytes(path);
  // 118 bytes are the two headers (14 + 40) and the 16 colour entries (64), the least a four-bit
  // file with a full table can have.
  if (b.size() < 118 || !b.startsWith("BM")) return std::nullopt;
  auto i32 = [&](int at) { return qFromLittleEndian<std::int32_t>(b.constData() + at); };
  Bmp4 m;
  m.width = i32(18);
  const int rawHeight = i32(22);
  m.height = std::abs(rawHeight);
  if (qFromLittleEndian<std::uint16_t>(b.constData() + 28) != 4) return std::nullopt;
  const int offset = i32(10);
  for (int i = 0; i < 16; ++i) {
    // The table follows the info header, whose own size stands at offset 14: with 40 the first
    // entry is at 54. Entries are stored blue first and turned into 0xRRGGBB here.
    const int at = 14 + i32(14) + 4 * i;
    m.colours[i] = std::uint32_t(quint8(b[at + 2])) << 16 | std::uint32_t(quint8(b[at + 1])) << 8 | quint8(b[at]);
  }
  const int stride = ((m.width * 4 + 31) / 32) * 4;
  if (b.size() < offset + qsizetype(stride) * m.height) return std::nullopt;
  m.index.resize(std::size_t(m.width) * m.height);
  for (int y = 0; y < m.height; ++y) {
    // A positive height means bottom-up rows: with 10 rows, picture row 0 is file row 9. A
    // negative height means the rows already run from the top.
    const int fileRow = rawHeight > 0 ? m.height - 1 - y : y;
    for (int x = 0; x < m.width; ++x) {
      const quint8 byte = quint8(b[offset + fileRow * stride + x / 2]);
      m.index[std::size_t(y) * m.width + x] = x % 2 == 0 ? byte >> 4 : byte & 15;
    }
  }
  return m;
}

}  // namespace

// Stops at the first difference. Entries and packets are paired by position, so the count is
// checked before anything is decoded.
QString compareWithLinkerFile(const QString& muxed, int stream, const QString& linkerFile, int frameW, int frameH) {
  const QStringList lines = QString::fromLatin1(readBytes(linkerFile)).split("\r\n");
  struct Entry {
    QString bitmap;
    std::int64_t show, hide;
    int w, h, x, y;
  };
  std::vector<Entry> entries;
  bool list = false;
  for (const QString& line : lines) {
    if (line == "[LIST]") {
      list = true;
      continue;
    }
    const QStringList f = line.split(' ');
    if (!list) continue;
    // Passes over lines that are not entries, such as the empty piece that the split leaves after
    // the last CR LF.
    if (f.size() != 7) continue;
    entries.push_back({f[0], toMs(f[1]), toMs(f[2]), f[3].toInt(), f[4].toInt(), f[5].toInt(), f[6].toInt()});
  }
  const ReadFile file = readWithLibav(muxed);
  std::vector<QByteArray> packets;
  for (const FilePacket& p : file.packets) {
    if (p.stream == stream) packets.push_back(p.data);
  }
  if (packets.size() != entries.size()) {
    return QString("stream %1 holds %2 packets for %3 entries").arg(stream).arg(packets.size()).arg(entries.size());
  }
  const QString folder = QFileInfo(linkerFile).absolutePath();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const auto decoded = decodeXsub(packets[i]);
    if (!decoded) return QString("packet %1 does not decode").arg(i);
    if (decoded->startMs != e.show || decoded->endMs != e.hide) {
      return QString("packet %1 shows %2-%3, the entry %4-%5").arg(i).arg(decoded->startMs).arg(decoded->endMs).arg(e.show).arg(e.hide);
    }
    const auto bmp = readBmp4(QDir(folder).filePath(e.bitmap));
    if (!bmp) return e.bitmap + " is not a four-bit bitmap";
    Canvas want(frameW, frameH);
    for (int y = 0; y < std::min(e.h, bmp->height); ++y) {
      for (int x = 0; x < std::min(e.w, bmp->width); ++x) {
        const std::uint8_t v = bmp->index[std::size_t(y) * bmp->width + x];
        if (v == 0) continue;
        // An XSUB picture has four colours, so a higher index could not have been carried over.
        if (v > 3) return e.bitmap + " holds a pixel of index " + QString::number(v);
        // Each packet carries its own bitmap's colours 1 to 3 (a line's font colour among them).
        want.put(e.x + x, e.y + y, std::int32_t(bmp->colours[v]));
      }
    }
    const QString diff = canvasDifference(canvasOf(*decoded, frameW, frameH), want);
    if (!diff.isEmpty()) return e.bitmap + ": " + diff;
  }
  return QString();
}

void installProgramTools(const QString& folder) {
  stageTools(folder);
  const QString to = QDir(folder).filePath("kestrava-batch");
  QFile::remove(to);
  ASSERT_TRUE(QFile::copy(toolPath("kestrava-batch"), to));
}

// mkfifo fails when the path already exists, so each call needs a fresh name.
void makeFifo(const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString(); }

// Sets the length without writing any data, which leaves the blocks unallocated on file systems
// that support sparse files.
void makeSparseFile(const QString& path, qint64 size) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(size)) << path.toStdString();
}

// Opening for writing alone empties an existing file first, so no old bytes remain behind shorter
// content.
void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList leftoverTemporaries(const QString& folder) {
  // Names starting with a dot are hidden on Unix, and entryList leaves them out unless Hidden is
  // set.
  return QDir(folder).entryList({".*.part"}, QDir::Files | QDir::Hidden);
}

}  // namespace kestrava::test
