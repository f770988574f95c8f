#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <cstdlib>
#include <cstring>

#include "TestSupport.h"
#include "common/cDIB.h"
#include "platform/avi/FrameGrabber.h"

using namespace kestrava;
using namespace kestrava::avi;
using kestrava::test::AviFixture;
using kestrava::test::TempProgramFolder;

namespace {

std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

// The picture FFmpeg's own command line decodes for a frame chosen by `select`, as top-down
// BGR rows without padding.
QByteArray ffmpegPicture(const QString& avi, const QString& select) {
  const auto r = kestrava::test::runProgram(
      "ffmpeg", {"-hide_banner", "-loglevel", "error", "-i", avi, "-vf", "select=" + select, "-frames:v", "1",
                 "-f", "rawvideo", "-pix_fmt", "bgr24", "-"});
  EXPECT_EQ(r.exitCode, 0) << r.err.constData();
  return r.out;
}

// How far the grabbed bitmap lies from a top-down BGR picture: the largest difference of one
// colour byte and the mean over all of them. Rows of the bitmap are bottom-up and padded.
struct Difference {
  int largest = 0;
  double mean = 0;
};
Difference compare(const std::vector<std::uint8_t>& dib, const QByteArray& picture, int width, int height) {
  Difference d;
  const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
  double sum = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* got = dib.data() + 40 + std::size_t(height - 1 - y) * stride;
    const auto* want = reinterpret_cast<const std::uint8_t*>(picture.constData()) + std::size_t(y) * width * 3;
    for (int i = 0; i < width * 3; ++i) {
      const int diff = std::abs(int(got[i]) - int(want[i]));
      d.largest = std::max(d.largest, diff);
      sum += diff;
    }
  }
  d.mean = sum / (double(width) * height * 3);
  return d;
}

// The video stream's frame count as ffprobe reads it from the header.
int headerFrameCount(const QString& avi) {
  const auto r = kestrava::test::runProgram("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                                                        "stream=nb_frames", "-of", "csv=p=0", avi});
  return r.out.trimmed().toInt();
}

QString makeFixture(const TempProgramFolder& folder, const QString& name, const AviFixture& fixture) {
  QString error;
  const auto path = kestrava::test::makeAvi(folder.file(name), fixture, &error);
  EXPECT_TRUE(path.has_value()) << error.toStdString();
  return path.value_or(QString());
}

struct SizeCase {
  int width;
  int height;
  const char* rate;
  std::int32_t frames;  // pictures in 2 seconds
};

class FrameTen : public ::testing::TestWithParam<SizeCase> {};

}  // namespace

TEST_P(FrameTen, EqualsTheFrameFfmpegDecodes) {
  const SizeCase c = GetParam();
  TempProgramFolder folder;
  const QString avi = makeFixture(folder, "film.avi", {c.width, c.height, c.rate, 2.0, true, {}});
  ASSERT_FALSE(avi.isEmpty());

  FrameGrabber grabber;
  std::int32_t frame = 10;
  ASSERT_EQ(grabber.grab(avi, frame), GrabStatus::Ok);
  EXPECT_EQ(frame, 10);
  EXPECT_EQ(grabber.facts().start, 0);
  // The header counts empty chunks too (ffmpeg leaves one for the sound's encoder delay).
  EXPECT_EQ(grabber.facts().length, headerFrameCount(avi));
  EXPECT_GE(grabber.facts().length, c.frames);

  const std::vector<std::uint8_t>& dib = grabber.packedDib();
  const std::size_t stride = (std::size_t(c.width) * 3 + 3) & ~std::size_t(3);
  ASSERT_EQ(dib.size(), 40 + stride * c.height);
  EXPECT_EQ(u32(dib, 0), 40u);
  EXPECT_EQ(u32(dib, 4), std::uint32_t(c.width));
  EXPECT_EQ(u32(dib, 8), std::uint32_t(c.height));  // positive: bottom-up
  EXPECT_EQ(dib[12] | (dib[13] << 8), 1);
  EXPECT_EQ(dib[14] | (dib[15] << 8), 24);
  EXPECT_EQ(u32(dib, 16), 0u);
  EXPECT_EQ(u32(dib, 20), std::uint32_t(stride * c.height));

  // Frame 10 is the picture of time 10, whatever number of pictures came before it.
  const QByteArray want = ffmpegPicture(avi, "eq(pts\\,10)");
  ASSERT_EQ(want.size(), qsizetype(c.width) * c.height * 3);
  const Difference d = compare(dib, want, c.width, c.height);
  // Only the colour conversion may differ, by a level or two.
  EXPECT_LE(d.largest, 6);
  EXPECT_LT(d.mean, 0.5);
  // And it is frame 10, not a neighbour: testsrc moves from frame to frame.
  const Difference other = compare(dib, ffmpegPicture(avi, "eq(pts\\,11)"), c.width, c.height);
  EXPECT_GT(other.mean, 2 * d.mean + 0.05);

  // The bitmap class takes it as it is.
  cDIB into;
  ASSERT_TRUE(into.CreateFromPackedDIBPointer(dib.data(), dib.size()));
  EXPECT_EQ(into.Width(), c.width);
  EXPECT_EQ(into.Height(), c.height);
  EXPECT_EQ(into.BPP(), 24);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FrameTen,
                         ::testing::Values(SizeCase{720, 576, "25", 50}, SizeCase{640, 480, "30000/1001", 60}),
                         [](const auto& info) { return std::to_string(info.param.width); });

