#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "Form1Fixture.h"
#include "mainwindow/SubtitleBitmaps.h"
#include "mainwindow/widgets/Form1Client.h"
#include "mainwindow/widgets/RenderStrip.h"
#include "render/FrameGrab.h"
#include "render/Preview.h"

namespace kestrava {
namespace {

// Four lines of a film; the third carries its own place in the tests that need it, the fourth
// is wider than the 200 pixels the offset slider moves a line.
const QByteArray kCues =
    "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello there\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,000\r\nTwo lines\r\nof text\r\n\r\n"
    "3\r\n00:00:05,000 --> 00:00:06,000\r\nMine\r\n\r\n"
    "4\r\n00:00:07,000 --> 00:00:08,000\r\nA rather longer line of subtitle text\r\n";

constexpr QRgb kForeWhite = 0xFFFFFFFF;

class Form1Preview : public test::Form1Fixture {
 protected:
  void SetUp() override {
    Form1Fixture::SetUp();
    previewGrabber().close();
    FrameWidth = FrameHeight = 0;
    FrameDib.Destroy();
  }
  void TearDown() override {
    Form1Fixture::TearDown();
    previewGrabber().close();
    FrameWidth = FrameHeight = 0;
    FrameDib.Destroy();
  }

  QString film(const test::AviFixture& fixture = {720, 576, "25", 3.0, false, {}}, const QString& name = "film.avi") {
    QString error;
    const auto path = test::makeAvi(folder.file(name), fixture, &error);
    EXPECT_TRUE(path.has_value()) << error.toStdString();
    return path.value_or(QString());
  }

  // The program with the lines loaded and, when a film is given, that film opened (keeping the
  // lines). A file the opening cannot read is not loaded by it; it is named as the loaded AVI
  // here so the preview meets it.
  Form1& startWith(const QString& avi) {
    putSetting("ShowWelcome", "0");
    putSetting("MainWidth", "15000");
    putSetting("MainHeight", "12000");
    Form1& f = start();
    ProgramOptions.LoadAviAuto = false;
    const QString srt = folder.write("film.srt", kCues);
    EXPECT_TRUE(f.LoadFileToList(srt, true));
    if (!avi.isEmpty()) {
      QString name = avi;
      if (!f.OpenAnAviFile(name, true, true)) AviFile = avi;
    }
    return f;
  }
  void switchOn(Form1& f) {
    f.mnuPreview->setChecked(false);
    f.mnuPreview_Click();
  }
  void select(Form1& f, int row) { f.ListView1[0]->setCurrentItem(f.ListView1[0]->topLevelItem(row)); }

  // Where the bitmap lies on the composite now, by the rules of the preview.
  OverlayRect place(Form1& f, std::optional<double> ownPosition = std::nullopt) {
    return overlayRect(f.Picture2.Width(), f.Picture2.Height(), FrameHeight, ProgramOptions.BitmapWidth,
                       SubDib.Width(), SubDib.Height(),
                       verticalFraction(ownPosition.value_or(f.Slider1->value()), f.Slider1->maximum()),
                       f.Slider2->value());
  }

