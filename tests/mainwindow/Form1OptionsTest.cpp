#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

#include "common/DialogConvention.h"
#include "Form1Fixture.h"
#include "documents/widgets/BatchScriptEditor.h"
#include "mainwindow/SubtitleBitmaps.h"
#include "mainwindow/widgets/RenderStrip.h"
#include "render/FrameGrab.h"
#include "settings/widgets/Form2.h"

namespace kestrava {
namespace {

// The options dialog opened from the main window, with the dialog worked by `use` while it is
// shown (it returns the dialog's result).
class Form1Options : public test::Form1Fixture {
 protected:
  void SetUp() override {
    Form1Fixture::SetUp();
    // The file manager's entry is looked for in the test's own folder, never the user's.
    previousDataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder.file("data")));
    previewGrabber().close();
    FrameWidth = FrameHeight = 0;
    FrameDib.Destroy();
  }
  void TearDown() override {
    Form1Fixture::TearDown();
    qputenv("XDG_DATA_HOME", previousDataHome_);
    previewGrabber().close();
    FrameWidth = FrameHeight = 0;
    FrameDib.Destroy();
  }

  Form1& startQuietly() {
    putSetting("ShowWelcome", "0");
    return start();
  }

  // Runs "Options..." with `use` working the dialog; other dialogs go to `other`.
  void options(Form1& f, const std::function<void(Form2&)>& use,
               const std::function<int(QDialog&)>& other = {}) {
    opened = 0;
    previous_ = setModalRunner([&](QDialog& dialog) {
      if (auto* options = qobject_cast<Form2*>(&dialog)) {
        ++opened;
        EXPECT_EQ(dialog.parentWidget(), &f);
        dialog.show();
        use(*options);
        return dialog.result();
      }
      return other ? other(dialog) : static_cast<int>(QDialog::Rejected);
    });
    f.mnuOptions_Click();
    setModalRunner(previous_);
  }

  int opened = 0;

 private:
  ModalRunner previous_;
  QByteArray previousDataHome_;
};

TEST_F(Form1Options, OkGivesTheMainWindowItsSurfaceAndWritesTheOptions) {
  Form1& f = startQuietly();
  ASSERT_EQ(f.Picture1->surface().Width(), 720);
  ColorDialogResult red;
  red.accepted = true;
  red.color = rgbColor(255, 0, 0);
  dialogs.colorAnswers = {red};
  options(f, [](Form2& d) {
    d.optUseDivXMuxOnly->setChecked(true);
    d.lblBackColor_Click();
    d.chkLoadSubManyTimes->setChecked(true);
    d.txtLoadSubManyTimes->setText("3");
    d.Command1->click();
  });
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(ProgramOptions.UseBmpToXSub);
  EXPECT_EQ(ProgramOptions.BitmapWidth, 640);
  EXPECT_EQ(ProgramOptions.LoadSubManyTimes, 3);
  EXPECT_EQ(f.Picture1->surface().Width(), 640);
  EXPECT_EQ(f.Picture1->surface().BackColor(), rgbColor(255, 0, 0));
  EXPECT_EQ(setting("UseBmpToXSub"), "0");
  EXPECT_EQ(setting("BackColor"), "255");
  EXPECT_EQ(setting("LoadSubManyTimes"), "3");
  // The entry was not there and is not wanted: nothing is made.
  EXPECT_FALSE(QFile::exists(folder.file("data/applications")));

  // Opened again, the dialog shows what is in force now.
  options(f, [](Form2& d) {
    EXPECT_TRUE(d.optUseDivXMuxOnly->isChecked());
    EXPECT_EQ(d.backColor(), rgbColor(255, 0, 0));
    d.Command2->click();
  });
  EXPECT_EQ(opened, 1);
}

