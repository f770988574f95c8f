// DivXMux.exe (and bmptoxsub.exe before it) run the way the program's batch file runs them,
// through the batch runner; the ".divx" they leave is read back with ffprobe, ffmpeg and
// libavformat/libavcodec.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

#include "BadInput.h"
#include "TestSupport.h"
#include "ToolFixtures.h"

namespace kestrava::test {
namespace {

// Tests that mux films with real tools and read the result back through independent readers. A
// Scene makes a short AVI in a folder of its own and can run a batch file there. The subtitles
// come from bitmaps with a linker file, either packed first or given to the muxer directly, from a
// VobSub pair, or from an earlier output. The shared checks then compare the decoded pictures with
// canvases built from the TestSubtitle values, the place of the subtitle chunks among the video
// frames, and the copied streams with their source. The broken inputs go through runBadCases.
const std::array<std::uint32_t, 3> kColours{0xFFFFFF, 0x000000, 0x464646};
// The palette expected in a stream that was packed by bmptoxsub.exe first.
const std::array<std::uint32_t, 4> kBmpToXSubPalette{0x0000FF, 0xFFFFFF, 0x000000, 0x464646};
// The palette expected when the muxer reads the linker file itself. It differs from the one above
// in entry 0, the background.
const std::array<std::uint32_t, 4> kDivXMuxPalette{0x000000, 0xFFFFFF, 0x000000, 0x464646};
// The colour table written into the bitmaps. Its last three colours agree with kColours, so a test
// that wants to tell the two sources apart has to give a bitmap a table of its own.
const Colours16 kBmpColours = subtitlePalette(0xFF0000, 0xFFFFFF, 0x000000, 0x464646);

// A program folder with blanks in its path, its "tmp", and an AVI beside which the output goes.
struct Scene {
  // Has to stay the first member: members are initialised in the order of their declaration, and
  // tmp is built from dir.
  TempProgramFolder dir;
  QString tmp = dir.file("Kestrava folder/tmp");
  // Stays empty when the film could not be made, which is why the tests assert on it before they
  // go on.
  QString avi;
  int width, height;
  QString rate;

  // Makes the folders and the film. A constructor cannot hold a fatal GoogleTest assertion, so a
  // failure is recorded here and handed on as an empty avi.
  explicit Scene(int w = 720, int h = 576, QString r = "25", QStringList extra = {}, double seconds = 3)
      : width(w), height(h), rate(std::move(r)) {
    QDir().mkpath(tmp);
    AviFixture fx;
    fx.seconds = seconds;
    fx.width = w;
    fx.height = h;
    fx.rate = rate;
    // An empty list means the usual titled streams; a caller that passes arguments replaces them
    // as a whole.
    fx.extraArgs = extra.isEmpty() ? kTitledStreams : extra;
    QString error;
    const auto made = makeAvi(dir.file("My Films/the movie.avi"), fx, &error);
    EXPECT_TRUE(made.has_value()) << error.toStdString();
    avi = made.value_or(QString());
  }
  // Beside the film and not in tmp, so the muxer has to write to a folder other than its working
  // directory, with a blank in the path.
  QString output() const { return dir.file("My Films/the movie.divx"); }

