/*
 * Checks how the streams of an AVI header become the rows of a listing, with a kind, a line of
 * details and the stream's name. The frame rate is worked out from the file header,
 * videoStandardFor turns it into PAL or NTSC, and streamRows puts that word and the rate into the
 * details of video streams. Lengths come from the scale, rate and length of the stream itself.
 * Most headers are built by hand with stream(); the last test reads real files made for it.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "authoring/StreamRows.h"

using namespace kestrava;

// Rounding to milliseconds must carry upwards: 1.9999 s is 1999.9 ms, which rounds to 2000 and
// reads 00:00:02.000. Hours neither wrap at a day nor stop at two digits, so 360000 s gives 100.
TEST(MakeTime, FormatsHoursMinutesSecondsAndMilliseconds) {
  const std::pair<float, const char*> cases[] = {
      {0.0f, "00:00:00.000"},     {59.6f, "00:00:59.600"},      {3725.25f, "01:02:05.250"},
      {360000.0f, "100:00:00.000"}, {3599.6f, "00:59:59.600"}, {1.9999f, "00:00:02.000"},
  };
  for (const auto& [seconds, want] : cases) EXPECT_EQ(MakeTime(seconds), QString(want)) << seconds;
}

// The cases fit rounding to a whole number with halves going to the even one: 24.6 becomes 25 and
// gives 576 lines, while 24.5 becomes 24 and 25.5 becomes 26, so both give 480.
TEST(VideoStandard, TwentyFiveIsPalEverythingElseNtsc) {
  const std::pair<double, int> cases[] = {{25, 576},    {29.97, 480}, {23.976, 480},
                                          {24.5, 480},  {25.5, 480},  {24.6, 576}};
  for (const auto& [fps, lines] : cases) {
    const VideoStandard v = videoStandardFor(fps);
    EXPECT_EQ(v.lines, lines) << fps;
    EXPECT_EQ(v.system, lines == 576 ? "PAL" : "NTSC");
    EXPECT_EQ(v.comboIndex, lines == 576 ? 1 : 0);
  }
}

namespace {

// The reference to char[5] lets the compiler accept only a literal of four letters plus its
// terminator, and the terminator is not copied. Left and top of the frame are not set here, so
// right and bottom stand for width and height.
avi::StreamHeader stream(const char (&type)[5], std::uint32_t scale, std::uint32_t rate, std::uint32_t length,
                         std::int16_t right, std::int16_t bottom, QString name) {
  avi::StreamHeader s;
  std::memcpy(s.fccType.c, type, 4);
  s.dwScale = scale;
  s.dwRate = rate;
  s.dwLength = length;
  s.rcFrame.right = right;
  s.rcFrame.bottom = bottom;
  s.name = std::move(name);
  return s;
}

}  // namespace

// Video lasts 136626 / 25 = 5465.04 s; audio has 192000 / 4 = 48000 samples per second and lasts
// 262321152 / 48000 = 5465.024 s. A "vids" stream counts as a subtitle when its name begins with
// the whole word in either case, so "Subtit" stays a video. Subtitle rows show the raw length, not
// a time.
TEST(StreamRows, EachKindGetsItsDetails) {
  avi::FileHeader h;
  h.dwRate = 1000000;
  h.dwScale = 40000;
  h.streams = {stream("vids", 1, 25, 136626, 720, 576, "Video"),
               stream("auds", 4, 192000, 262321152, 0, 0, "Audio 1"),
               stream("vids", 1, 1000, 136599, 720, 576, "Subtitle 1"),
               stream("vids", 1, 1000, 10, 720, 576, "SUBTITLES"),
               stream("vids", 1, 25, 10, 720, 576, "Subtit"),
               stream("txts", 1, 1, 1, 0, 0, "Notes")};
  const StreamListing l = streamRows(h, "PAL", QLocale::c());
  ASSERT_EQ(l.rows.size(), 6u);
  const std::pair<const char*, const char*> want[] = {
      {"Video", "720 x 576 - PAL - 25 fps, Length: 01:31:05.040\r\nVideo"},
      {"Audio", "SamplesPerSec: 48000, Length: 01:31:05.024\r\nAudio 1"},
      {"Subtitle", "720 x 576 - Lenght: 136599\r\nSubtitle 1"},
      {"Subtitle", "720 x 576 - Lenght: 10\r\nSUBTITLES"},
      {"Video", "720 x 576 - PAL - 25 fps, Length: 00:00:00.400\r\nSubtit"},
      {"Unknown", "\r\nNotes"},
  };
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(l.rows[i].kind, QString(want[i].first)) << i;
    EXPECT_EQ(l.rows[i].column2(), QString(want[i].second)) << i;
  }
}

TEST(StreamRows, FrameRateIsRoundedToThreeDecimalsInTheLocalesSeparator) {
  avi::FileHeader h;
  h.dwRate = 1000000;
  h.dwScale = 33367;
  // 300 frames at 30000/1001 a second last 10.01 s. The file's 1000000 / 33367 = 29.9697 rounds to
  // 29.970 and is shown without the closing zero.
  h.streams = {stream("vids", 1001, 30000, 300, 640, 480, "")};
  EXPECT_EQ(streamRows(h, "NTSC", QLocale::c()).rows[0].details, "640 x 480 - NTSC - 29.97 fps, Length: 00:00:10.010");
  EXPECT_EQ(streamRows(h, "NTSC", QLocale(QLocale::German)).rows[0].details,
            "640 x 480 - NTSC - 29,97 fps, Length: 00:00:10.010");
  // Only the file header changes, the stream still says 30000/1001. 1000000 / 41708 = 23.9762 must
  // now appear, which shows that the displayed rate is the file's and not the stream's.
  h.dwScale = 41708;
  EXPECT_TRUE(streamRows(h, "NTSC", QLocale::c()).rows[0].details.contains(" 23.976 fps"));
}

TEST(StreamRows, AZeroRateOrScaleGivesNoRateAndEveryStreamIsListed) {
  avi::FileHeader h;  // no rate: 0 / 0
  h.streams = {stream("vids", 0, 25, 10, 720, 576, "Video"), stream("auds", 0, 44100, 10, 0, 0, "a"),
               stream("auds", 1, 0, 10, 0, 0, "b"), stream("auds", 1, 44100, 44100, 0, 0, "c")};
  const StreamListing l = streamRows(h, "NTSC", QLocale::c());
  ASSERT_EQ(l.rows.size(), 4u);
  EXPECT_EQ(l.rows[0].details, "720 x 576 - NTSC - 0 fps, Length: 00:00:00.000");
  EXPECT_EQ(l.rows[1].details, "SamplesPerSec: 0, Length: 00:00:00.000");
  EXPECT_EQ(l.rows[2].details, "SamplesPerSec: 0, Length: 00:00:00.000");
  EXPECT_EQ(l.rows[3].details, "SamplesPerSec: 44100, Length: 00:00:01.000");
  EXPECT_EQ(fileFrameRate(h), 0.0);
  h.dwRate = 25;  // a rate without a scale is no rate either
  EXPECT_EQ(fileFrameRate(h), 0.0);
  EXPECT_EQ(videoStandardFor(fileFrameRate(h)).system, "NTSC");
}

TEST(StreamRows, FfmpegFixturesGiveTheirRows) {
  struct Case {
    int width, height;
    const char* rate;
    const char* system;
    const char* video;
  };
  const Case cases[] = {{720, 576, "25", "PAL", "720 x 576 - PAL - 25 fps, Length: 00:00:02.0"},
                        {640, 480, "30000/1001", "NTSC", "640 x 480 - NTSC - 29.97 fps, Length: 00:00:02.0"}};
  for (const Case& c : cases) {
    test::TempProgramFolder dir;
    test::AviFixture f;
    f.width = c.width;
    f.height = c.height;
    f.rate = c.rate;
    f.seconds = 2;
    f.extraArgs = {"-metadata:s:a:0", "title=Audio 1"};
    QString error;
    const auto path = test::makeAvi(dir.file("film.avi"), f, &error);
    ASSERT_TRUE(path) << error.toStdString();
    const avi::HeaderResult r = avi::readAviHeader(*path);
    ASSERT_TRUE(r.header) << r.error.toStdString();
    const VideoStandard v = videoStandardFor(fileFrameRate(*r.header));
    EXPECT_EQ(v.system, c.system);
    const StreamListing l = streamRows(*r.header, v.system, QLocale::c());
    ASSERT_EQ(l.rows.size(), 2u);
    EXPECT_EQ(l.rows[0].kind, "Video");
    // Only the start is compared, because the encoded length need not be exactly two seconds: 60
    // frames at 30000/1001 already last 2.002 s.
    EXPECT_TRUE(l.rows[0].details.startsWith(c.video)) << l.rows[0].details.toStdString();
    EXPECT_EQ(l.rows[1].kind, "Audio");
    // MP3 counts 1152 samples a packet: the sample rate comes from the stream's format.
    EXPECT_TRUE(l.rows[1].details.startsWith("SamplesPerSec: 44100, Length: 00:00:02.0")) << l.rows[1].details.toStdString();
    EXPECT_EQ(l.rows[1].name, "Audio 1");
  }
}