// A new background colour reached the settings file on OK while the render strip went on
// showing the old one, and the line drawn last kept it as its background (palette entry 0):
// the preview, which leaves out the new colour, then showed the old one as a box round the
// line.
TEST_F(Form1Options, OkGivesANewBackgroundColourToTheStripAndThePreviewAtOnce) {
  QString error;
  const auto avi = test::makeAvi(folder.file("film.avi"), {720, 576, "25", 3.0, false, {}}, &error);
  ASSERT_TRUE(avi) << error.toStdString();
  Form1& f = startQuietly();
  ProgramOptions.LoadAviAuto = false;
  ASSERT_TRUE(f.LoadFileToList(folder.write("film.srt", "1\r\n00:00:01,000 --> 00:00:02,500\r\nHello there\r\n"), true));
  QString name = *avi;
  ASSERT_TRUE(f.OpenAnAviFile(name, true, true));
  f.mnuPreview->setChecked(false);
  f.mnuPreview_Click();
  ASSERT_TRUE(f.mnuPreview->isChecked());

  const auto choose = [&](OleColor color) {
    ColorDialogResult answer;
    answer.accepted = true;
    answer.color = color;
    dialogs.colorAnswers = {answer};
    options(f, [](Form2& d) {
      d.lblBackColor_Click();
      d.Command1->click();
    });
  };
  // Every pixel of the strip in one colour.
  const auto expectStripIn = [&](OleColor color) {
    const QImage strip = f.Picture1->surface().image();
    ASSERT_FALSE(strip.isNull());
    const QRgb wanted = qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    int other = 0;
    for (int y = 0; y < strip.height(); ++y) {
      for (int x = 0; x < strip.width(); ++x) other += strip.pixel(x, y) != wanted;
    }
    EXPECT_EQ(other, 0) << "of " << strip.width() << " by " << strip.height();
  };

  // No line drawn yet: the empty strip is painted blue, and is red after OK.
  expectStripIn(rgbColor(0, 0, 255));
  choose(rgbColor(255, 0, 0));
  EXPECT_EQ(setting("BackColor"), "255");
  expectStripIn(rgbColor(255, 0, 0));

  // A line drawn on red, left out of the preview around its letters.
  f.ListView1[0]->setCurrentItem(f.ListView1[0]->topLevelItem(0));
  const QImage drawn = f.Picture1->surface().image();
  ASSERT_FALSE(drawn.isNull());
  EXPECT_EQ(drawn.pixel(0, 0), qRgb(255, 0, 0));
  const QImage composed = f.Picture2.image().copy();

  choose(rgbColor(0, 255, 0));
  expectStripIn(rgbColor(0, 255, 0));
  std::vector<RgbQuad> palette(16);
  SubDib.GetPalette(palette);
  EXPECT_EQ(palette[0], (RgbQuad{0, 255, 0, 0}));
  // Composed again at the same place, the line's background is still left out.
  f.Slider1_Change();
  EXPECT_EQ(f.Picture2.image(), composed);
  // And drawn again, the line stands on the new colour.
  f.RefreshSelectedLine();
  EXPECT_EQ(f.Picture1->surface().image().pixel(0, 0), qRgb(0, 255, 0));
  EXPECT_EQ(f.Picture2.image(), composed);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Form1Options, ListFontsGoToAnOpenTabsListsOrAClosedTabsKeys) {
  Form1& f = startQuietly();
  const FontDialogResult mono = test::chosenFont("Liberation Mono", 11, true);
  dialogs.fontAnswers = {mono, mono};
  options(f, [](Form2& d) {
    d.Command5[0]->click();  // tab index 0 is open
    d.Command5[4]->click();  // tab index 4 is not
    d.Command2->click();
  });
  for (QTreeWidget* list : {f.ListView1[0], f.ListView2[0]}) {
    EXPECT_EQ(list->font().family(), "Liberation Mono");
    EXPECT_EQ(list->font().pointSize(), 11);
    EXPECT_TRUE(list->font().bold());
  }
  EXPECT_EQ(Subtitles.tab(0).style.ListFont.Name, "Liberation Mono");
  // Written at once, and kept although the dialog was cancelled.
  EXPECT_EQ(setting("FontNameL4"), "Liberation Mono");
  EXPECT_EQ(setting("FontSizeL4"), "11");
  EXPECT_EQ(setting("FontBoldL4"), "1");
  EXPECT_EQ(setting("FontItalicL4"), "0");
  EXPECT_EQ(setting("FontCharsetL4"), "1");
  EXPECT_EQ(setting("FontNameL0"), "<missing>");
}