  // Writes "divxmux.bat" line by line as the program does (the drive line is empty on Linux)
  // and runs it with the batch runner.
  ProcessResult runBatch(const QStringList& toolLines) const {
    // The batch lines call the tools by bare name, so they have to be in place before it runs.
    stageTools(tmp);
    // The quotes are needed, as the folder has a blank in its name.
    QStringList lines{"", QString("cd \"%1\"").arg(tmp)};
    lines << toolLines << "pause";
    // The lines end in CR LF, the last one too, as in a Windows batch file.
    writeFile(QDir(tmp).filePath("divxmux.bat"), (lines.join("\r\n") + "\r\n").toUtf8());
    // The runner starts in the folder above, not in tmp. The relative names in the tool lines are
    // found only if the runner carries out the cd line.
    return runProgram(toolPath("kestrava-batch"), {QDir(tmp).filePath("divxmux.bat")}, dir.path());
  }
};

// The subtitles of two tabs for a clip of three seconds.
std::vector<TestSubtitle> tabSubtitles(int tab) {
  // The first tab has an odd size and place in its second entry, an overlap in time (the second is
  // shown at 1.020 s, the first hides at 1.200 s) and a third entry that passes the bottom of a
  // 576-line frame: 535 + 52 = 587.
  if (tab == 0) {
    return {makeSubtitle(0, 1, 300, 52, "00:00:00.500", "00:00:01.200", 210, 500, 11),
            makeSubtitle(0, 2, 123, 27, "00:00:01.020", "00:00:01.900", 301, 441, 12),
            makeSubtitle(0, 3, 708, 52, "00:00:02.000", "00:00:02.900", 6, 535, 13)};
  }
  // The second tab starts at time 0, so its first chunk has to stand before the very first video
  // frame.
  return {makeSubtitle(1, 1, 200, 26, "00:00:00.000", "00:00:00.600", 260, 40, 21),
          makeSubtitle(1, 2, 250, 52, "00:00:01.500", "00:00:02.500", 235, 60, 22)};
}

// Every subtitle packet of `stream` decodes to the picture and times of its linker entry,
// in show-time order.
using OwnPalettes = std::map<QString, std::array<std::uint32_t, 4>>;  // by bitmap name

// Takes the wanted subtitles by value because it sorts them. Its fatal checks end just this
// function; the calling test runs on.
void expectStreamShows(const ReadFile& file, int stream, std::vector<TestSubtitle> want,
                       const std::array<std::uint32_t, 4>& palette, int frameW, int frameH, const OwnPalettes& own = {}) {
  // The packets are compared by position, so the wanted list needs the order of the stream, with
  // equal show times left as they were listed.
  std::stable_sort(want.begin(), want.end(),
                   [](const TestSubtitle& a, const TestSubtitle& b) { return toMs(a.show) < toMs(b.show); });
  std::vector<DecodedXsub> got;
  for (const FilePacket& p : file.packets) {
    // A packet without data carries no picture and is passed over, so it does not count against
    // the wanted number.
    if (p.stream != stream || p.data.isEmpty()) continue;
    auto d = decodeXsub(p.data);
    ASSERT_TRUE(d.has_value()) << "libavcodec cannot decode a packet of stream " << stream;
    got.push_back(*d);
  }
  // The loop below pairs both lists by index and needs them equally long.
  ASSERT_EQ(got.size(), want.size()) << "stream " << stream;
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(want[i].bitmap.toStdString());
    EXPECT_EQ(got[i].startMs, toMs(want[i].show));
    EXPECT_EQ(got[i].endMs, toMs(want[i].hide));
    // A bitmap listed in own is expected in its own colours, the others in the common palette.
    const auto& colours = own.count(want[i].bitmap) ? own.at(want[i].bitmap) : palette;
    // Starts at 1 because entry 0 is the background, and masks the alpha byte away.
    for (int e = 1; e < 4; ++e) EXPECT_EQ(got[i].palette[e] & 0xFFFFFF, colours[e]) << "entry " << e;
    // Both canvases have the size of the frame, so a picture that passes an edge is compared by
    // the part that is inside.
    const QString diff = canvasDifference(canvasOf(got[i], frameW, frameH), expectedCanvas(want[i], colours, frameW, frameH));
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
  }
}

// Each subtitle chunk stands before the video frame on screen at its show time, and after
// the frame before that one.
void expectChunksBeforeTheirFrames(const ReadFile& file) {
  // Takes the frame on screen from the show time and looks for the nearest video packet on either
  // side of the chunk. A wrong place therefore shows even when the times in the chunk are right.
  ASSERT_GE(file.videoStream, 0);
  const auto tb = file.timeBases[file.videoStream];
  int checked = 0;
  for (std::size_t i = 0; i < file.packets.size(); ++i) {
    const FilePacket& p = file.packets[i];
    if (file.types[p.stream] != 3 /* AVMEDIA_TYPE_SUBTITLE */ || p.data.isEmpty()) continue;
    const auto d = decodeXsub(p.data);
    ASSERT_TRUE(d.has_value());
    // Milliseconds to a frame number, rounded down. At 25 frames a second 1020 ms gives 1020 * 25
    // / 1000 = 25, the frame shown from 1000 ms on. At 30000/1001 it is 1234 * 30000 / 1001000 =
    // 36.
    const std::int64_t frame = d->startMs * tb[1] / (std::int64_t(tb[0]) * 1000);
    // -1 stands for no video packet on that side. It suits a chunk before frame 0, since -1 < 0,
    // but a chunk with no frame after it fails, as no frame number is negative.
    std::int64_t before = -1, after = -1;
    // The index is unsigned, so it is tested before it is lowered; a loop down to j >= 0 would not
    // end.
    for (std::size_t j = i; j-- > 0;) {
      if (file.packets[j].stream == file.videoStream) {
        before = file.packets[j].dts;
        break;
      }
    }
    // Audio and other subtitle chunks in between are passed over; just the order against the video
    // counts.
    for (std::size_t j = i + 1; j < file.packets.size(); ++j) {
      if (file.packets[j].stream == file.videoStream) {
        after = file.packets[j].dts;
        break;
      }
    }
    // The two checks together fix the gap: the next frame is the one on screen at the show time,
    // and the frame before the chunk is an earlier one.
    EXPECT_EQ(after, frame) << "subtitle at " << d->startMs << " ms";
    EXPECT_LT(before, frame) << "subtitle at " << d->startMs << " ms";
    ++checked;
  }
  // Without this a file that holds no subtitle packet would pass.
  EXPECT_GT(checked, 0);
}

// The stream headers of the copied video and audio say what the input's say: the same
// frame counts and durations (a wrong audio sample size would make players see a few seconds).
void expectSameHeaders(const QJsonArray& input, const QJsonArray& output) {
  // Covers streams 0 and 1, so both films need the video first and the audio second. The subtitle
  // streams are new and have nothing in the input to be compared with.
  for (int i = 0; i < 2; ++i) {
    for (const char* key : {"codec_name", "nb_frames", "duration", "time_base", "sample_rate", "width"}) {
      // A key that both streams lack compares equal, as with the width of an audio stream, so one
      // list of keys serves for both kinds.
      EXPECT_EQ(output[i].toObject().value(key), input[i].toObject().value(key)) << "stream " << i << " " << key;
    }
  }
}

// A stream without tags or without a title gives an empty string.
QString titleOf(const QJsonArray& streams, int i) {
  return streams[i].toObject().value("tags").toObject().value("title").toString();
}

// Two tabs packed with bmptoxsub.exe and muxed, as the program's batch file does it.
struct MadeDivx {
  std::vector<TestSubtitle> tab0 = tabSubtitles(0), tab1 = tabSubtitles(1);
};
// Returns the subtitles it used, so that a test can compare the film with them. A failed run is
// recorded with EXPECT because the function returns a value; callers notice it again when the
// output is missing or wrong.
MadeDivx makeDivxWithTwoTabs(const Scene& s) {
  MadeDivx m;
  writeBitmaps(s.tmp, m.tab0, kBmpColours);
  writeBitmaps(s.tmp, m.tab1, kBmpColours);
  writeFile(QDir(s.tmp).filePath("linkerfile0.txt"), bmpToXSubLinker("PAL", kColours, m.tab0));
  writeFile(QDir(s.tmp).filePath("linkerfile1.txt"), bmpToXSubLinker("PAL", kColours, m.tab1));
  // The packing lines have to stand before the muxer's line, which reads both of their outputs.
  // The two-argument form of arg() replaces the places in one pass, so a percent sign in a path is
  // not taken for another place.
  const ProcessResult r = s.runBatch(
      {"bmptoxsub.exe linkerfile0.txt aXsub0.xsub", "bmptoxsub.exe linkerfile1.txt aXsub1.xsub",
       QString("divxmux.exe -v (Video) \"%1\" -a #1 (Audio 1) \"%1\" -s (Subtitle - en;02) aXsub0.xsub "
               "-s (Subtitle - de;03) aXsub1.xsub -o \"%2\"")
           .arg(s.avi, s.output())});
  EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
  return m;
}

TEST(DivXMux, BmpToXSubMethodGivesTheStreamsSubtitlesAndUntouchedVideoAndAudio) {
  Scene s;
  ASSERT_FALSE(s.avi.isEmpty());
  const MadeDivx m = makeDivxWithTwoTabs(s);
  ASSERT_TRUE(QFileInfo::exists(s.output()));
  // The folder of the output is searched, as a temporary file would be left beside the finished
  // film.
  EXPECT_TRUE(leftoverTemporaries(QFileInfo(s.output()).absolutePath()).isEmpty());

  const QJsonArray streams = probeStreams(s.output());
  // The loop and the checks below index four streams.
  ASSERT_EQ(streams.size(), 4);
  const char* types[] = {"video", "audio", "subtitle", "subtitle"};
  const char* titles[] = {"Video", "Audio 1", "Subtitle - en;02", "Subtitle - de;03"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(streams[i].toObject().value("codec_type").toString(), types[i]);
    EXPECT_EQ(titleOf(streams, i), titles[i]);
  }
  EXPECT_EQ(streams[2].toObject().value("codec_name").toString(), "xsub");
  EXPECT_EQ(streams[3].toObject().value("codec_name").toString(), "xsub");

  // The packing must not touch the film itself: the checksums of its frames are those of the
  // input.
  EXPECT_EQ(frameMd5(s.output()), frameMd5(s.avi));
  expectSameHeaders(probeStreams(s.avi), streams);
  const QList<QByteArray> handlers = streamHandlers(s.output());
  ASSERT_EQ(handlers.size(), 4);
  // The handler in the stream header is checked apart from the codec name, which is what the
  // reader made of that header.
  EXPECT_EQ(handlers[2], "divx");
  EXPECT_EQ(handlers[3], "divx");

  const ReadFile file = readWithLibav(s.output());
  expectStreamShows(file, 2, m.tab0, kBmpToXSubPalette, 720, 576);
  expectStreamShows(file, 3, m.tab1, kBmpToXSubPalette, 720, 576);
  expectChunksBeforeTheirFrames(file);

  // Room is set aside for the film before it is written; what it did not fill is given back.
  struct stat st {};
  // st_blocks counts units of 512 bytes and st_size the length of the file. Space reserved but not
  // given back would make the first far larger; the 64 KB leave room for the rounding of the file
  // system.
  ASSERT_EQ(::stat(QFile::encodeName(s.output()).constData(), &st), 0);
  EXPECT_LE(std::int64_t(st.st_blocks) * 512, std::int64_t(st.st_size) + 64 * 1024);
}

// The muxer reads what bmptoxsub.exe made: when the packing fails, the batch ends there with
// its reason as the last word, instead of the muxer's "cannot read the XSUB stream" after it.
TEST(DivXMux, AFailedPackingEndsTheBatchWithItsOwnReason) {
  Scene s;
  ASSERT_FALSE(s.avi.isEmpty());
  const std::vector<TestSubtitle> subs = tabSubtitles(0);
  writeBitmaps(s.tmp, subs, kBmpColours);
  writeFile(QDir(s.tmp).filePath(subs[1].bitmap), "not a bitmap");
  writeFile(QDir(s.tmp).filePath("linkerfile0.txt"), bmpToXSubLinker("PAL", kColours, subs));
  const ProcessResult r = s.runBatch({"bmptoxsub.exe linkerfile0.txt aXsub0.xsub",
                                      QString("divxmux.exe -v (Video) \"%1\" -s (Subtitle - en;02) aXsub0.xsub -o \"%2\"")
                                          .arg(s.avi, s.output())});
  EXPECT_EQ(r.exitCode, 1);
  // Compared as a whole, not searched for a piece, so a second message from the muxer would fail
  // the test.
  EXPECT_EQ(QString::fromUtf8(r.err).trimmed(), "bmptoxsub.exe: bmp00002.bmp (linkerfile0.txt:16): not a BMP file");
  EXPECT_FALSE(r.out.contains("divxmux.exe")) << "the muxer's line is not run: " << r.out.toStdString();
  // The batch still reaches its last line: the failure skips the tools that follow, not the pause.
  EXPECT_TRUE(r.out.contains(">pause")) << r.out.toStdString();
  EXPECT_FALSE(QFileInfo::exists(s.output()));
}

TEST(DivXMux, DivXMuxOnlyLinkerFileAtNtscFilmRateReplacesAnOldOutput) {
  Scene s(640, 480, "30000/1001");
  ASSERT_FALSE(s.avi.isEmpty());
  // The muxer has to replace this file. If it were left alone, the probing below would find no
  // streams in it.
  writeFile(s.output(), "an output of an earlier run");
  // Odd sizes and places again, this time read by the muxer without bmptoxsub.exe. The second
  // entry reaches column 600 + 100 = 700 and its show time of 1.234 s falls between two frames.
  std::vector<TestSubtitle> subs{makeSubtitle(0, 1, 300, 52, "00:00:00.400", "00:00:01.000", 170, 380, 31),
                                 makeSubtitle(0, 2, 100, 27, "00:00:01.234", "00:00:02.000", 600, 401, 32),
                                 makeSubtitle(0, 3, 101, 53, "00:00:02.500", "00:00:02.900", 7, 9, 33)};
  writeBitmaps(s.tmp, subs, kBmpColours);
  writeFile(QDir(s.tmp).filePath("linkerfile0.txt"), divxMuxLinker(kColours, subs));
  const ProcessResult r = s.runBatch({QString("divxmux.exe -v (Video) \"%1\" -a #1 (Audio 1) \"%1\" "
                                              "-s (Subtitle - en;02) linkerfile0.txt -o \"%2\"")
                                          .arg(s.avi, s.output())});
  ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();

  const QJsonArray streams = probeStreams(s.output());
  ASSERT_EQ(streams.size(), 3);
  EXPECT_EQ(streams[2].toObject().value("codec_name").toString(), "xsub");
  EXPECT_EQ(titleOf(streams, 2), "Subtitle - en;02");
  // The film has a frame rate that is no whole number, and its frames still have to come through
  // unchanged.
  EXPECT_EQ(frameMd5(s.output()), frameMd5(s.avi));
  expectSameHeaders(probeStreams(s.avi), streams);
  const ReadFile file = readWithLibav(s.output());
  // The second picture reaches past the right edge of the 640 frame and is cut there.
  expectStreamShows(file, 2, subs, kDivXMuxPalette, 640, 480);
  expectChunksBeforeTheirFrames(file);
  EXPECT_TRUE(leftoverTemporaries(QFileInfo(s.output()).absolutePath()).isEmpty());
}

// The program places every bitmap on its own canvas (720 or 640 wide by 576 or 480), whatever
// the film's size; players scale the subtitle stream's canvas onto the picture. The stream's
// picture size is that canvas and every packet keeps its canvas place. A line drawn in its
// own font colour carries that colour in its bitmap's colour table, not in the linker file.
TEST(DivXMux, SubtitlesKeepTheProgramsCanvasWhateverTheFilmsSize) {
  // bmpToXSub chooses the way the subtitles take; canvasW and canvasH are what the stream has to
  // state, whatever width and height are.
  struct Row {
    const char* name;
    int width, height;
    const char* rate;
    bool bmpToXSub;
    int canvasW, canvasH;
  };
  // The canvas width follows from the way taken, 720 with bmptoxsub.exe and 640 without. The
  // height follows from the frame rate, 576 at 25 and 480 at 30000/1001. The film's own size has
  // no part in it.
  const Row rows[] = {
      {"640x272 PAL film, bmptoxsub method", 640, 272, "25", true, 720, 576},
      {"640x480 PAL film, bmptoxsub method", 640, 480, "25", true, 720, 576},
      {"640x272 NTSC film, bmptoxsub method", 640, 272, "30000/1001", true, 720, 480},
      {"640x272 PAL film, DivXMux only", 640, 272, "25", false, 640, 576},
      {"640x480 PAL film, DivXMux only", 640, 480, "25", false, 640, 576},
      {"640x480 NTSC film, DivXMux only", 640, 480, "30000/1001", false, 640, 480},
  };
  // Entry 3 differs from the 0x464646 that the linker files name, so a stream that took its colour
  // from there fails the comparison.
  const std::array<std::uint32_t, 4> fontColoured{0x0000FF, 0xFFFFFF, 0x000000, 0xFF8000};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Scene s(r.width, r.height, r.rate);
    ASSERT_FALSE(s.avi.isEmpty());
    // One line at the bottom as the program places it (y = lines - 41), one centred higher up.
    const int bottom = r.canvasH - 41;
    // And one that ends exactly at the canvas's right edge, which is on the canvas.
    std::vector<TestSubtitle> subs{makeSubtitle(0, 1, 100, 52, "00:00:00.500", "00:00:01.500", 270, bottom, 51),
                                   makeSubtitle(0, 2, 300, 52, "00:00:01.600", "00:00:02.500", (r.canvasW - 300) / 2, 300, 52),
                                   makeSubtitle(0, 3, 100, 26, "00:00:02.600", "00:00:02.900", r.canvasW - 100, 100, 53)};
    writeBitmaps(s.tmp, subs, kBmpColours);
    // Written after writeBitmaps so that it replaces the second bitmap. The pixels stay the same
    // and just the colour table changes.
    writeFile(QDir(s.tmp).filePath(subs[1].bitmap),
              makeBmp4(300, 52, subs[1].pixels, subtitlePalette(0x0000FF, 0xFFFFFF, 0x000000, fontColoured[3])));
    QStringList lines;
    QString source = "linkerfile0.txt";
    if (r.bmpToXSub) {
      // The linker file still names kColours, so the orange can reach the stream through the
      // bitmap alone.
      writeFile(QDir(s.tmp).filePath("linkerfile0.txt"), bmpToXSubLinker(r.canvasH == 576 ? "PAL" : "NTSC", kColours, subs));
      lines << "bmptoxsub.exe linkerfile0.txt aXsub0.xsub";
      source = "aXsub0.xsub";
    } else {
      writeFile(QDir(s.tmp).filePath("linkerfile0.txt"), divxMuxLinker(kColours, subs));
    }
    lines << QString("divxmux.exe -v (Video) \"%1\" -a #1 (Audio 1) \"%1\" -s (Subtitle - en;02) %2 -o \"%3\"")
                 .arg(s.avi, source, s.output());
    const ProcessResult run = s.runBatch(lines);
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    // The first entry passes the bottom of the canvas by 52 - 41 = 11 lines. Cutting it is usual
    // and gives no warning.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();

    const QJsonArray streams = probeStreams(s.output());
    ASSERT_EQ(streams.size(), 3);
    // The video keeps its own width, while the subtitle stream beside it states the canvas.
    EXPECT_EQ(streams[0].toObject().value("width").toInt(), r.width);
    EXPECT_EQ(streams[2].toObject().value("width").toInt(), r.canvasW);
    EXPECT_EQ(streams[2].toObject().value("height").toInt(), r.canvasH);
    const QList<StreamFrame> frames = streamFrames(s.output());
    ASSERT_EQ(frames.size(), 3);
    // The frame rectangle and the picture size are separate fields of the stream headers, so both
    // are compared with the canvas.
    EXPECT_EQ(frames[2].frameRight, r.canvasW);
    EXPECT_EQ(frames[2].frameBottom, r.canvasH);
    EXPECT_EQ(frames[2].width, r.canvasW);
    EXPECT_EQ(frames[2].height, r.canvasH);
    // The one bitmap with its own colours is named here; the other two are expected in the palette
    // of the way taken.
    expectStreamShows(readWithLibav(s.output()), 2, subs, r.bmpToXSub ? kBmpToXSubPalette : kDivXMuxPalette, r.canvasW,
                      r.canvasH, {{subs[1].bitmap, fontColoured}});
  }
}