TEST(FrameGrabber, FrameNumbersOutsideTheStreamAreNotFound) {
  TempProgramFolder folder;
  const QString avi = makeFixture(folder, "film.avi", {720, 576, "25", 1.0, false, {}});
  ASSERT_FALSE(avi.isEmpty());
  FrameGrabber grabber;
  for (std::int32_t n : {25, 26, 1000, -2, -50, INT32_MIN}) {
    std::int32_t frame = n;
    EXPECT_EQ(grabber.grab(avi, frame), GrabStatus::FrameNotFound) << n;
    EXPECT_EQ(frame, n);
  }
  std::int32_t last = 24;
  EXPECT_EQ(grabber.grab(avi, last), GrabStatus::Ok);
}

TEST(FrameGrabber, MinusOneTakesTheFirstFrameAndWritesItsNumberBack) {
  TempProgramFolder folder;
  const QString avi = makeFixture(folder, "film.avi", {640, 480, "30000/1001", 1.0, false, {}});
  ASSERT_FALSE(avi.isEmpty());
  FrameGrabber grabber;
  std::int32_t frame = -1;
  ASSERT_EQ(grabber.grab(avi, frame), GrabStatus::Ok);
  EXPECT_EQ(frame, 0);
  const Difference d = compare(grabber.packedDib(), ffmpegPicture(avi, "eq(n\\,0)"), 640, 480);
  EXPECT_LE(d.largest, 6);
}

TEST(FrameGrabber, UnreadableFilesAreFileErrors) {
  TempProgramFolder folder;
  const QString text = folder.write("notes.avi", "this is no video at all, only some words in a file\n");
  const QString riffOnly = folder.write("empty.avi", QByteArray("RIFF\x04\x00\x00\x00" "AVI ", 12));
  FrameGrabber grabber;
  for (const QString& path : {folder.file("missing.avi"), text, riffOnly, folder.path()}) {
    std::int32_t frame = 0;
    EXPECT_EQ(grabber.grab(path, frame), GrabStatus::FileError) << path.toStdString();
    EXPECT_TRUE(grabber.packedDib().empty());
  }
}

TEST(FrameGrabber, AFileWithoutVideoIsAFileError) {
  TempProgramFolder folder;
  const auto r = kestrava::test::runProgram(
      "ffmpeg", {"-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", "sine=duration=1", "-c:a", "libmp3lame",
                 "-f", "avi", folder.file("sound.avi")});
  ASSERT_EQ(r.exitCode, 0) << r.err.constData();
  FrameGrabber grabber;
  std::int32_t frame = 0;
  EXPECT_EQ(grabber.grab(folder.file("sound.avi"), frame), GrabStatus::FileError);
}

// Dropped frames are stored as empty chunks; the frame after them is found by its time.
TEST(FrameGrabber, EmptyChunksCountAsFrames) {
  TempProgramFolder folder;
  const QString avi = makeFixture(
      folder, "gaps.avi",
      {720, 576, "25", 2.0, false, {"-vf", "select='not(eq(n\\,5)+eq(n\\,6))'", "-fps_mode", "passthrough"}});
  ASSERT_FALSE(avi.isEmpty());
  FrameGrabber grabber;
  std::int32_t frame = 7;
  ASSERT_EQ(grabber.grab(avi, frame), GrabStatus::Ok);
  EXPECT_EQ(grabber.facts().length, 50);
  // The picture of time 7, which is the sixth picture in the file, not the eighth.
  EXPECT_LE(compare(grabber.packedDib(), ffmpegPicture(avi, "eq(n\\,5)"), 720, 576).largest, 6);
  const std::vector<std::uint8_t> seven = grabber.packedDib();

  // An empty chunk shows the picture before it.
  frame = 6;
  ASSERT_EQ(grabber.grab(avi, frame), GrabStatus::Ok);
  EXPECT_LE(compare(grabber.packedDib(), ffmpegPicture(avi, "eq(n\\,4)"), 720, 576).largest, 6);
  EXPECT_NE(grabber.packedDib(), seven);
}