TEST_F(Form1Options, AScriptCreatedOnTheBatchPageIsInTheMenuAfterCancelOrTheCloseBox) {
  Form1& f = startQuietly();
  ASSERT_EQ(f.mnuBatch.size(), 1u);
  for (const char* name : {"First", "Second"}) {
    SCOPED_TRACE(name);
    FileDialogResult save;
    save.accepted = true;
    save.files = {folder.file(name)};
    dialogs.fileAnswers = {save};
    const bool closeBox = QByteArray(name) == "Second";
    options(f, [closeBox](Form2& d) {
      d.batchEditor->List1[0]->addItem("PosAlignment 35, c");
      d.batchEditor->Command8->click();
      ASSERT_TRUE(d.batchEditor->BatchesChanged);
      if (closeBox) {
        d.close();
      } else {
        d.Command2->click();
      }
    });
  }
  ASSERT_EQ(f.mnuBatch.size(), 3u);
  EXPECT_EQ(f.mnuBatch[1]->property("file").toString(), "First.kvx");
  EXPECT_EQ(f.mnuBatch[2]->property("file").toString(), "Second.kvx");
  EXPECT_FALSE(f.mnuBatch[0]->isVisible());
  // Cancel stored no option.
  EXPECT_EQ(setting("ReplaceDivX"), "<missing>");
}

TEST_F(Form1Options, ANewPreviewFrameIsGrabbedWhenThePreviewIsOn) {
  QString error;
  const auto avi = test::makeAvi(folder.file("film.avi"), {720, 576, "25", 3.0, false, {}}, &error);
  ASSERT_TRUE(avi) << error.toStdString();
  Form1& f = startQuietly();
  QString name = *avi;
  ASSERT_TRUE(f.OpenAnAviFile(name, true, true));
  f.mnuPreview->setChecked(false);
  f.mnuPreview_Click();
  ASSERT_TRUE(f.mnuPreview->isChecked());
  const QImage at50 = f.Picture2.image().copy();
  ASSERT_FALSE(at50.isNull());

  // The same number changes nothing; Cancel neither.
  options(f, [](Form2& d) {
    d.txtFrameForPreview->setText("10");
    d.Command2->click();
  });
  EXPECT_EQ(f.Picture2.image(), at50);
  options(f, [](Form2& d) { d.Command1->click(); });
  EXPECT_EQ(f.Picture2.image(), at50);

  options(f, [](Form2& d) {
    d.txtFrameForPreview->setText("10");
    d.Command1->click();
  });
  EXPECT_EQ(ProgramOptions.FrameForPreview, 10);
  EXPECT_TRUE(f.mnuPreview->isChecked());
  EXPECT_NE(f.Picture2.image(), at50);
  EXPECT_TRUE(dialogs.messages.empty());

  // With the preview off the number is stored and nothing grabbed.
  f.mnuPreview_Click();
  ASSERT_FALSE(f.mnuPreview->isChecked());
  const QImage off = f.Picture2.image().copy();
  options(f, [](Form2& d) {
    d.txtFrameForPreview->setText("50");
    d.Command1->click();
  });
  EXPECT_EQ(ProgramOptions.FrameForPreview, 50);
  EXPECT_FALSE(f.mnuPreview->isChecked());
  EXPECT_EQ(f.Picture2.image(), off);
}

#if __has_include("mainwindow/widgets/frmSelectSubs.h") && __has_include("mainwindow/widgets/Form3.h")
// The Batch page's Add opens the selection and position dialogs in batch mode, modal to the main
// window, and takes the command line they leave when confirmed.
TEST_F(Form1Options, TheBatchPagesCommandsComeFromTheTwoDialogs) {
  Form1& f = startQuietly();
  std::vector<QString> asked;
  options(
      f,
      [](Form2& d) {
        d.batchEditor->CommandListIndex = 1;
        d.batchEditor->mnuSelect_Click();
        d.batchEditor->mnuPosAl_Click();
        d.batchEditor->mnuSelect_Click();
        ASSERT_EQ(d.batchEditor->List1[1]->count(), 2);
        EXPECT_EQ(d.batchEditor->List1[1]->item(0)->text(), R"(Select 2, "-"A, "")");
        EXPECT_EQ(d.batchEditor->List1[1]->item(1)->text(), "PosAlignment 35, c");
        d.Command2->click();
      },
      [&](QDialog& dialog) {
        asked.push_back(dialog.objectName());
        EXPECT_EQ(dialog.parentWidget(), &f);
        // Confirmed twice, then cancelled.
        if (asked.size() == 3) return static_cast<int>(QDialog::Rejected);
        DialogOK = true;
        BatchCommand = dialog.objectName() == "frmSelectSubs" ? R"(Select 2, "-"A, "")" : "PosAlignment 35, c";
        return static_cast<int>(QDialog::Accepted);
      });
  EXPECT_EQ(asked, (std::vector<QString>{"frmSelectSubs", "Form3", "frmSelectSubs"}));
}
#endif

}  // namespace
}  // namespace kestrava