TEST(DivXMux, ADivxGivenBackAsInputKeepsItsSubtitles) {
  Scene s;
  ASSERT_FALSE(s.avi.isEmpty());
  makeDivxWithTwoTabs(s);
  // A different name, because the output must not replace one of the run's inputs.
  const QString again = s.dir.file("My Films/the movie_.divx");
  // The same file serves for the video, the audio and both subtitle streams. The numbers count
  // within a kind: -s #1 is stream 2 of the file and -s #2 is stream 3.
  const ProcessResult r = runProgram(
      toolPath("DivXMux.exe"), {"-v", "(Video)", s.output(), "-a", "#1", "(Audio 1)", s.output(), "-s", "#1",
                                "(Subtitle - en;02)", s.output(), "-s", "#2", "(Subtitle - de;03)", s.output(), "-o", again});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

  const ReadFile first = readWithLibav(s.output()), second = readWithLibav(again);
  for (int stream : {2, 3}) {
    std::vector<QByteArray> a, b;
    for (const FilePacket& p : first.packets) {
      if (p.stream == stream) a.push_back(p.data);
    }
    for (const FilePacket& p : second.packets) {
      if (p.stream == stream) b.push_back(p.data);
    }
    // The packets are compared as raw bytes. A copy has to carry them over as they are, so
    // decoding them to the same picture would not be enough.
    EXPECT_EQ(a, b) << "stream " << stream;
    // Two empty lists are equal too, so the copy has to hold at least one packet.
    EXPECT_FALSE(b.empty());
  }
  expectChunksBeforeTheirFrames(second);
  // Compared with the AVI at the start, so two rounds of muxing have to leave the film unchanged.
  EXPECT_EQ(frameMd5(again), frameMd5(s.avi));
  const QList<QByteArray> handlers = streamHandlers(again);
  ASSERT_EQ(handlers.size(), 4);
  EXPECT_EQ(handlers[2], "divx");
  EXPECT_EQ(handlers[3], "divx");
  EXPECT_EQ(titleOf(probeStreams(again), 3), "Subtitle - de;03");
}