  // The fore pixels of the subtitle bitmap, as (x, y).
  std::vector<QPoint> forePixels() {
    std::vector<QPoint> out;
    const auto& s = SubDib.hdc()->surface();
    for (int y = 0; y < SubDib.Height(); ++y) {
      for (int x = 0; x < SubDib.Width(); ++x) {
        if (s.pixel(x, y) == 1) out.emplace_back(x, y);
      }
    }
    return out;
  }
  // The fore pixels must show on the composite at the place's offset, in the tab's fore colour.
  void expectLineAt(Form1& f, const OverlayRect& at) {
    const QImage composite = f.Picture2.image();
    const RgbQuad& entry = Subtitles.Colors(0)[1];
    const QRgb foreColor = qRgb(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
    const std::vector<QPoint> fore = forePixels();
    ASSERT_FALSE(fore.empty());
    ASSERT_EQ(at.width, SubDib.Width());  // unscaled: canvas and frame are 720 wide
    int checked = 0;
    for (const QPoint& p : fore) {
      const QPoint on(at.x + p.x(), at.y + p.y());
      if (!composite.rect().contains(on)) continue;
      EXPECT_EQ(composite.pixel(on), foreColor) << on.x() << "," << on.y();
      ++checked;
    }
    EXPECT_GT(checked, 20);
  }
};

TEST_F(Form1Preview, SwitchingOnGrabsTheFrameAndShowsItScaledIntoThePreview) {
  const QString avi = film();
  Form1& f = startWith(avi);
  switchOn(f);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(f.mnuPreview->isChecked());
  EXPECT_EQ(FrameWidth, 720);
  EXPECT_EQ(FrameHeight, 576);
  EXPECT_EQ(FrameDib.Width(), 720);
  EXPECT_EQ(FrameDib.BPP(), 24);
  EXPECT_EQ(f.Picture2.Width(), 720);
  EXPECT_EQ(f.Picture2.Height(), 576);
  const QImage shown = f.picPreview->shownPicture();
  ASSERT_FALSE(shown.isNull());
  // Scaled down into the window, keeping the frame's proportions.
  EXPECT_LE(shown.width(), 720);
  EXPECT_NEAR(double(shown.width()) / shown.height(), 720.0 / 576.0, 0.02);
  EXPECT_EQ(f.picPreview->height(), shown.height());
}

TEST_F(Form1Preview, MinusOneTakesTheFirstFrameAndStoresItsNumber) {
  const QString avi = film();
  Form1& f = startWith(avi);
  ProgramOptions.FrameForPreview = -1;
  switchOn(f);
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(ProgramOptions.FrameForPreview, 0);
  EXPECT_EQ(FrameDib.Width(), 720);
}

TEST_F(Form1Preview, AFramePastTheEndIsNotFound) {
  const QString avi = film({720, 576, "25", 1.0, false, {}});  // 25 frames
  Form1& f = startWith(avi);
  for (std::int32_t n : {50, 25, -7}) {
    dialogs.messages.clear();
    ProgramOptions.FrameForPreview = n;
    switchOn(f);
    ASSERT_EQ(dialogs.messages.size(), 1u) << n;
    EXPECT_EQ(dialogs.messages[0].text, "Frame not found");
    EXPECT_EQ(FrameDib.hDib(), 0u);
    EXPECT_EQ(ProgramOptions.FrameForPreview, n);
  }
}

TEST_F(Form1Preview, AnUnreadableFileGivesBothMessages) {
  const QString avi = folder.write("broken.avi", "RIFF but nothing more");
  Form1& f = startWith(avi);
  switchOn(f);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].text, "Error geting info for file\r\n" + avi);
  EXPECT_EQ(dialogs.messages[1].text, "There was an error working with the file:\r\n" + avi);
  EXPECT_EQ(FrameWidth, 0);
}

TEST_F(Form1Preview, WithoutAnAviTheSwitchOnlyTurnsItsMark) {
  Form1& f = startWith(QString());
  switchOn(f);
  EXPECT_TRUE(f.mnuPreview->isChecked());
  f.mnuPreview_Click();
  EXPECT_FALSE(f.mnuPreview->isChecked());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(FrameWidth, 0);
  EXPECT_EQ(FrameDib.hDib(), 0u);
  EXPECT_TRUE(f.picPreview->shownPicture().isNull());
}

TEST_F(Form1Preview, SwitchedOffThePreviewShowsAPlainAreaOfTheFramesSize) {
  const QString avi = film();
  Form1& f = startWith(avi);
  switchOn(f);
  f.mnuPreview_Click();
  EXPECT_FALSE(f.mnuPreview->isChecked());
  EXPECT_EQ(FrameWidth, 720);
  ASSERT_EQ(FrameDib.Width(), 720);
  const QImage plain = FrameDib.image();
  const QRgb back = plain.pixel(0, 0);
  EXPECT_EQ(plain.pixel(359, 287), back);
  EXPECT_EQ(plain.pixel(719, 575), back);
  EXPECT_EQ(f.picPreview->shownPicture().pixel(10, 10), back);
  // On again: the frame anew.
  f.mnuPreview_Click();
  EXPECT_NE(FrameDib.image().pixel(359, 100), back);
}

TEST_F(Form1Preview, AClickedLineLandsAtItsPlaceOverTheFrame) {
  const QString avi = film();
  Form1& f = startWith(avi);
  switchOn(f);
  f.Slider1->setValue(120);
  select(f, 1);
  EXPECT_EQ(f.lblStatus3->text(), "1" + f.lblSubSelected->text());
  const OverlayRect at = place(f);
  // Two lines of text at 120 of the slider's range above the bottom.
  EXPECT_EQ(SubDib.Height(), f.Picture1->surface().Height());
  EXPECT_LT(at.y + at.height, 576 - 80);
  expectLineAt(f, at);
  // Where the line is not, the frame shows.
  const QImage composite = f.Picture2.image();
  const QImage frame = FrameDib.image();
  EXPECT_EQ(composite.pixel(5, 5), frame.pixel(5, 5));
  EXPECT_EQ(composite.pixel(at.x - 1, at.y + 5), frame.pixel(at.x - 1, at.y + 5));
  // The render strip shows the bitmap at its real size, centred.
  EXPECT_EQ(f.Picture1->size(), QSize(SubDib.Width(), SubDib.Height()));
  EXPECT_NEAR(f.Picture1->x(), (f.centralWidget()->width() - SubDib.Width()) / 2, 1);
}

// Every change of the tab's style keeps the line list as it is (its rows, its selection, its
// current row) and draws the current line anew: the bitmap and the composite are what a click
// on that line now gives.
TEST_F(Form1Preview, AStyleChangeKeepsTheSelectionAndRedrawsTheCurrentLine) {
  const QString avi = film();
  Form1& f = startWith(avi);
  switchOn(f);
  QTreeWidget* all = f.ListView1[0];
  all->setCurrentItem(all->topLevelItem(1));
  all->topLevelItem(2)->setSelected(true);
  const FontDialogResult serif = test::chosenFont("Liberation Serif", 26);
  const struct {
    const char* name;
    std::function<void()> change;
    bool changesTheBitmap;
  } cases[] = {
      {"font", [&] { dialogs.fontAnswers.push_back(serif); f.mnuFont->trigger(); }, true},
      {"fore colour", [&] { dialogs.colorAnswers.push_back({true, rgbColor(255, 255, 0)}); f.mnuForeColor->trigger(); }, true},
      {"outline colour", [&] { dialogs.colorAnswers.push_back({true, rgbColor(0, 0, 200)}); f.mnuOutlineColor->trigger(); }, true},
      {"shadow colour", [&] { dialogs.colorAnswers.push_back({true, rgbColor(0, 200, 0)}); f.mnuShadowColor->trigger(); }, false},
      {"shadow offset", [&] { f.txtShadowBevel->setText("3"); }, true},
      {"outline width", [&] { f.mnuOutlineWidthValue[3]->trigger(); }, true},
      {"alignment", [&] { f.optRight->click(); }, true},
      {"fitting", [&] { f.mnuFitFont->trigger(); }, false},
      {"right to left", [&] { f.chkRightToLeft->click(); }, false},
      {"horizontal offset", [&] { f.Slider2->setValue(40); }, false},
      {"vertical position", [&] { f.Slider1->setValue(f.Slider1->value() + 50); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage before = SubDib.image();
    c.change();
    ASSERT_EQ(all->topLevelItemCount(), 4);
    EXPECT_EQ(all->indexOfTopLevelItem(all->currentItem()), 1);
    EXPECT_TRUE(all->topLevelItem(1)->isSelected());
    EXPECT_TRUE(all->topLevelItem(2)->isSelected());
    const QImage drawn = SubDib.image();
    const QImage composed = f.Picture2.image();
    if (c.changesTheBitmap) {
      EXPECT_NE(drawn, before);
    }
    f.ListView1_ItemClick(0, all->currentItem());
    EXPECT_EQ(drawn, SubDib.image());
    EXPECT_EQ(composed, f.Picture2.image());
    expectLineAt(f, place(f));
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Form1Preview, OwnPositionZeroPutsTheBitmapOnTheFramesBottom) {
  const QString avi = film();
  Form1& f = startWith(avi);
  switchOn(f);
  f.Slider1->setValue(200);
  Subtitles.tab(0).rows[2].tag = "22|";
  Subtitles.FitFont(0) = false;
  select(f, 2);
  const OverlayRect at = place(f, 0.0);
  EXPECT_EQ(at.y + at.height, 576);
  expectLineAt(f, at);
}

TEST_F(Form1Preview, TheCanvasOf640IsStretchedOverA720Frame) {
  const QString avi = film();
  ProgramOptions.setUseBmpToXSub(false);
  Form1& f = startWith(avi);
  ProgramOptions.setUseBmpToXSub(false);
  switchOn(f);
  FrameDib.Cls(rgbColor(90, 100, 110));  // a plain frame: only the line is white
  select(f, 0);
  const OverlayRect at = place(f);
  EXPECT_EQ(at.width, static_cast<std::int32_t>(std::lround(720.0 / 640.0 * SubDib.Width())));
  // The line is as many times wider as the canvas is narrower than the frame: the span its
  // fore pixels cover.
  const QImage composite = f.Picture2.image();
  const std::vector<QPoint> fore = forePixels();
  int left = 720, right = -1, subLeft = SubDib.Width(), subRight = -1;
  for (int y = at.y; y < at.y + at.height; ++y) {
    for (int x = 0; x < 720; ++x) {
      if (composite.pixel(x, y) != kForeWhite) continue;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  for (const QPoint& p : fore) {
    subLeft = std::min(subLeft, p.x());
    subRight = std::max(subRight, p.x());
  }
  EXPECT_NEAR(right - left + 1, (subRight - subLeft + 1) * 720.0 / 640.0, 2.0);
  EXPECT_EQ(SubDib.Height(), at.height);
}

TEST_F(Form1Preview, ASmallVideoIsNotEnlarged) {
  const QString avi = film({352, 288, "25", 3.0, false, {}});
  Form1& f = startWith(avi);
  switchOn(f);
  EXPECT_EQ(FrameWidth, 352);
  select(f, 0);
  EXPECT_EQ(f.picPreview->shownPicture().size(), QSize(352, 288));
}

TEST_F(Form1Preview, TheOffsetSliderPastTheEdgeLeavesTheLineFlush) {
  const QString avi = film();
  Form1& f = startWith(avi);
  switchOn(f);
  select(f, 3);
  f.Slider2->setValue(200);
  OverlayRect at = place(f);
  EXPECT_EQ(at.x + at.width, 720);
  expectLineAt(f, at);
  EXPECT_EQ(Subtitles.HorPos(0), 200);
  EXPECT_EQ(f.Label6->text(), "200");
  f.Slider2->setValue(-200);
  at = place(f);
  EXPECT_EQ(at.x, 0);
  expectLineAt(f, at);
}

TEST_F(Form1Preview, TheRightButtonPutsTheOffsetBackToZero) {
  const QString avi = film();
  Form1& f = startWith(avi);
  switchOn(f);
  select(f, 0);
  f.Slider2->setValue(120);
  QTest::mouseClick(f.Slider2, Qt::RightButton);
  EXPECT_EQ(f.Slider2->value(), 0);
  EXPECT_EQ(Subtitles.HorPos(0), 0);
  expectLineAt(f, place(f));
  // Also at 0 already it recomposes, and the left button is left to the slider.
  f.Slider2_MouseDown(Qt::RightButton);
  EXPECT_EQ(f.Slider2->value(), 0);
}

TEST_F(Form1Preview, ALineWithItsOwnPositionBeepsAndStaysWhileTheTabMoves) {
  const QString avi = film();
  Form1& f = startWith(avi);
  switchOn(f);
  Subtitles.tab(0).rows[2].tag = "18|120c";
  select(f, 2);
  const QImage before = f.Picture2.image();
  f.Slider1->setValue(300);
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_EQ(f.lblStatus->text(), "Selected subtitle has own position");
  EXPECT_EQ(f.Picture2.image(), before);
  EXPECT_EQ(Subtitles.VertPos(0), 300);
  EXPECT_EQ(f.Label5->text(), "300");
  f.Timer1_Timer();
  EXPECT_TRUE(f.lblStatus->text().isEmpty());

  // An alignment of its own only ("|c") and a one-character position ("|5") move with the tab.
  for (const char* tag : {"|c", "|5"}) {
    Subtitles.tab(0).rows[2].tag = tag;
    select(f, 1);
    select(f, 2);
    const QImage was = f.Picture2.image();
    f.Slider1->setValue(f.Slider1->value() == 100 ? 250 : 100);
    EXPECT_EQ(dialogs.beeps, 1) << tag;
    EXPECT_NE(f.Picture2.image(), was) << tag;
    expectLineAt(f, place(f));
  }
}

TEST_F(Form1Preview, TheOffsetMovesALineWithItsOwnPositionButStillSaysSo) {
  const QString avi = film();
  Form1& f = startWith(avi);
  switchOn(f);
  Subtitles.tab(0).rows[2].tag = "|120";
  select(f, 2);
  f.Slider2->setValue(60);
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_EQ(f.lblStatus->text(), "Selected subtitle has own position");
  expectLineAt(f, place(f, 120.0));
}

TEST_F(Form1Preview, AnAlignmentButtonOnALineWithItsOwnAlignmentBeeps) {
  const QString avi = film();
  Form1& f = startWith(avi);
  switchOn(f);
  Subtitles.tab(0).rows[2].tag = "|l";
  select(f, 2);
  f.optCenter->setChecked(true);
  f.optCenter_Click();
  EXPECT_EQ(dialogs.beeps, 1);
  EXPECT_EQ(f.lblStatus->text(), "Selected subtitle has own alignment");
  EXPECT_EQ(Subtitles.InAlign(0), 1);
  // With its own position only, no notice; while a stored style is loaded, none either.
  Subtitles.tab(0).rows[2].tag = "|120";
  f.optRight->setChecked(true);
  f.optRight_Click();
  EXPECT_EQ(dialogs.beeps, 1);
  Subtitles.tab(0).rows[2].tag = "|r";
  f.LoadCorrectValues();
  EXPECT_EQ(dialogs.beeps, 1);
}

TEST_F(Form1Preview, TheVideoStandardListSetsTheCanvasHeight) {
  Form1& f = startWith(QString());
  f.Combo3->setCurrentIndex(0);
  f.Combo3_Click();
  EXPECT_EQ(VideoLines, 480);
  EXPECT_EQ(VideoSystem, "NTSC");
  f.Combo3->setCurrentIndex(1);
  f.Combo3_Click();
  EXPECT_EQ(VideoLines, 576);
  EXPECT_EQ(VideoSystem, "PAL");
  f.Combo3->setCurrentIndex(-1);
  f.Combo3_Click();
  EXPECT_EQ(VideoLines, 576);
  EXPECT_EQ(f.Combo3->currentText(), "PAL");
}

// A slider without range (an opening that found a render surface as high as the canvas)
// puts the line on the bottom instead of dividing by 0.
TEST_F(Form1Preview, ASliderWithoutRangePutsTheLineOnTheBottom) {
  const QString avi = film();
  Form1& f = startWith(avi);
  switchOn(f);
  f.Slider1->setRange(0, 0);
  select(f, 0);
  const OverlayRect at = place(f);
  EXPECT_EQ(at.y + at.height, 576);
  expectLineAt(f, at);
}

TEST_F(Form1Preview, ScreenshotOfAFilmWithASelectedLine) {
  const QString avi = film({720, 576, "25", 3.0, false, {}});
  Form1& f = startWith(avi);
  f.show();
  switchOn(f);
  f.Slider1->setValue(60);
  select(f, 1);
  QTest::qWait(20);
  const QString dir = test::testOutputDir();
  ASSERT_TRUE(f.grab().save(QDir(dir).filePath("main-window-preview.png")));
  ASSERT_TRUE(f.Picture2.image().save(QDir(dir).filePath("composite.png")));
  EXPECT_EQ(firstCoveredRow(f, *f.Picture1), -1);
  // The line in the preview stands where it stands on the composite, scaled.
  const QImage shown = f.picPreview->shownPicture();
  const double scale = double(shown.width()) / 720.0;
  const OverlayRect at = place(f);
  const std::vector<QPoint> fore = forePixels();
  const QPoint mid = fore[fore.size() / 2];
  const QPoint inPreview(int((at.x + mid.x()) * scale), int((at.y + mid.y()) * scale));
  int near = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) near += shown.pixel(inPreview + QPoint(dx, dy)) == kForeWhite ? 1 : 0;
  }
  EXPECT_GT(near, 0);
}

}  // namespace
}  // namespace kestrava

namespace kestrava {
namespace {

// With the preview on, opening another film grabs that film's frame.
TEST_F(Form1Preview, OpeningAFilmWithThePreviewOnGrabsItsFrame) {
  const QString pal = film();
  const QString ntsc = film({640, 480, "30000/1001", 3.0, false, {}}, "other.avi");
  Form1& f = startWith(pal);
  switchOn(f);
  ASSERT_EQ(FrameWidth, 720);
  QString name = ntsc;
  ASSERT_TRUE(f.OpenAnAviFile(name, true, true));
  EXPECT_TRUE(f.mnuPreview->isChecked());
  EXPECT_EQ(FrameWidth, 640);
  EXPECT_EQ(FrameHeight, 480);
  EXPECT_EQ(FrameDib.Width(), 640);
  EXPECT_EQ(f.Combo3->currentText(), "NTSC");
  EXPECT_EQ(VideoLines, 480);
  EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace kestrava
