/*
 * Tests the AVI header parser on files built byte by byte in memory and on files made with ffmpeg.
 * The builders nest as the format does: fields become avih and strh chunks, these go into strl and
 * hdrl lists, and riff() wraps the whole, each level taking its size from the finished body inside
 * it. parseAviHeader() gets the bytes and a name for its messages, readAviHeader() gets a path.
 * Both return a HeaderResult whose header is unset on failure, so the tests assert on it before
 * they dereference it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <cmath>

#include "TestSupport.h"
#include "platform/avi/AviHeader.h"

using namespace kestrava;
using namespace kestrava::avi;
using kestrava::test::le32;
using kestrava::test::TempProgramFolder;

namespace {

// Little RIFF builder for hand-made files.
QByteArray le16(std::uint16_t v) { return le32(v).left(2); }
// The id is taken as exactly four bytes. RIFF chunks start on even offsets, so odd data gets a pad
// byte that the size field leaves out: 5 bytes of data store the size 5 and are followed by one
// zero.
QByteArray chunk(const char* id, const QByteArray& data) {
  QByteArray c = QByteArray(id, 4) + le32(std::uint32_t(data.size())) + data;
  if (data.size() & 1) c += '\0';
  return c;
}
// A list's size counts its four type bytes as well as the body, which is why the type is joined to
// the data before chunk() measures it.
QByteArray list(const char* type, const QByteArray& body) { return chunk("LIST", QByteArray(type, 4) + body); }
// The size covers "AVI " and the body but not the eight bytes before them, so an empty body gives
// 4.
QByteArray riff(const QByteArray& body) { return QByteArray("RIFF") + le32(std::uint32_t(4 + body.size())) + "AVI " + body; }

// Gives the 56-byte main header. The stream count sits at offset 24 and is passed by hand, so
// callers must keep it in step with the strl lists they add.
QByteArray avih(std::uint32_t usPerFrame, std::uint32_t streams) {
  QByteArray d = le32(usPerFrame) + le32(0) + le32(0) + le32(0x10) + le32(100) + le32(0) + le32(streams) +
                 le32(0) + le32(720) + le32(576) + QByteArray(16, '\0');
  return chunk("avih", d);
}
// Gives 56 bytes: scale at offset 20, rate at 24, start at 28, length at 32, sample size at 44,
// and the four 16-bit frame edges from 48 on. Start is fixed at 7, a value that shows up if a
// neighbouring field is read in its place.
QByteArray strh(const char* type, const char* handler, std::uint32_t scale, std::uint32_t rate, std::uint32_t length,
                std::int16_t right, std::int16_t bottom, std::uint32_t sampleSize = 0) {
  QByteArray d = QByteArray(type, 4) + QByteArray(handler, 4) + le32(0) + le16(0) + le16(0) + le32(0) + le32(scale) +
                 le32(rate) + le32(7) + le32(length) + le32(0) + le32(0xFFFFFFFF) + le32(sampleSize) + le16(0) +
                 le16(0) + le16(std::uint16_t(right)) + le16(std::uint16_t(bottom));
  return chunk("strh", d);
}
// A null name leaves out the strn chunk altogether, while an empty but non-null one still writes
// it. Without the closing NUL a name can fill its chunk to the last byte.
QByteArray strl(const QByteArray& header, const QByteArray& name = QByteArray(), bool withNul = true) {
  QByteArray body = header + chunk("strf", QByteArray(40, '\x01'));
  if (!name.isNull()) body += chunk("strn", withNul ? name + '\0' : name);
  return list("strl", body);
}
QByteArray movi() { return list("movi", chunk("00dc", QByteArray(10, 'x'))); }

// A file like one the muxer writes: video, audio, a named subtitle stream and a text stream.
QByteArray handMade() {
  return riff(list("hdrl", avih(40000, 4) +
                               strl(strh("vids", "FMP4", 1, 25, 250, 720, 576), "Video") +
                               strl(strh("auds", "\x55\0\0\0", 4, 192000, 40000, 0, 0, 4), "Audio 1") +
                               strl(strh("vids", "divx", 1, 1000, 12, 720, 576), "Subtitle - en;02") +
                               strl(strh("txts", "\0\0\0\0", 1, 1, 1, 0, 0))) +
              movi());
}

}  // namespace

TEST(AviHeader, HandMadeFileGivesEveryStreamInOrder) {
  const HeaderResult r = parseAviHeader(handMade(), "hand.avi");
  ASSERT_TRUE(r.header) << r.error.toStdString();
  const FileHeader& f = *r.header;
  EXPECT_EQ(f.dwStreams, 4u);
  EXPECT_EQ(f.dwRate, 25u);
  EXPECT_EQ(f.dwScale, 1u);
  ASSERT_EQ(f.streams.size(), 4u);
  struct Row {
    const char* type;
    const char* handler;
    // The sample size comes before the frame edges here but is the last argument of strh(), so the
    // rows below are not in the order of the calls in handMade().
    std::uint32_t scale, rate, length, sampleSize;
    int right, bottom;
    const char* name;
  };
  const Row rows[] = {{"vids", "FMP4", 1, 25, 250, 0, 720, 576, "Video"},
                      {"auds", "\x55\0\0\0", 4, 192000, 40000, 4, 0, 0, "Audio 1"},
                      {"vids", "divx", 1, 1000, 12, 0, 720, 576, "Subtitle - en;02"},
                      {"txts", "\0\0\0\0", 1, 1, 1, 0, 0, 0, ""}};
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const StreamHeader& s = f.streams[i];
    EXPECT_EQ(s.fccType.bytes(), QByteArray(rows[i].type, 4));
    EXPECT_EQ(s.fccHandler.bytes(), QByteArray(rows[i].handler, 4));
    EXPECT_EQ(s.dwScale, rows[i].scale);
    EXPECT_EQ(s.dwRate, rows[i].rate);
    EXPECT_EQ(s.dwStart, 7u);
    EXPECT_EQ(s.dwLength, rows[i].length);
    EXPECT_EQ(s.dwSampleSize, rows[i].sampleSize);
    EXPECT_EQ(s.rcFrame.right, rows[i].right);
    EXPECT_EQ(s.rcFrame.bottom, rows[i].bottom);
    EXPECT_EQ(s.name, QString::fromLatin1(rows[i].name));
    // strl() writes a 40-byte strf chunk for each stream, whatever its type.
    EXPECT_EQ(s.format.size(), 40);
  }
}

TEST(AviHeader, StreamNamesAreCutAtNulAndAtSixtyFourBytes) {
  const QByteArray full(64, 'N');
  struct Case {
    QByteArray strn;
    bool nul;
    QString want;
  };
  const Case cases[] = {
      {full, false, QString(64, 'N')},                      // fills the room: shown whole
      {full + "tail", true, QString(64, 'N')},              // longer: cut at 64 bytes
      {QByteArray("Audio\0junk", 10), false, "Audio"},      // ends at its first NUL
      {QByteArray("Caf\xe9"), true, QString::fromLatin1("Caf\xe9")},   // not UTF-8: Windows-1252
      {QByteArray("Caf\xc3\xa9"), true, QString::fromUtf8("Caf\xc3\xa9")},  // UTF-8
      {QByteArray(""), true, ""},
  };
  for (const Case& c : cases) {
    // The size of 8 by 8 and the other header values play no part; the strn chunk is what changes
    // from case to case.
    const QByteArray file = riff(list("hdrl", avih(40000, 1) + strl(strh("vids", "FMP4", 1, 25, 1, 8, 8), c.strn, c.nul)));
    const HeaderResult r = parseAviHeader(file, "names.avi");
    ASSERT_TRUE(r.header) << r.error.toStdString();
    ASSERT_EQ(r.header->streams.size(), 1u);
    EXPECT_EQ(r.header->streams[0].name, c.want) << c.strn.toStdString();
  }
}

// The audio stream is placed first, so a parser that simply took stream 0 would report 44100 here.
TEST(AviHeader, FileRateIsTheFirstVideoStreamsElseTheMainHeaders) {
  // 33366 microseconds is how writers cut 29.97 fps short; the stream's 30000/1001 is exact.
  const QByteArray video = riff(list("hdrl", avih(33366, 2) + strl(strh("auds", "\0\0\0\0", 1, 44100, 1, 0, 0)) +
                                                strl(strh("vids", "FMP4", 1001, 30000, 1, 8, 8))));
  const HeaderResult r = parseAviHeader(video, "rate.avi");
  ASSERT_TRUE(r.header) << r.error.toStdString();
  EXPECT_EQ(r.header->dwRate, 30000u);
  EXPECT_EQ(r.header->dwScale, 1001u);
  const QByteArray audioOnly = riff(list("hdrl", avih(40000, 1) + strl(strh("auds", "\0\0\0\0", 1, 44100, 1, 0, 0))));
  const HeaderResult a = parseAviHeader(audioOnly, "audio.avi");
  ASSERT_TRUE(a.header) << a.error.toStdString();
  // Without a video stream the rate is a million over the main header's microseconds per frame:
  // 1000000/40000 is 25 fps.
  EXPECT_EQ(a.header->dwRate, 1000000u);
  EXPECT_EQ(a.header->dwScale, 40000u);
  // No streams and a zero frame duration still make a readable header; the rate becomes 0 and not
  // 1000000 over 0.
  const HeaderResult none = parseAviHeader(riff(list("hdrl", avih(0, 0))), "none.avi");
  ASSERT_TRUE(none.header);
  EXPECT_EQ(none.header->dwRate, 0u);
}

TEST(AviHeader, OldStreamHeaderWithoutFrameRectangleIsRead) {
  QByteArray header = strh("vids", "FMP4", 1, 25, 3, 720, 576);
  // Skips the eight bytes of id and size, then keeps the first 48 data bytes, which end just
  // before the frame rectangle. The new size field has to say 48 too. The strl list holds no strf
  // chunk either, and the file is still accepted.
  header = QByteArray("strh") + le32(48) + header.mid(8, 48);
  const HeaderResult r = parseAviHeader(riff(list("hdrl", avih(40000, 1) + list("strl", header))), "old.avi");
  ASSERT_TRUE(r.header) << r.error.toStdString();
  EXPECT_EQ(r.header->streams[0].dwLength, 3u);
  EXPECT_EQ(r.header->streams[0].rcFrame.right, 0);
}

TEST(AviHeader, BrokenFilesGiveAnErrorThatNamesTheFileAndPlace) {
  const QByteArray good = handMade();
  QByteArray hugeList = riff(list("hdrl", avih(40000, 1)));
  // The list's content starts at byte 20, and 20 + 0xFFFFFFF0 is 4 in 32-bit arithmetic, so an end
  // computed that way would wrap and look as if it lay inside the file.
  hugeList.replace(16, 4, le32(0xFFFFFFF0));  // the hdrl list's size
  QByteArray hugeChunk = riff(list("hdrl", avih(40000, 1) + strl(strh("vids", "FMP4", 1, 25, 1, 8, 8))));
  // The avih chunk starts at byte 24, after 12 bytes of RIFF header and 12 of list header; its
  // size field is four bytes further on.
  hugeChunk.replace(24 + 4, 4, le32(0x7FFFFFFF));  // avih's size
  struct Case {
    const char* what;
    QByteArray bytes;
    const char* says;
  };
  // The cut at 200 bytes falls inside the first stream's strl list, which runs from byte 88 to
  // 226. The 20-byte stream header stops right before the scale field, and the last case leaves
  // three bytes where a chunk header needs eight.
  const Case cases[] = {
      {"empty", QByteArray(), "not an AVI file"},
      {"WAVE", QByteArray("RIFF\x04\0\0\0WAVE", 12), "not an AVI file"},
      {"no header list", riff(movi()), "no header list"},
      {"cut in the header list", good.left(200), "past the end"},
      {"list size past the end", hugeList, "past the end"},
      {"chunk size past its list", hugeChunk, "claims"},
      {"no main header", riff(list("hdrl", strl(strh("vids", "FMP4", 1, 25, 1, 8, 8)))), "no main header"},
      {"short main header", riff(list("hdrl", chunk("avih", QByteArray(12, '\0')))), "too short"},
      {"short stream header", riff(list("hdrl", avih(40000, 1) + list("strl", chunk("strh", QByteArray(20, '\0'))))),
       "too short"},
      {"stream list without header", riff(list("hdrl", avih(40000, 1) + list("strl", chunk("strf", "x")))),
       "no stream header"},
      {"cut chunk header", riff(list("hdrl", avih(40000, 1) + QByteArray("str", 3))), "cut off"},
  };
  for (const Case& c : cases) {
    const HeaderResult r = parseAviHeader(c.bytes, "broken.avi");
    EXPECT_FALSE(r.header) << c.what;
    EXPECT_TRUE(r.error.startsWith("broken.avi (byte ")) << c.what << ": " << r.error.toStdString();
    EXPECT_TRUE(r.error.contains(c.says)) << c.what << ": " << r.error.toStdString();
  }
}

TEST(AviHeader, FileCutAfterItsHeaderListIsStillRead) {
  QByteArray cut = handMade();
  // The movi list is the last 30 bytes, so the header list stays whole. Only damage up to the end
  // of that list is an error.
  cut.chop(8);  // into the movi list: the RIFF size now claims more than there is
  const HeaderResult r = parseAviHeader(cut, "cut.avi");
  ASSERT_TRUE(r.header) << r.error.toStdString();
  EXPECT_EQ(r.header->streams.size(), 4u);
}

TEST(AviHeader, OnlyRegularFilesAreOpened) {
  TempProgramFolder dir;
  const QString fifo = dir.file("pipe.avi");
  // Opening a pipe for reading normally blocks until a writer comes, so a reader that skipped the
  // file type check could hang here instead of failing.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_FALSE(readAviHeader(fifo).header);
  EXPECT_FALSE(readAviHeader(dir.path()).header);
  const HeaderResult missing = readAviHeader(dir.file("none.avi"));
  EXPECT_FALSE(missing.header);
  EXPECT_TRUE(missing.error.contains("none.avi"));
  const HeaderResult good = readAviHeader(dir.write("hand.avi", handMade()));
  ASSERT_TRUE(good.header) << good.error.toStdString();
  EXPECT_EQ(good.header->streams.size(), 4u);
}

TEST(AviHeader, FfmpegFixturesGiveTheirStreams) {
  struct Case {
    int width, height;
    const char* rate;
    std::uint32_t streamRate, streamScale;
    double fps;
  };
  const Case cases[] = {{720, 576, "25", 25, 1, 25.0}, {640, 480, "30000/1001", 30000, 1001, 29.97}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    TempProgramFolder dir;
    test::AviFixture fixture;
    fixture.width = c.width;
    fixture.height = c.height;
    fixture.rate = c.rate;
    fixture.seconds = 2;
    fixture.extraArgs = test::kTitledStreams;
    QString error;
    const auto path = test::makeAvi(dir.file("film.avi"), fixture, &error);
    ASSERT_TRUE(path) << error.toStdString();
    const HeaderResult r = readAviHeader(*path);
    ASSERT_TRUE(r.header) << r.error.toStdString();
    const FileHeader& f = *r.header;
    ASSERT_EQ(f.streams.size(), 2u);
    EXPECT_NEAR(double(f.dwRate) / f.dwScale, c.fps, 0.001);
    const StreamHeader& v = f.streams[0];
    EXPECT_TRUE(v.fccType.is("vids"));
    EXPECT_TRUE(v.fccHandler.is("FMP4"));
    EXPECT_EQ(v.dwRate, c.streamRate);
    EXPECT_EQ(v.dwScale, c.streamScale);
    // The length is a frame count, about 60 for two seconds at 29.97 fps, with room for a frame or
    // two more or less.
    EXPECT_NEAR(v.dwLength, 2 * c.fps, 2.0);
    EXPECT_EQ(v.rcFrame.right, c.width);
    EXPECT_EQ(v.rcFrame.bottom, c.height);
    EXPECT_EQ(v.name, "Video");
    const StreamHeader& a = f.streams[1];
    EXPECT_TRUE(a.fccType.is("auds"));
    EXPECT_EQ(a.name, "Audio 1");
    ASSERT_GE(a.format.size(), 8);
    // WAVEFORMATEX: format tag 0x55 (MP3), then the channels and the sample rate.
    EXPECT_EQ(std::uint8_t(a.format[0]), 0x55);
    // Three of the field's four bytes are enough, as 44100 is 0xAC44; the cast to unsigned keeps
    // bytes above 0x7F from being sign-extended.
    EXPECT_EQ(std::uint32_t(std::uint8_t(a.format[4]) | std::uint8_t(a.format[5]) << 8 |
                            std::uint8_t(a.format[6]) << 16),
              44100u);
    // Scale over rate is the time of one length unit, so the hand-made audio stream's 40000 units
    // at 4/192000 would last about 0.83 seconds.
    const double seconds = double(a.dwLength) * a.dwScale / a.dwRate;
    EXPECT_NEAR(seconds, 2.0, 0.1);
  }
}