// libavformat stamps the chunks of an AVI's XSUB stream by counting them, in the time base its
// stream header gives, and libavcodec's XSUB decoder counts a picture's start from that stamp
// read as microseconds; players built on FFmpeg show the picture at the stamp plus that start.
// A film of many lines shows each of them at its own time only when the stream header's time
// base is a microsecond, whether the stream is new or copied from a film made before.
TEST(DivXMux, PlayersBuiltOnFFmpegShowEveryPictureAtItsTime) {
  // The film has to be longer than the subtitles: the last one is shown at 300 + 119 * 225 = 27075
  // ms and hidden at 27275 ms, inside the 28 seconds.
  Scene s(320, 240, "25", {}, 28);
  ASSERT_FALSE(s.avi.isEmpty());
  std::vector<TestSubtitle> subs;
  for (int i = 0; i < 120; ++i) {
    // Each picture stays for 200 ms and the next comes 25 ms later, so no two overlap. The step of
    // 225 ms is no multiple of the 40 ms of a frame, which spreads the starts over different
    // places within a frame.
    const std::int64_t show = 300 + i * 225;
    subs.push_back(makeSubtitle(0, i + 1, 40 + i % 3 * 20, 26, fromMs(show), fromMs(show + 200), 300, 500, i + 1));
  }
  writeBitmaps(s.tmp, subs, kBmpColours);
  writeFile(QDir(s.tmp).filePath("linkerfile0.txt"), bmpToXSubLinker("PAL", kColours, subs));
  writeFile(QDir(s.tmp).filePath("linkerfile1.txt"), divxMuxLinker(kColours, subs));
  const QString packed = s.dir.file("My Films/packed.divx"), direct = s.dir.file("My Films/direct.divx");
  // Both films come from the same AVI and the same subtitles, one through bmptoxsub.exe and one
  // from the linker file directly.
  const ProcessResult made = s.runBatch(
      {"bmptoxsub.exe linkerfile0.txt aXsub0.xsub",
       QString("divxmux.exe -v (Video) \"%1\" -s (Subtitle - en;02) aXsub0.xsub -o \"%2\"").arg(s.avi, packed),
       QString("divxmux.exe -v (Video) \"%1\" -s (Subtitle - en;02) linkerfile1.txt -o \"%2\"").arg(s.avi, direct)});
  ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
  // A film made before the header was mended: its subtitle header says 0 and 0, as
  // libavformat writes it, and players show its pictures later and later.
  const QString older = s.dir.file("My Films/older.divx");
  ASSERT_TRUE(QFile::copy(packed, older));
  // Stream 1 is the subtitle stream here, as these films carry no audio. The change is made in a
  // copy because packed is needed intact below.
  patchStreamRate(older, 1, 0, 0);
  const std::vector<std::int64_t> late = playerShowTimesUs(older, 1);
  ASSERT_EQ(late.size(), subs.size());
  // Milliseconds times 1000 give microseconds. The last picture has to be more than a second late,
  // which proves that playerShowTimesUs can see the fault; otherwise the checks below could pass
  // without meaning anything.
  EXPECT_GT(late.back() - toMs(subs.back().show) * 1000, 1000000) << "the fault this guards against";

  const QString copied = s.dir.file("My Films/copied.divx"), fromOlder = s.dir.file("My Films/from older.divx");
  // The second pair matters most: copying must not carry the old header over, but write the right
  // one.
  for (const auto& [from, to] : {std::pair{packed, copied}, std::pair{older, fromOlder}}) {
    const ProcessResult r =
        runProgram(toolPath("DivXMux.exe"), {"-v", "(Video)", from, "-s", "#1", "(Subtitle - en;02)", from, "-o", to});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  }
  // One frame at 25 frames a second. A picture that is off by less than this counts as shown at
  // its time.
  constexpr std::int64_t kFrameUs = 40000;
  for (const QString& film : {packed, direct, copied, fromOlder}) {
    SCOPED_TRACE(QFileInfo(film).fileName().toStdString());
    const QList<StreamFrame> headers = streamFrames(film);
    ASSERT_EQ(headers.size(), 2);
    // A scale of 1 and a rate of 1000000 make one tick a microsecond.
    EXPECT_EQ(headers[1].scale, 1u);
    EXPECT_EQ(headers[1].rate, 1000000u);
    const std::vector<std::int64_t> shown = playerShowTimesUs(film, 1);
    // The pictures are paired with subs by index, which works because subs was built in show-time
    // order.
    ASSERT_EQ(shown.size(), subs.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      ASSERT_LT(std::abs(shown[i] - toMs(subs[i].show) * 1000), kFrameUs)
          << subs[i].bitmap.toStdString() << " is shown at " << shown[i] << " us";
    }
  }
}

// A VobSub pair made from the first subtitle stream of a ".divx" by ffmpeg's DVD subtitle
// encoder; its ".idx" is written here with the palette the subpictures were made in and a
// timestamp line per subpicture.
struct VobSubPair {
  // filepos holds one offset into the .sub for each subpicture, in the order of the timestamp
  // lines.
  QString idx, sub;
  std::vector<std::int64_t> filepos;
};
// The first four colours are those of kBmpToXSubPalette, in the same order. The other twelve
// differ from them and from one another, so a wrong index gives a wrong colour.
const QString kDvdPalette = "0000ff, ffffff, 000000, 464646, 040404, 050505, 060606, 070707, 080808, 090909, 0a0a0a, "
                            "0b0b0b, 0c0c0c, 0d0d0d, 0e0e0e, 0f0f0f";