// The file and decoder stay open between grabs; jumping back, stepping on and repeating give
// the same pictures as a fresh grabber does. Stepping on decodes on from the picture held when
// the wanted one lies in its group of pictures, however far (in groups of 50, 0 to 21 and 55
// to 99), and seeks when a key frame lies between and is nearer (in groups of 20, 38 to 41).
TEST(FrameGrabber, KeptDecoderGivesTheSamePicturesAsAFreshOne) {
  for (const char* group : {"20", "50"}) {
    SCOPED_TRACE(testing::Message() << "key frames every " << group);
    TempProgramFolder folder;
    const QString avi = makeFixture(folder, "film.avi", {640, 480, "25", 4.0, false, {"-g", group}});
    ASSERT_FALSE(avi.isEmpty());
    FrameGrabber kept;
    for (std::int32_t n : {60, 10, 11, 13, 13, 40, 39, 99, 0, 21, 38, 41, 49, 55, 79, 61, 62, 99}) {
      std::int32_t a = n, b = n;
      ASSERT_EQ(kept.grab(avi, a), GrabStatus::Ok) << n;
      FrameGrabber fresh;
      ASSERT_EQ(fresh.grab(avi, b), GrabStatus::Ok) << n;
      EXPECT_EQ(kept.packedDib(), fresh.packedDib()) << n;
    }
  }
}

TEST(FrameGrabber, AFileReplacedOnDiskIsReadAnew) {
  TempProgramFolder folder;
  const QString avi = makeFixture(folder, "film.avi", {720, 576, "25", 1.0, false, {}});
  ASSERT_FALSE(avi.isEmpty());
  FrameGrabber grabber;
  std::int32_t frame = 3;
  ASSERT_EQ(grabber.grab(avi, frame), GrabStatus::Ok);
  EXPECT_EQ(grabber.facts().width, 720);

  ASSERT_TRUE(QFile::remove(avi));
  ASSERT_FALSE(makeFixture(folder, "film.avi", {640, 480, "25", 2.0, false, {}}).isEmpty());
  ASSERT_EQ(grabber.grab(avi, frame), GrabStatus::Ok);
  EXPECT_EQ(grabber.facts().width, 640);
  EXPECT_EQ(u32(grabber.packedDib(), 4), 640u);
}

namespace {

// The file with one field of its first stream header ("strh") replaced.
void patchStreamHeader(const QString& avi, int fieldOffset, std::uint32_t value) {
  ASSERT_TRUE(test::patchChunk(avi, "strh", fieldOffset, test::le32(value)));
}

constexpr int kScale = 20;
constexpr int kLength = 32;

}  // namespace

TEST(FrameGrabber, AnUnknownLengthGivesNoFrame) {
  TempProgramFolder folder;
  const QString avi = makeFixture(folder, "film.avi", {720, 576, "25", 1.0, false, {}});
  ASSERT_FALSE(avi.isEmpty());
  patchStreamHeader(avi, kLength, 0xFFFFFFFFu);
  FrameGrabber grabber;
  std::int32_t frame = 3;
  EXPECT_EQ(grabber.grab(avi, frame), GrabStatus::NoFrameCount);
}

// A header without a frame duration still has pictures; they are found at the demuxer's rate.
TEST(FrameGrabber, AZeroScaleStillFindsTheFrame) {
  TempProgramFolder folder;
  const QString avi = makeFixture(folder, "film.avi", {720, 576, "25", 1.0, false, {}});
  ASSERT_FALSE(avi.isEmpty());
  const QByteArray want = ffmpegPicture(avi, "eq(pts\\,10)");
  patchStreamHeader(avi, kScale, 0);
  FrameGrabber grabber;
  std::int32_t frame = 10;
  ASSERT_EQ(grabber.grab(avi, frame), GrabStatus::Ok);
  EXPECT_EQ(grabber.facts().scale, 0u);
  EXPECT_LE(compare(grabber.packedDib(), want, 720, 576).largest, 6);
}

TEST(FrameGrabber, AFormatWithoutADecoderSaysSo) {
  TempProgramFolder folder;
  const QString avi = makeFixture(folder, "film.avi", {720, 576, "25", 1.0, false, {}});
  ASSERT_FALSE(avi.isEmpty());
  // The handler and the format's compression become a code no decoder knows.
  ASSERT_TRUE(test::patchChunk(avi, "strh", 4, "QQZZ"));
  ASSERT_TRUE(test::patchChunk(avi, "strf", 16, "QQZZ"));
  FrameGrabber grabber;
  std::int32_t frame = 2;
  EXPECT_EQ(grabber.grab(avi, frame), GrabStatus::NoDecoder);
}
