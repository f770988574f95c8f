/*
 * Grabs single frames from small AVI films generated in a temporary folder and reads their stream
 * details. Each test makes a film, damages it where a failure is wanted, and calls GrabAviFrame or
 * GetAviStreamInfo. Results come back through the reference arguments, the bitmap and the picture,
 * while errors show up as entries in ui.messages. The preview grabber is shared between tests, so
 * it is closed before and after each one.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "TestSupport.h"
#include "lang/LangDoc.h"
#include "platform/UiService.h"
#include "render/FrameGrab.h"

using namespace kestrava;
using kestrava::test::AviFixture;
using kestrava::test::TempProgramFolder;

namespace {

class FrameGrab : public ::testing::Test {
 protected:
  void SetUp() override { previewGrabber().close(); }
  // Runs before the members are destroyed, so the grabber is closed before the temporary folder
  // goes.
  void TearDown() override { previewGrabber().close(); }

  // The default film is one second at 25 frames a second, so its frames are 0 to 24. A failed
  // build is recorded as a test failure and gives an empty path.
  QString film(const AviFixture& fixture = {720, 576, "25", 1.0, false, {}}) {
    QString error;
    const auto path = kestrava::test::makeAvi(folder.file("film.avi"), fixture, &error);
    EXPECT_TRUE(path.has_value()) << error.toStdString();
    return path.value_or(QString());
  }

  // Every video chunk's bytes zeroed: the file reads, the decoder finds no picture in it.
  QString filmWithoutPictures() {
    const QString path = film();
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    // Skips the list type, landing on the first chunk header: a four-byte id, then a four-byte
    // little-endian size.
    qsizetype at = b.indexOf("movi") + 4;
    const qsizetype end = b.indexOf("idx1");
    while (at + 8 <= end) {
      // The quint8 casts keep bytes of 0x80 and above from being sign-extended into the size.
      const quint32 size = quint8(b[at + 4]) | quint8(b[at + 5]) << 8 | quint8(b[at + 6]) << 16 |
                           quint32(quint8(b[at + 7])) << 24;
      // The replacement has the same length, so later chunks and the index keep their positions.
      if (b.mid(at, 4) == "00dc") b.replace(at + 8, size, QByteArray(size, '\0'));
      // Chunks are padded to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
      at += 8 + size + (size & 1);
    }
    f.seek(0);
    f.write(b);
    return path;
  }

  TempProgramFolder folder;
  ScriptedUi ui;
  RenderSurface Pic;
  cDIB dib;
};

}  // namespace

TEST_F(FrameGrab, TheFrameGoesIntoTheBitmapAndThePicture) {
  const QString avi = film();
  std::int32_t frame = 10;
  GrabAviFrame(avi, Pic, frame, &dib, false);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(frame, 10);
  EXPECT_EQ(dib.Width(), 720);
  EXPECT_EQ(dib.Height(), 576);
  EXPECT_EQ(dib.BPP(), 24);
  EXPECT_EQ(Pic.Width(), 720);
  EXPECT_EQ(Pic.Height(), 576);
  // Both are brought to one format so that the comparison is of pixels, not of storage layouts.
  EXPECT_EQ(Pic.image().convertToFormat(QImage::Format_RGB32), dib.image().convertToFormat(QImage::Format_RGB32));
}

TEST_F(FrameGrab, MinusOneTakesTheFirstFrameAndGivesItsNumber) {
  const QString avi = film();
  std::int32_t frame = -1;
  GrabAviFrame(avi, Pic, frame, nullptr, false);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(frame, 0);
  EXPECT_EQ(Pic.Width(), 720);  // a bitmap of its own, painted all the same
}

// A 25-frame video: 25 and 50 lie past its end, -2 before its start.
TEST_F(FrameGrab, FramesOutsideTheStreamAreNotFound) {
  const QString avi = film();
  for (std::int32_t n : {25, 50, -2}) {
    // The message list lasts through the loop, so it is emptied for each number to count one
    // message per grab.
    ui.messages.clear();
    std::int32_t frame = n;
    GrabAviFrame(avi, Pic, frame, &dib, false);
    ASSERT_EQ(ui.messages.size(), 1u) << n;
    EXPECT_EQ(ui.messages[0].text, "Frame not found");
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::None);
    EXPECT_EQ(frame, n);
    EXPECT_EQ(dib.hDib(), 0u);
  }
}

TEST_F(FrameGrab, AnUnreadableFileIsReportedByBoth) {
  const QString avi = folder.write("broken.avi", "not a video");
  // Starting at 7 shows that a failed call leaves the width and rate as they were.
  std::int32_t start = 7, length = 7, width = 7, height = 7;
  float fps = 7;
  EXPECT_EQ(GetAviStreamInfo(avi, "video", start, length, fps, width, height), -1);
  EXPECT_EQ(width, 7);
  EXPECT_FLOAT_EQ(fps, 7);
  std::int32_t frame = 0;
  GrabAviFrame(avi, Pic, frame, &dib, false);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "Error geting info for file\r\n" + avi);
  EXPECT_EQ(ui.messages[0].icon, MsgIcon::None);
  EXPECT_EQ(ui.messages[1].text, "There was an error working with the file:\r\n" + avi);
  EXPECT_EQ(ui.messages[1].icon, MsgIcon::Information);
}

TEST_F(FrameGrab, AFrameTheDecoderDoesNotDeliverIsToldOutsideBatchConversion) {
  const QString avi = filmWithoutPictures();
  std::int32_t frame = 3;
  GrabAviFrame(avi, Pic, frame, &dib, true);
  EXPECT_TRUE(ui.messages.empty());
  // The same frame again, now with the last argument false: only this call adds a message.
  GrabAviFrame(avi, Pic, frame, &dib, false);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "Can not get frame of file '" + avi + "'");
  EXPECT_EQ(dib.hDib(), 0u);
}

TEST_F(FrameGrab, StreamInfoOfVideoAndAudio) {
  const QString avi = film({640, 480, "30000/1001", 1.0, true, {}});
  std::int32_t start = -5, length = -5, width = -5, height = -5;
  float fps = 0;
  EXPECT_EQ(GetAviStreamInfo(avi, "VIDEO", start, length, fps, width, height), 0);
  EXPECT_EQ(start, 0);
  EXPECT_GE(length, 30);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_NEAR(fps, 29.97, 0.01);

  // Reset so that sizes left over from the video call can't be mistaken for ones the audio call
  // wrote.
  width = height = -5;
  EXPECT_EQ(GetAviStreamInfo(avi, "audio", start, length, fps, width, height), 1);
  EXPECT_EQ(width, -5);
  EXPECT_EQ(height, -5);
  EXPECT_EQ(GetAviStreamInfo(avi, "text", start, length, fps, width, height), -1);
}

// A file that gives no frame rate (no frame time in its main header, no duration in its video
// stream's) reports 0 frames per second, not a division by 0.
TEST_F(FrameGrab, AFileWithoutARateReportsZeroFramesPerSecond) {
  const QString avi = film();
  ASSERT_TRUE(test::patchChunk(avi, "avih", 0, test::le32(0)));   // dwMicroSecPerFrame
  ASSERT_TRUE(test::patchChunk(avi, "strh", 20, test::le32(0)));  // dwScale
  std::int32_t start = 0, length = 0, width = 0, height = 0;
  // Starts at -1 so that a result of 0 must have been written by the call.
  float fps = -1;
  EXPECT_EQ(GetAviStreamInfo(avi, "video", start, length, fps, width, height), 0);
  EXPECT_FLOAT_EQ(fps, 0.0f);
  EXPECT_EQ(width, 720);
}