// Takes the show times apart from the pair so that a test can write an index with false times for
// the same .sub. pair.filepos needs at least as many elements as showMs.
QByteArray idxText(const VobSubPair& pair, const std::vector<std::int64_t>& showMs) {
  QStringList lines{"# VobSub index file, v7 (do not modify this line!)", "size: 720x576", "palette: " + kDvdPalette, "",
                    "id: fr, index: 0"};
  for (std::size_t i = 0; i < showMs.size(); ++i) {
    const std::int64_t ms = showMs[i];
    // The milliseconds follow a colon, not a point, and the offset is hexadecimal with nine
    // digits: 1020 ms at offset 2048 gives "timestamp: 00:00:01:020, filepos: 000000800".
    lines << QString("timestamp: %1:%2:%3:%4, filepos: %5")
                 .arg(ms / 3600000, 2, 10, QChar('0'))
                 .arg(ms / 60000 % 60, 2, 10, QChar('0'))
                 .arg(ms / 1000 % 60, 2, 10, QChar('0'))
                 .arg(ms % 1000, 3, 10, QChar('0'))
                 .arg(pair.filepos[i], 9, 16, QChar('0'));
  }
  return (lines.join("\n") + "\n").toUtf8();
}

// Needs the finished film of makeDivxWithTwoTabs and takes its first subtitle stream, which holds
// tab0. The index can be written only after the .sub, since the offsets are read from there.
VobSubPair makeVobSub(const Scene& s, const MadeDivx& m) {
  VobSubPair pair{s.dir.file("Subs/the movie.idx"), s.dir.file("Subs/the movie.sub"), {}};
  // ffmpeg does not make the folder of its output.
  QDir().mkpath(QFileInfo(pair.sub).absolutePath());
  // The colours are given to ffmpeg without blanks. remove() changes the string it is called on,
  // hence the copy of the constant.
  const ProcessResult made = runProgram("ffmpeg", {"-v", "error", "-y", "-i", s.output(), "-map", "0:s:0", "-c:s", "dvdsub",
                                                   "-palette", QString(kDvdPalette).remove(' '), "-f", "vob", pair.sub});
  EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
  const ReadFile subs = readWithLibav(pair.sub);
  EXPECT_EQ(subs.packets.size(), m.tab0.size());
  std::vector<std::int64_t> show;
  // Bounded by both lists, because the check before it does not stop the function when the counts
  // differ.
  for (std::size_t i = 0; i < subs.packets.size() && i < m.tab0.size(); ++i) {
    // Rounds down to the start of the 2048-byte pack that holds the packet, as the index has to
    // point at a pack: 5000 becomes 4096.
    pair.filepos.push_back(subs.packets[i].pos / 2048 * 2048);
    // The show time is taken from the linker entry and not from the .sub, so the index gives exact
    // milliseconds.
    show.push_back(toMs(m.tab0[i].show));
  }
  writeFile(pair.idx, idxText(pair, show));
  return pair;
}

TEST(DivXMux, VobSubPairBecomesAnXsubStream) {
  Scene s;
  ASSERT_FALSE(s.avi.isEmpty());
  const MadeDivx m = makeDivxWithTwoTabs(s);
  const VobSubPair pair = makeVobSub(s, m);
  // makeVobSub can just record a failure; here the test stops if the pair is not complete.
  ASSERT_EQ(pair.filepos.size(), m.tab0.size());
  const QString idx = pair.idx;

  const QString out = s.dir.file("My Films/from idx.divx");
  // Names the .idx alone. The muxer has to find the .sub beside it by itself.
  const ProcessResult r =
      runProgram(toolPath("DivXMux.exe"), {"-v", "(Video)", s.avi, "-s", "(Subtitle - fr;02)", idx, "-o", out});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QJsonArray streams = probeStreams(out);
  ASSERT_EQ(streams.size(), 2);
  EXPECT_EQ(streams[1].toObject().value("codec_name").toString(), "xsub");
  EXPECT_EQ(titleOf(streams, 1), "Subtitle - fr;02");

  const ReadFile file = readWithLibav(out);
  std::vector<DecodedXsub> got;
  for (const FilePacket& p : file.packets) {
    // A packet that does not decode becomes an empty DecodedXsub, which keeps the count right and
    // lets the comparisons below name the picture that failed.
    if (p.stream == 1) got.push_back(decodeXsub(p.data).value_or(DecodedXsub{}));
  }
  ASSERT_EQ(got.size(), m.tab0.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(m.tab0[i].bitmap.toStdString());
    // The start comes from the index and has to be exact. The end comes from the subpicture, where
    // one step is 1024 / 90000 s or about 11.4 ms, so the next check allows 12 ms.
    EXPECT_EQ(got[i].startMs, toMs(m.tab0[i].show));
    // DVD subpictures count their display time in steps of 1024/90000 s.
    EXPECT_NEAR(double(got[i].endMs), double(toMs(m.tab0[i].hide)), 12.0);
    const QString diff = canvasDifference(canvasOf(got[i], 720, 576), expectedCanvas(m.tab0[i], kBmpToXSubPalette, 720, 576));
    EXPECT_TRUE(diff.isEmpty()) << diff.toStdString();
  }
  expectChunksBeforeTheirFrames(file);
}

// A VobSub pair that is broken: every subpicture left out is named in a warning, and a pair
// that gives no picture at all fails instead of giving a film without its subtitles.
TEST(DivXMux, BrokenVobSubPairsAreReported) {
  Scene s;
  ASSERT_FALSE(s.avi.isEmpty());
  const MadeDivx m = makeDivxWithTwoTabs(s);
  const VobSubPair pair = makeVobSub(s, m);
  // The cases below use pair.filepos[2] and count on three subpictures.
  ASSERT_EQ(pair.filepos.size(), 3u);
  const QByteArray sub = readBytes(pair.sub);
  const QByteArray goodIdx = readBytes(pair.idx);
  // Returns the step that puts a pair into the folder of a case. Both lambdas capture by value,
  // because the step runs after copyPair has returned and a reference to its parameters would
  // dangle.
  auto copyPair = [=](const QByteArray& subBytes, const QByteArray& idxBytes) {
    return [=](const CaseFolder& f) {
      f.write("movie.sub", subBytes);
      f.write("movie.idx", idxBytes);
    };
  };
  // Returns the check that the film holds n subtitle packets. It looks at stream 2, so it suits
  // arguments with one video and one audio before the subtitles.
  auto subtitlePackets = [](int n) {
    return [n](const CaseFolder& f) {
      const ReadFile out = readWithLibav(f.file("out.divx"));
      std::vector<DecodedXsub> got;
      for (const FilePacket& p : out.packets) {
        if (p.stream == 2) got.push_back(decodeXsub(p.data).value_or(DecodedXsub{}));
      }
      ASSERT_EQ(int(got.size()), n);
      // An undecodable packet was replaced by an empty DecodedXsub above, so counting alone would
      // not find it.
      for (const DecodedXsub& d : got) EXPECT_GT(d.width, 0) << "every packet decodes";
    };
  };
  // As long as the real .sub, so the offsets of the good index still lie inside the file and the
  // contents are what has to be rejected.
  QByteArray garbage(sub.size(), '\0');
  // A fixed pattern of the values 0 to 250 and no random bytes, so a failure can be repeated.
  for (qsizetype i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 7919 + 13) % 251);
  // The third subpicture shown 0.1 s before the last time an XSUB header can carry, so it
  // would end after it.
  const QByteArray lateIdx = idxText(pair, {toMs(m.tab0[0].show), toMs(m.tab0[1].show), 99LL * 3600000 + 59 * 60000 + 59900});
  // The subtitles follow the video and the audio and so become stream 2, which subtitlePackets
  // relies on.
  const QStringList args{"-v", "(Video)", "{avi}", "-a", "#1", "(Audio 1)", "{avi}", "-s", "(Subtitle - fr;02)", "movie.idx",
                         "-o", "out.divx"};
  // A run ends with 0 as long as one picture remains and with 1 when none does. The .sub cut 100
  // bytes into its third subpicture keeps the first two, and so does the late index, whose third
  // picture would end after 100 hours.
  runBadCases({
      {"good pair", "DivXMux.exe", copyPair(sub, goodIdx), args, 0, {}, "out.divx", true, {}, subtitlePackets(3)},
      {"empty .sub", "DivXMux.exe", copyPair({}, goodIdx), args, 1, {"movie.idx"}, "out.divx", true},
      {"garbage .sub", "DivXMux.exe", copyPair(garbage, goodIdx), args, 1,
       {"warning: movie.idx (subpicture 1): ", "movie.idx: all of its 3 pictures were left out"}, "out.divx", true},
      {".sub cut short", "DivXMux.exe", copyPair(sub.left(pair.filepos[2] + 100), goodIdx), args, 0,
       {"warning: movie.idx (subpicture 3): "}, "out.divx", true, {}, subtitlePackets(2)},
      {"a subpicture ending after 99:59:59.999", "DivXMux.exe", copyPair(sub, lateIdx), args, 0,
       {"warning: movie.idx (subpicture 3): the picture ends at 100:00:00.", "after 99:59:59.999"}, "out.divx", true, {},
       subtitlePackets(2)},
  });
}

TEST(DivXMux, StreamsFollowTheCommandLineAndNamesMayArriveSplit) {
  // Maps the same audio twice and encodes the second at 128k. The two streams then differ in their
  // frames, which is what lets the checksums below tell them apart.
  Scene s(720, 576, "25",
          {"-map", "0:v", "-map", "1:a", "-map", "1:a", "-b:a:1", "128k", "-metadata:s:a:1", "title=Audio 2"});
  ASSERT_FALSE(s.avi.isEmpty());
  std::vector<TestSubtitle> subs{makeSubtitle(0, 1, 100, 26, "00:00:01.000", "00:00:02.000", 300, 500, 41)};
  writeBitmaps(s.tmp, subs, kBmpColours);
  writeFile(QDir(s.tmp).filePath("linkerfile0.txt"), divxMuxLinker(kColours, subs));
  // cmd.exe hands a parenthesised name over split at its blanks; it must read the same.
  const ProcessResult r = runProgram(
      toolPath("DivXMux.exe"),
      {"-s", "(Subtitle", "-", "en;02)", "linkerfile0.txt", "-a", "#2", "()", s.avi, "-V", "(Video)", s.avi, "-o", s.output()},
      s.tmp);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QJsonArray streams = probeStreams(s.output());
  // The order is that of the command line except for the video, which comes first although -V was
  // given last. The capital letter is accepted as well.
  ASSERT_EQ(streams.size(), 3);
  EXPECT_EQ(streams[0].toObject().value("codec_type").toString(), "video");
  EXPECT_EQ(streams[1].toObject().value("codec_type").toString(), "subtitle");
  EXPECT_EQ(titleOf(streams, 1), "Subtitle - en;02");
  EXPECT_EQ(streams[2].toObject().value("codec_type").toString(), "audio");
  EXPECT_FALSE(streams[2].toObject().value("tags").toObject().contains("title")) << "an empty name writes none";
  // The command line counts audio streams from 1 and ffmpeg's map from 0, so #2 is 0:a:1.
  EXPECT_EQ(frameMd5(s.output()), frameMd5(s.avi, {"0:v", "0:a:1"}));
  // The counter-check: if both audio streams had the same frames, the line before would prove
  // nothing.
  EXPECT_NE(frameMd5(s.output()), frameMd5(s.avi, {"0:v", "0:a:0"}));
}

TEST(DivXMux, AudioFromAnotherAviIsCopiedBesideTheVideo) {
  Scene s;
  ASSERT_FALSE(s.avi.isEmpty());
  // A film of another size, so its audio comes from a file whose video has no part in the output.
  AviFixture small;
  small.width = 320;
  small.height = 240;
  const auto other = makeAvi(s.dir.file("My Films/other.avi"), small);
  ASSERT_TRUE(other.has_value());
  // The other film's audio is named first, so it has to become stream 1 and push the main film's
  // own audio to stream 2.
  const ProcessResult r = runProgram(toolPath("DivXMux.exe"), {"-v", "(Video)", s.avi, "-a", "#1", "(Other)", *other, "-a",
                                                               "#1", "(Audio 1)", s.avi, "-o", s.output()});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QJsonArray streams = probeStreams(s.output());
  ASSERT_EQ(streams.size(), 3);
  EXPECT_EQ(titleOf(streams, 1), "Other");
  EXPECT_EQ(titleOf(streams, 2), "Audio 1");
  // Each output stream is compared with its own source, since the two audio streams could have
  // been swapped with the titles still right.
  EXPECT_EQ(frameMd5(s.output(), {"0:v"}), frameMd5(s.avi, {"0:v"}));
  EXPECT_EQ(frameMd5(s.output(), {"0:a:0"}), frameMd5(*other, {"0:a"}));
  EXPECT_EQ(frameMd5(s.output(), {"0:a:1"}), frameMd5(s.avi, {"0:a"}));
}

// Exit code 2 stands for a wrong command line, found from the arguments or from an output that
// would replace an input. 1 stands for files that cannot be used and 0 for runs that still give a
// film. Arguments are counted from 1; a fault in an input film is reported at its switch, so the
// film after a leading -v is "argument 1", while a wrong name or number is reported at its own
// place.
TEST(DivXMux, BadInputIsReportedAndLeavesNoOutput) {
  // A film of 240 characters: ".<name>.XXXXXX.part" would pass the 255 bytes a file name holds.
  static const QByteArray longOutput = QByteArray(240, 'n') + ".divx";
  auto mux = [](QStringList more) {
    // Seven arguments stand before the extra ones, so the first of those is argument 8, the number
    // that the messages below name.
    QStringList a{"-v", "(Video)", "{avi}", "-a", "#1", "(Audio 1)", "{avi}"};
    return a + more + QStringList{"-o", "out.divx"};
  };
  // A ".xsub" cut in its first record: header, then a length that runs past the end.
  const QByteArray cutXsub = QByteArray::fromHex("4b5853420100d00240020000010000005000000000");
  runBadCases({
      {"unknown switch", "DivXMux.exe", nullptr, mux({"-x", "foo"}), 2, {"argument 8: unknown switch \"-x\""}, "out.divx", false},
      {"audio stream the file does not have", "DivXMux.exe", nullptr,
       {"-v", "(Video)", "{avi}", "-a", "#3", "(Audio 3)", "{avi}", "-o", "out.divx"}, 1,
       {"the movie.avi (argument 4): there is no audio stream #3; the file has 1"}, "out.divx", true},
      {"subtitle stream the file does not have", "DivXMux.exe", nullptr, mux({"-s", "#1", "(Subtitle)", "{avi}"}), 1,
       {"the movie.avi (argument 8): there is no subtitle stream #1; the file has 0"}, "out.divx", true},
      {"input that is not an AVI", "DivXMux.exe", [](const CaseFolder& f) { f.write("notes.avi", "just some text\r\n"); },
       {"-v", "(Video)", "notes.avi", "-o", "out.divx"}, 1, {"notes.avi (argument 1): not an AVI file"}, "out.divx", true},
      {"RIFF that is not an AVI", "DivXMux.exe",
       [](const CaseFolder& f) { f.write("sound.avi", QByteArray("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0", 20) + QByteArray(24, '\0')); },
       {"-v", "(Video)", "sound.avi", "-o", "out.divx"}, 1, {"sound.avi (argument 1): not an AVI file"}, "out.divx", true},
      {"missing AVI", "DivXMux.exe", nullptr, {"-v", "(Video)", "gone.avi", "-o", "out.divx"}, 1,
       {"gone.avi (argument 1): cannot read the AVI file (No such file or directory)"}, "out.divx", true},
      {"linker file with a missing bitmap", "DivXMux.exe", [](const CaseFolder& f) { QFile::remove(f.file("bmp00001.bmp")); },
       mux({"-s", "(Subtitle - en;02)", "linkerfile1.txt"}), 1,
       {"bmp00001.bmp (linkerfile1.txt:7): cannot read the bitmap"}, "out.divx", true},
      {"linker file line that is no entry", "DivXMux.exe",
       [](const CaseFolder& f) { f.replaceLine("linkerfile1.txt", 8, "00:00:02.000 00:00:03.000 bmp00002.bmp 100 500 139 525"); },
       mux({"-s", "(Subtitle - en;02)", "linkerfile1.txt"}), 1,
       {"linkerfile1.txt:8: expected \"show hide bitmap (x1 y1 x2 y2)\""}, "out.divx", true},
      {"linker file time that does not parse", "DivXMux.exe",
       [](const CaseFolder& f) { f.replaceLine("linkerfile1.txt", 7, "00:00:01.000 00:61:00.000 bmp00001.bmp (100 500 139 525)"); },
       mux({"-s", "(Subtitle - en;02)", "linkerfile1.txt"}), 1,
       {"linkerfile1.txt:7: the hide time \"00:61:00.000\" is not a time"}, "out.divx", true},
      {"linker file entry ending before it starts: left out, the rest muxed", "DivXMux.exe",
       [](const CaseFolder& f) { f.replaceLine("linkerfile1.txt", 7, "00:00:03.000 00:00:01.000 bmp00001.bmp (100 500 139 525)"); },
       mux({"-s", "(Subtitle - en;02)", "linkerfile1.txt"}), 0,
       {"warning: linkerfile1.txt:7: the hide time 00:00:01.000 is before the show time 00:00:03.000; the entry "
        "\"bmp00001.bmp\" is left out"},
       "out.divx", true, {},
       [](const CaseFolder& f) {
         const ReadFile out = readWithLibav(f.file("out.divx"));
         ASSERT_EQ(out.types.size(), 3u);
         // Of the two entries in the linker file the reversed one was left out, so one packet
         // remains in stream 2.
         EXPECT_EQ(std::count_if(out.packets.begin(), out.packets.end(), [](const FilePacket& p) { return p.stream == 2; }), 1);
       }},
      {"linker file box: its corners are inclusive", "DivXMux.exe",
       [](const CaseFolder& f) {
         // Ink in each pixel of a 4 x 2 picture, so a lost column or row cannot pass as
         // background.
         f.write("ink.bmp", makeBmp4(4, 2, std::vector<std::uint8_t>(8, 1), kBmpColours));
         f.write("linkerfile1.txt", "0 = (0, 0, 0)\r\n1 = (255, 255, 255)\r\n2 = (0, 0, 0)\r\n3 = (70, 70, 70)\r\n\r\n"
                                    "SUBPALETTE (0 1 2 3)\r\n00:00:01.000 00:00:02.000 ink.bmp (010 020 013 021)\r\n");
       },
       mux({"-s", "(Subtitle - en;02)", "linkerfile1.txt"}), 0, {}, "out.divx", true, {},
       [](const CaseFolder& f) {
         const ReadFile out = readWithLibav(f.file("out.divx"));
         std::vector<DecodedXsub> got;
         for (const FilePacket& p : out.packets) {
           if (p.stream == 2) got.push_back(decodeXsub(p.data).value_or(DecodedXsub{}));
         }
         ASSERT_EQ(got.size(), 1u);
         EXPECT_EQ(got[0].x, 10);
         EXPECT_EQ(got[0].y, 20);
         // Place and size are even here, so no padding is expected and the pixels can be compared
         // directly, without a canvas.
         ASSERT_EQ(got[0].width, 4);
         ASSERT_EQ(got[0].height, 2);
         EXPECT_EQ(got[0].pixels, std::vector<std::uint8_t>(8, 1)) << "ink in column 13 and row 21";
       }},
      {"linker file bitmap outside its folder", "DivXMux.exe",
       [](const CaseFolder& f) { f.replaceLine("linkerfile1.txt", 7, "00:00:01.000 00:00:02.000 /etc/passwd (100 500 139 525)"); },
       mux({"-s", "(Subtitle - en;02)", "linkerfile1.txt"}), 1,
       {"linkerfile1.txt:7: the bitmap name \"/etc/passwd\" is not a file of the linker file's folder"}, "out.divx", true},
      {"linker file with a one-bit bitmap", "DivXMux.exe",
       [](const CaseFolder& f) { f.write("bmp00002.bmp", makeBmpWithBits(40, 26, 1)); },
       mux({"-s", "(Subtitle - en;02)", "linkerfile1.txt"}), 1,
       {"bmp00002.bmp (linkerfile1.txt:8): not a four-bit BMP (1 bits per pixel)"}, "out.divx", true},
      {"missing .xsub", "DivXMux.exe", nullptr, mux({"-s", "(Subtitle - en;02)", "aXsub0.xsub"}), 1,
       {"aXsub0.xsub: cannot read the XSUB stream"}, "out.divx", true},
      {".xsub that is not one", "DivXMux.exe", [](const CaseFolder& f) { f.write("aXsub0.xsub", "[00:00:01.000-00:00:02.000]"); },
       mux({"-s", "(Subtitle - en;02)", "aXsub0.xsub"}), 1, {"aXsub0.xsub: not a \".xsub\" file"}, "out.divx", true},
      {".xsub cut short", "DivXMux.exe", [=](const CaseFolder& f) { f.write("aXsub0.xsub", cutXsub); },
       mux({"-s", "(Subtitle - en;02)", "aXsub0.xsub"}), 1, {"aXsub0.xsub (record 1): the file is cut short"}, "out.divx", true},
      {".idx without its .sub", "DivXMux.exe",
       [](const CaseFolder& f) { f.write("movie.idx", "# VobSub index file, v7 (do not modify this line!)\nsize: 720x576\n"); },
       mux({"-s", "(Subtitle - en;02)", "movie.idx"}), 1, {"movie.sub: cannot read the subpictures of movie.idx"},
       "out.divx", true},
      {"output is the .sub of an .idx", "DivXMux.exe",
       [](const CaseFolder& f) {
         // The command line names the .idx alone, so the muxer has to count the .sub that belongs
         // to it among its inputs before it accepts the output name.
         f.write("vs.idx", "# VobSub index file, v7 (do not modify this line!)\nsize: 720x576\n");
         f.write("vs.sub", QByteArray(2048, '\0'));
       },
       {"-v", "(Video)", "{avi}", "-s", "(S)", "vs.idx", "-o", "vs.sub"}, 2,
       {"vs.sub: the output would replace an input of this run"}, "out.divx", false, {"vs.idx", "vs.sub"}},
      {"output is a bitmap of a linker file", "DivXMux.exe", nullptr,
       {"-v", "(Video)", "{avi}", "-s", "(S)", "linkerfile1.txt", "-o", "bmp00002.bmp"}, 2,
       {"bmp00002.bmp: the output would replace an input of this run"}, "out.divx", false, {"bmp00002.bmp"}},
      {"empty output name", "DivXMux.exe", nullptr, {"-v", "(Video)", "{avi}", "-o", ""}, 2,
       {"argument 5: -o needs the output file, not an empty name"}, "out.divx", false},
      {"output name that is a FIFO", "DivXMux.exe", [](const CaseFolder& f) { makeFifo(f.file("out.fifo")); },
       {"-v", "(Video)", "{avi}", "-o", "out.fifo"}, 1, {"out.fifo: the output name is not a regular file"}, "out.divx", false,
       {"out.fifo"}},
      {"AVI that is a FIFO", "DivXMux.exe", [](const CaseFolder& f) { makeFifo(f.file("fifo.avi")); },
       {"-v", "(Video)", "fifo.avi", "-o", "out.divx"}, 1, {"fifo.avi (argument 1): cannot read the AVI file: it is a FIFO"},
       "out.divx", true, {"fifo.avi"}},
      {".xsub that is a FIFO", "DivXMux.exe", [](const CaseFolder& f) { makeFifo(f.file("aXsub0.xsub")); },
       mux({"-s", "(Subtitle - en;02)", "aXsub0.xsub"}), 1, {"aXsub0.xsub: cannot read the XSUB stream: it is a FIFO"},
       "out.divx", true, {"aXsub0.xsub"}},
      {".xsub record with times out of range", "DivXMux.exe",
       [](const CaseFolder& f) { f.write("aXsub0.xsub", xsubContainer(720, 576, {xsubPacket("[99:99:99.999-99:99:99.999]", 40, 26, 100, 500)})); },
       mux({"-s", "(Subtitle - en;02)", "aXsub0.xsub"}), 1,
       {"aXsub0.xsub (record 1): the record is not a sound XSUB packet: its times \"[99:99:99.999-99:99:99.999]\""},
       "out.divx", true},
      {".xsub record hidden before it is shown", "DivXMux.exe",
       [](const CaseFolder& f) { f.write("aXsub0.xsub", xsubContainer(720, 576, {xsubPacket("[00:00:02.000-00:00:01.000]", 40, 26, 100, 500)})); },
       mux({"-s", "(Subtitle - en;02)", "aXsub0.xsub"}), 1,
       {"aXsub0.xsub (record 1): the record is not a sound XSUB packet: its hide time 00:00:01.000 is before its show time 00:00:02.000"},
       "out.divx", true},
      {".xsub with many records: the first unsound one is named", "DivXMux.exe",
       [](const CaseFolder& f) {
         std::vector<QByteArray> packets;
         for (int i = 0; i < 900; ++i) {
           // The index starts at 0 and the message counts from 1, so index 411 is record 412. The
           // second unsound record at 650 is there to show that the earliest one is reported.
           const bool unsound = i == 411 || i == 650;
           packets.push_back(xsubPacket(unsound ? "[00:00:02.000-00:00:01.000]" : "[00:00:01.000-00:00:02.000]", 40, 26, 100, 500));
         }
         f.write("aXsub0.xsub", xsubContainer(720, 576, packets));
       },
       mux({"-s", "(Subtitle - en;02)", "aXsub0.xsub"}), 1,
       {"aXsub0.xsub (record 412): the record is not a sound XSUB packet: its hide time"}, "out.divx", true},
      {".xsub record without picture rows", "DivXMux.exe",
       [](const CaseFolder& f) {
         // The first record is sound and the second is made without its rows, so the message has
         // to name record 2.
         f.write("aXsub0.xsub", xsubContainer(720, 576, {xsubPacket("[00:00:01.000-00:00:02.000]", 40, 26, 100, 500),
                                                         xsubPacket("[00:00:02.000-00:00:03.000]", 40, 26, 100, 500, false)}));
       },
       mux({"-s", "(Subtitle - en;02)", "aXsub0.xsub"}), 1,
       {"aXsub0.xsub (record 2): the record is not a sound XSUB packet: its picture rows are missing"}, "out.divx", true},
      {".xsub record larger than its canvas", "DivXMux.exe",
       [](const CaseFolder& f) { f.write("aXsub0.xsub", xsubContainer(720, 576, {xsubPacket("[00:00:01.000-00:00:02.000]", 65535, 65535, 0, 0, false)})); },
       mux({"-s", "(Subtitle - en;02)", "aXsub0.xsub"}), 1,
       {"aXsub0.xsub (record 1): the record is not a sound XSUB packet: its picture of 65535 x 65535 at (0, 0) does not fit on "
        "the 720 x 576 canvas"},
       "out.divx", true},
      {"AVI cut right after its headers", "DivXMux.exe",
       [](const CaseFolder& f) { f.write("cut.avi", cutAfterHeaders(readBytes(f.file("../the movie.avi")))); },
       {"-v", "(Video)", "cut.avi", "-o", "out.divx"}, 1, {"cut.avi (argument 1): the video stream has no frame"}, "out.divx", true},
      {"AVI cut inside its index: the reader gives one frame of 75", "DivXMux.exe",
       [](const CaseFolder& f) { f.write("cut.avi", cutInsideIndex(readBytes(f.file("../the movie.avi")))); },
       {"-v", "(Video)", "cut.avi", "-a", "#1", "(Audio)", "cut.avi", "-o", "out.divx"}, 1,
       {"cut.avi (argument 1): the video stream's header counts ", " frames, but only 1 of them could be read"}, "out.divx",
       true},
      {"AVI of a capture that dropped two frames in three: the empty chunks count", "DivXMux.exe",
       [](const CaseFolder& f) {
         // The filter keeps frames 0, 3, 6 and so on, and passthrough leaves the gaps in time as
         // they are. The header then counts more frames than there are pictures, which must not be
         // mistaken for a film that was cut short.
         AviFixture drops;
         drops.width = 320;
         drops.height = 240;
         drops.extraArgs = {"-vf", "select='not(mod(n\\,3))'", "-fps_mode", "passthrough"};
         QString error;
         // The film is made inside the folder of the case, and its error text is shown if ffmpeg
         // fails.
         ASSERT_TRUE(makeAvi(f.file("drops.avi"), drops, &error)) << error.toStdString();
       },
       {"-v", "(Video)", "drops.avi", "-o", "out.divx"}, 0, {}, "out.divx", true, {},
       [](const CaseFolder& f) { EXPECT_EQ(frameMd5(f.file("out.divx"), {"0:v"}), frameMd5(f.file("drops.avi"), {"0:v"})); }},
      {"audio whose time stamps repeat in the output", "DivXMux.exe",
       [](const CaseFolder& f) {
         // Works on a copy, since the film one folder up is used by other cases too.
         f.write("odd.avi", readBytes(f.file("../the movie.avi")));
         // Changes the rate in the header of stream 1, the audio, and leaves its data alone. The
         // copy is still a readable AVI, so the fault has to be found from the time stamps.
         patchStreamRate(f.file("odd.avi"), 1, 1, 8000);
       },
       {"-v", "(Video)", "odd.avi", "-a", "#1", "(Audio)", "odd.avi", "-o", "out.divx"}, 1,
       {"odd.avi (argument 4): the audio stream's time stamps"}, "out.divx", true},
      {"AVI with 1001 streams", "DivXMux.exe", [](const CaseFolder& f) { f.write("many.avi", aviWithStreams(1001)); },
       {"-v", "(Video)", "many.avi", "-o", "out.divx"}, 1,
       {"many.avi (argument 1): the AVI file has 1001 streams; at most 1000 can be read"}, "out.divx", true},
      {"an output name too long for the usual temporary name: a shorter one is taken", "DivXMux.exe", nullptr,
       {"-v", "(Video)", "{avi}", "-o", QString::fromLatin1(longOutput)}, 0, {}, longOutput.constData(), true},
      {"no output", "DivXMux.exe", nullptr, {"-v", "(Video)", "{avi}"}, 2, {"no output"}, "out.divx", false},
      {"no video", "DivXMux.exe", nullptr, {"-a", "#1", "()", "{avi}", "-o", "out.divx"}, 2, {"no video stream"}, "out.divx", false},
      {"output is an input", "DivXMux.exe", nullptr, {"-v", "(Video)", "{avi}", "-o", "{avi}"}, 2,
       {"argument 1: the output would replace this input file"}, "out.divx", false},
      {"name without parentheses", "DivXMux.exe", nullptr, {"-v", "Video", "{avi}", "-o", "out.divx"}, 2,
       {"argument 2: -v needs a stream name in parentheses, not \"Video\""}, "out.divx", false},
      {"stream number missing", "DivXMux.exe", nullptr, {"-v", "()", "{avi}", "-a", "(Audio)", "{avi}", "-o", "out.divx"}, 2,
       {"argument 5: -a needs a stream number such as #1"}, "out.divx", false},
      {"name never closed", "DivXMux.exe", nullptr, {"-v", "(Video", "{avi}", "-o", "out.divx"}, 2,
       {"argument 2: the stream name"}, "out.divx", false},
  });
}

}  // namespace
}  // namespace kestrava::test
