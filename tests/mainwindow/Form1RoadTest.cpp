#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QRandomGenerator>
#include <QTest>

#include "common/DialogConvention.h"
#include "Form1Fixture.h"
#include "ToolFixtures.h"
#include "authoring/TempFolder.h"
#include "common/widgets/Info.h"
#include "mainwindow/SubtitleBitmaps.h"
#include "mainwindow/widgets/Form1Client.h"
#include "mainwindow/widgets/frmAskForTool.h"
#include "platform/widgets/WidgetUi.h"
#include "render/FrameGrab.h"

using namespace kestrava;
using namespace kestrava::test;

namespace {

const QByteArray kEnglish =
    "1\r\n00:00:00,500 --> 00:00:01,400\r\nFirst line\r\n\r\n"
    "2\r\n00:00:01,600 --> 00:00:02,500\r\nSecond line\r\nin <i>two</i> rows\r\n\r\n";
const QByteArray kFrench =
    "1\r\n00:00:00,700 --> 00:00:01,500\r\nPremi\xc3\xa8re ligne\r\n\r\n"
    "2\r\n00:00:02,000 --> 00:00:02,800\r\nDeuxi\xc3\xa8me\r\n\r\n";

// A folder of films outside the program folder.
struct FilmFolder {
  QTemporaryDir dir;
  QString file(const QString& name) const { return dir.filePath(name); }
  QString write(const QString& name, const QByteArray& bytes) const {
    writeFile(file(name), bytes);
    return file(name);
  }
};

class Form1RoadTest : public Form1Fixture {
 protected:
  void SetUp() override {
    Form1Fixture::SetUp();
    putSetting("ShowWelcome", "0");
    putSetting("ShowDos", "0");  // the batch runs hidden: no terminal here
  }
  // A film with its two subtitle files in a folder whose name holds a blank.
  QString makeFilm(const QString& folderName, const QString& name, bool subtitles = true) {
    QDir().mkpath(films.file(folderName));
    AviFixture f;
    f.seconds = 3;
    f.extraArgs = test::kTitledStreams;
    QString error;
    const auto avi = makeAvi(films.file(folderName + "/" + name + ".avi"), f, &error);
    EXPECT_TRUE(avi) << error.toStdString();
    if (subtitles) {
      films.write(folderName + "/" + name + ".srt", kEnglish);
      films.write(folderName + "/" + name + ".fr.srt", kFrench);
    }
    return avi.value_or(QString());
  }
  // Cuts the film right after the start of its frames: its headers still read, but no frame
  // is left for the muxer.
  static void cutAfterHeaders(const QString& avi) {
    const qsizetype movi = readBytes(avi).indexOf("movi");
    ASSERT_GT(movi, 0);
    ASSERT_TRUE(QFile::resize(avi, movi + 4));
  }
  QStringList messageTexts() const {
    return dialogs.messageTexts();
  }
  FilmFolder films;
};

}  // namespace

TEST_F(Form1RoadTest, OpeningAnAviListsItsStreamsAndLoadsItsSubtitles) {
  const QString avi = makeFilm("My Films", "film");
  Form1& f = start();
  QString name = avi;
  ASSERT_TRUE(f.OpenAnAviFile(name, false, false));
  EXPECT_EQ(AviFile, avi);
  EXPECT_EQ(VideoLines, 576);
  EXPECT_EQ(VideoSystem, "PAL");
  EXPECT_EQ(f.Combo3->currentIndex(), 1);
  ASSERT_EQ(f.Info1->LineCount(), 2);
  EXPECT_EQ(f.Info1->Caption(1, 1), "Video");
  EXPECT_TRUE(f.Info1->Caption(1, 2).startsWith("720 x 576 - PAL - 25 fps, Length: 00:00:03.0"));
  EXPECT_TRUE(f.Info1->Caption(1, 2).endsWith("\r\nVideo"));
  EXPECT_EQ(f.Info1->Caption(2, 1), "Audio");
  // Sorted by their lower-case names, each in a tab of its own, and a new empty tab after them.
  EXPECT_EQ(Subtitles.SrtFiles(0), films.file("My Films/film.fr.srt"));
  EXPECT_EQ(Subtitles.SrtFiles(1), films.file("My Films/film.srt"));
  EXPECT_EQ(Subtitles.count(), 3);
  EXPECT_EQ(Subtitles.CurIdx, 2);
  EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join("; ").toStdString();
}

TEST_F(Form1RoadTest, ARelativePathIsMadeAbsolute) {
  makeFilm("rel", "film", false);
  Form1& f = start();
  const QString old = QDir::currentPath();
  QDir::setCurrent(films.file("rel"));
  QString name = "film.avi";
  EXPECT_TRUE(f.OpenAnAviFile(name, false, false));
  QDir::setCurrent(old);
  EXPECT_EQ(AviFile, films.file("rel/film.avi"));
}

TEST_F(Form1RoadTest, CreateDivXMakesTheFilmBesideTheAvi) {
  const QString avi = makeFilm("My Films", "film");
  installProgramTools(folder.path());
  Form1& f = start();
  ProgramOptions.deleteTemp = false;  // the bitmaps stay to compare with
  QString name = avi;
  ASSERT_TRUE(f.OpenAnAviFile(name, false, false));
  f.mnuMakeDivX_Click();
  EXPECT_EQ(messageTexts(), QStringList{"Creation Finished!"});
  const QString out = films.file("My Films/film.divx");
  const QJsonArray streams = probeStreams(out);
  ASSERT_EQ(streams.size(), 4);
  EXPECT_EQ(streams[0].toObject()["codec_type"].toString(), "video");
  EXPECT_EQ(streams[1].toObject()["codec_type"].toString(), "audio");
  EXPECT_EQ(streams[2].toObject()["codec_name"].toString(), "xsub");
  EXPECT_EQ(streams[3].toObject()["codec_name"].toString(), "xsub");
  EXPECT_EQ(frameMd5(avi, {"0:v"}), frameMd5(out, {"0:v"}));
  EXPECT_EQ(compareWithLinkerFile(out, 2, folder.file("tmp/linkerfile0.txt"), 720, 576), "");
  EXPECT_EQ(compareWithLinkerFile(out, 3, folder.file("tmp/linkerfile1.txt"), 720, 576), "");
  // The times are the SubRip file's.
  const QString linker = QString::fromLatin1(readBytes(folder.file("tmp/linkerfile1.txt")));
  EXPECT_TRUE(linker.contains("bmp10001.bmp 00:00:00.500 00:00:01.400 ")) << linker.toStdString();
  EXPECT_TRUE(linker.contains("bmp10002.bmp 00:00:01.600 00:00:02.500 "));
  EXPECT_TRUE(f.lblStatus->text().isEmpty());

  // Cleaned as the options say: with every temporary file to go, "tmp" is left empty.
  ProgramOptions.deleteTemp = true;
  ProgramOptions.ReplaceDivX = true;
  dialogs.messages.clear();
  f.mnuMakeDivX_Click();
  EXPECT_EQ(messageTexts(), QStringList{"Creation Finished!"});
  EXPECT_TRUE(QDir(folder.file("tmp")).entryList(QDir::Files).isEmpty());
}

TEST_F(Form1RoadTest, UnreadableAviIsNotLoadedAndCreateDivXAsksForOne) {
  films.write("bad/film.avi", "RIFF\x10\0\0\0AVI junk");
  Form1& f = start();
  QString name = films.file("bad/film.avi");
  EXPECT_FALSE(f.OpenAnAviFile(name, false, false));
  EXPECT_TRUE(AviFile.isEmpty());
  EXPECT_EQ(f.Info1->LineCount(), 0);
  EXPECT_EQ(messageTexts(),
            QStringList{"Error geting info for file\r\n" + name + " (byte 0): not an AVI file"});
  dialogs.messages.clear();
  f.mnuMakeDivX_Click();
  EXPECT_EQ(messageTexts(), QStringList{"Load a valid avi file"});
  EXPECT_FALSE(QFileInfo::exists(folder.file("tmp")));
}

// "/auto" on a film that cannot be read, with its subtitles beside it: the reason once (the
// subtitle file loading does not open the film again), then the road's own check.
TEST_F(Form1RoadTest, AutoOnAnUnreadableFilmSaysWhyOnce) {
  const QString bad = films.write("auto/film.avi", "RIFF\x10\0\0\0AVI junk");
  films.write("auto/film.srt", kEnglish);
  putSetting("Preview", "-1");
  start({"/auto", bad});
  EXPECT_TRUE(form->isUnloaded());
  EXPECT_EQ(messageTexts(), QStringList({"Error geting info for file\r\n" + bad + " (byte 0): not an AVI file",
                                         "Load a valid avi file"}));
  EXPECT_FALSE(QFileInfo::exists(folder.file("tmp")));
}

// A film that cannot be read after one that could: nothing of the first may be muxed with the
// second one's subtitles, and the reason is shown once, with no second word from the preview.
TEST_F(Form1RoadTest, AFailedOpenLeavesNoFilmLoaded) {
  const QString good = makeFilm("two", "a", false);
  QByteArray noise(5000, '\0');
  QRandomGenerator random(18);
  for (char& c : noise) c = char(random.bounded(256));
  noise[0] = 'x';  // surely no "RIFF"
  const QString bad = films.write("two/b.avi", noise);
  films.write("two/b.srt", kEnglish);
  installProgramTools(folder.path());
  putSetting("Preview", "-1");
  Form1& f = start();
  QString name = good;
  ASSERT_TRUE(f.OpenAnAviFile(name, false, false));
  ASSERT_EQ(FrameWidth, 720);
  ASSERT_FALSE(f.picPreview->shownPicture().isNull());
  ASSERT_TRUE(messageTexts().isEmpty()) << messageTexts().join("; ").toStdString();

  name = bad;
  EXPECT_FALSE(f.OpenAnAviFile(name, false, false));
  EXPECT_EQ(messageTexts(), QStringList{"Error geting info for file\r\n" + bad + " (byte 0): not an AVI file"});
  EXPECT_TRUE(AviFile.isEmpty());
  EXPECT_EQ(f.Info1->LineCount(), 0);
  EXPECT_EQ(FrameWidth, 0);
  EXPECT_EQ(FrameHeight, 0);
  EXPECT_EQ(FrameDib.hDib(), 0u);
  EXPECT_TRUE(f.picPreview->shownPicture().isNull());
  EXPECT_TRUE(f.mnuPreview->isChecked());
  // The subtitles beside it load all the same.
  EXPECT_EQ(Subtitles.SrtFiles(0), films.file("two/b.srt"));
  f.resize(900, 640);
  f.show();
  QCoreApplication::processEvents();
  f.grab().save(testOutputDir() + "/after-a-failed-open.png");

  dialogs.messages.clear();
  f.mnuMakeDivX_Click();
  EXPECT_EQ(messageTexts(), QStringList{"Load a valid avi file"});
  EXPECT_FALSE(QFileInfo::exists(films.file("two/a.divx")));
  EXPECT_FALSE(QFileInfo::exists(films.file("two/b.divx")));
  EXPECT_FALSE(QFileInfo::exists(folder.file("tmp")));
}

// A backslash is a legal character of a Linux file name, but the path helpers split at it:
// "sub\\evil.avi" would find its subtitles and put its output in the folder "sub".
TEST_F(Form1RoadTest, AFilmPathHoldingABackslashIsRefused) {
  const QString avi = makeFilm("odd", "film", false);
  QDir().mkpath(films.file("odd/sub"));
  const QString evil = films.file("odd/sub\\evil.avi");
  ASSERT_TRUE(QFile::copy(avi, evil));
  films.write("odd/sub/evil.srt", kEnglish);
  films.write("odd/sub\\evil.srt", kEnglish);
  installProgramTools(folder.path());
  Form1& f = start();
  QString name = avi;
  ASSERT_TRUE(f.OpenAnAviFile(name, false, false));
  name = evil;
  EXPECT_FALSE(f.OpenAnAviFile(name, false, false));
  EXPECT_EQ(messageTexts(),
            QStringList{"This path holds a backslash, which would be taken for a folder separator, and can not be "
                        "used: " + evil});
  EXPECT_TRUE(AviFile.isEmpty());
  EXPECT_EQ(f.Info1->LineCount(), 0);
  EXPECT_TRUE(Subtitles.SrtFiles(0).isEmpty());
  dialogs.messages.clear();
  f.mnuMakeDivX_Click();
  EXPECT_EQ(messageTexts(), QStringList{"Load a valid avi file"});
  EXPECT_FALSE(QFileInfo::exists(films.file("odd/sub/evil.divx")));
}

// A film whose main header gives no frame time and whose video stream a scale of 0 has no
// frame rate: it opens as NTSC, with every stream listed, rather than failing on a division.
TEST_F(Form1RoadTest, AFilmWithoutAFrameRateOpensAsNtsc) {
  const QString avi = makeFilm("norate", "film", false);
  ASSERT_TRUE(patchChunk(avi, "avih", 0, le32(0)));   // dwMicroSecPerFrame
  ASSERT_TRUE(patchChunk(avi, "strh", 20, le32(0)));  // the video stream's dwScale
  Form1& f = start();
  VideoLines = 576;
  VideoSystem = "PAL";
  QString name = avi;
  EXPECT_TRUE(f.OpenAnAviFile(name, false, false));
  EXPECT_EQ(AviFile, avi);
  EXPECT_EQ(VideoLines, 480);
  EXPECT_EQ(VideoSystem, "NTSC");
  EXPECT_EQ(f.Combo3->currentIndex(), 0);
  ASSERT_EQ(f.Info1->LineCount(), 2);
  EXPECT_TRUE(f.Info1->Caption(1, 2).startsWith("720 x 576 - NTSC - 0 fps, Length: 00:00:00.000\r\n"))
      << f.Info1->Caption(1, 2).toStdString();
  EXPECT_EQ(f.Info1->Caption(2, 1), "Audio");
  EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join("; ").toStdString();
}

TEST_F(Form1RoadTest, WithoutSubtitlesCreateDivXAsksForOne) {
  const QString avi = makeFilm("plain", "film", false);
  Form1& f = start();
  QString name = avi;
  ASSERT_TRUE(f.OpenAnAviFile(name, false, false));
  f.mnuMakeDivX_Click();
  EXPECT_EQ(messageTexts(), QStringList{"Load a subtitle file"});
  EXPECT_FALSE(QFileInfo::exists(folder.file("tmp")));
}

TEST_F(Form1RoadTest, UnknownStreamsNoWritesNothing) {
  const QString avi = makeFilm("My Films", "film");
  installProgramTools(folder.path());
  Form1& f = start();
  QString name = avi;
  ASSERT_TRUE(f.OpenAnAviFile(name, false, false));
  f.Info1->setCaption(2, 1, "Unknown");
  dialogs.answers = {MsgResult::No};
  f.mnuMakeDivX_Click();
  EXPECT_EQ(messageTexts(), QStringList{"There are unknown streams at loaded avi file. You want to remove them?"});
  EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::YesNo);
  EXPECT_FALSE(QFileInfo::exists(folder.file("tmp/divxmux.bat")));
  EXPECT_FALSE(QFileInfo::exists(films.file("My Films/film.divx")));
}

TEST_F(Form1RoadTest, CancelledToolPathDialogEndsSilently) {
  const QString avi = makeFilm("My Films", "film");
  Form1& f = start();
  QString name = avi;
  ASSERT_TRUE(f.OpenAnAviFile(name, false, false));
  shownDialogs.clear();
  f.mnuMakeDivX_Click();  // the fixture closes every dialog without its OK
  EXPECT_EQ(shownDialogs, std::vector<QString>{"frmAskForDivXMux"});
  EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join("; ").toStdString();
  EXPECT_FALSE(QFileInfo::exists(films.file("My Films/film.divx")));
}

// Another road (another program on the same folder, say) holds "tmp": the window waits in a
// modal dialog that says so, as the status line does, and repaints meanwhile; the run goes on
// once "tmp" is free, and Cancel gives it up without a word.
TEST_F(Form1RoadTest, CreateDivXWaitsWhileAnotherRoadHoldsTmp) {
  const QString avi = makeFilm("My Films", "film");
  installProgramTools(folder.path());
  Form1& f = start();
  f.resize(900, 640);
  f.show();
  QString name = avi;
  ASSERT_TRUE(f.OpenAnAviFile(name, false, false));
  const QString tmp = folder.file("tmp");
  const QString waiting = "Another DivX is being made in " + tmp + ". This one goes on when that one is done.";
  QDir().mkpath(tmp);
  for (const bool cancel : {true, false}) {
    TempFolderLock other;
    ASSERT_TRUE(other.open(tmp, nullptr));
    ASSERT_TRUE(other.tryLock());
    QString status, shown;
    setModalRunner([&](QDialog& dialog) {
      shownDialogs.push_back(dialog.objectName());
      if (dialog.objectName() != "TempFolderWait") return int(QDialog::Accepted);
      status = f.lblStatus->text();
      dialog.show();
      QCoreApplication::processEvents();
      for (QLabel* label : dialog.findChildren<QLabel*>()) shown += label->text();
      dialog.grab().save(testOutputDir() + "/waiting-for-tmp.png");
      if (cancel) return int(QDialog::Rejected);
      // Enter does not give the run up by accident.
      QTest::keyClick(&dialog, Qt::Key_Return);
      EXPECT_TRUE(dialog.isVisible());
      other.release();
      return dialog.exec();
    });
    shownDialogs.clear();
    dialogs.messages.clear();
    f.mnuMakeDivX_Click();
    EXPECT_EQ(shownDialogs, std::vector<QString>{"TempFolderWait"}) << cancel;
    EXPECT_EQ(status, waiting);
    EXPECT_EQ(shown, waiting);
    EXPECT_TRUE(f.lblStatus->text().isEmpty());
    EXPECT_EQ(messageTexts(), cancel ? QStringList{} : QStringList{"Creation Finished!"});
    EXPECT_EQ(QFileInfo::exists(films.file("My Films/film.divx")), !cancel);
  }
}

TEST_F(Form1RoadTest, AutoWithAPathHoldingBlanksMakesTheDivXAndEnds) {
  const QString avi = makeFilm("My Autos", "film one");
  installProgramTools(folder.path());
  start({"/auto", films.file("My Autos/film"), "one.avi"});
  EXPECT_FALSE(loaded);
  EXPECT_TRUE(form->isUnloaded());
  EXPECT_EQ(messageTexts(), QStringList{"Creation Finished!"});
  EXPECT_EQ(probeStreams(films.file("My Autos/film one.divx")).size(), 4);
}

TEST_F(Form1RoadTest, ToolPathDialogTakesOnlyAnExistingFile) {
  start();
  const QString tool = folder.write("elsewhere/DivXMux.exe", "tool");
  frmAskForDivXMux dialog(form.get());
  EXPECT_FALSE(DialogOK);
  // Browsing and cancelling leaves a typed path; a chosen file replaces it.
  dialog.Text1->setText("typed");
  dialog.Command1->click();
  EXPECT_EQ(dialog.Text1->text(), "typed");
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_TRUE(dialogs.fileRequests[0].mustExist);
  dialogs.fileAnswers.push_back(FileDialogResult{true, {tool}, 0});
  dialog.Command1->click();
  EXPECT_EQ(dialog.Text1->text(), tool);
  dialog.Text1->setText("   ");
  dialog.OKButton->click();
  dialog.Text1->setText(folder.file("elsewhere"));
  dialog.OKButton->click();
  dialog.Text1->setText(folder.file("nothing.exe"));
  dialog.OKButton->click();
  EXPECT_EQ(messageTexts(), QStringList({"Please set a path", "Please set a valid path", "Please set a valid path"}));
  EXPECT_FALSE(DialogOK);
  dialog.Text1->setText("  " + tool + " ");
  dialog.OKButton->click();
  EXPECT_TRUE(DialogOK);
  EXPECT_EQ(ProgramOptions.DivXMuxPath, tool);
  EXPECT_EQ(setting("DivXMuxPath"), tool);
  EXPECT_EQ(dialog.path(), tool);
}

TEST_F(Form1RoadTest, ToolPathDialogsLookRight) {
  start();
  frmAskForDivXMux divxmux(form.get());
  frmAskForbmptoxsub bmptoxsub(form.get());
  for (QDialog* d : {static_cast<QDialog*>(&divxmux), static_cast<QDialog*>(&bmptoxsub)}) {
    d->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(d->windowTitle(), "File not found");
    for (QLabel* l : d->findChildren<QLabel*>()) {
      if (l->isVisible() && !l->wordWrap()) {
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->objectName().toStdString();
      }
    }
    d->grab().save(testOutputDir() + "/" + d->objectName() + ".png");
    d->hide();
  }
  EXPECT_EQ(divxmux.Label7->text(), "https://kestrava.example.org/");
  EXPECT_EQ(bmptoxsub.Label6, nullptr);
}

TEST_F(Form1RoadTest, StreamPanelShowsAfterOpeningWhenTheOptionSaysSo) {
  const QString avi = makeFilm("My Films", "film", false);
  Form1& f = start();
  f.resize(900, 640);
  f.show();
  ProgramOptions.AutoShowAviInfo = true;
  QString name = avi;
  ASSERT_TRUE(f.OpenAnAviFile(name, false, false));
  QCoreApplication::processEvents();
  EXPECT_TRUE(f.Info1->isVisible());
  EXPECT_TRUE(f.toolbarButton(f.Toolbar2, "AviInfo")->isChecked());
  f.grab().save(testOutputDir() + "/streams.png");
}

// A script or a file manager tells success from failure by the exit code alone.
TEST_F(Form1RoadTest, AutoExitsWithZeroOnlyWhenThisRunMadeTheDivX) {
  const struct {
    const char* name;
    bool subtitles;
    bool cut;  // the film is cut short after its headers: the muxer finds no frame
    QString message;
    int exitCode;
  } cases[] = {{"made", true, false, "Creation Finished!", 0},
               {"no subtitles", false, false, "Can not find any subtitles", 1},
               {"the creation failed", true, true, "Creation failed", 1}};
  installProgramTools(folder.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString avi = makeFilm(c.name, "film", c.subtitles);
    if (c.cut) cutAfterHeaders(avi);
    dialogs.messages.clear();
    start({"/auto", avi});
    EXPECT_TRUE(form->isUnloaded());
    // The last message is the run's end (a cut film's frame cannot be grabbed either).
    ASSERT_FALSE(messageTexts().isEmpty());
    EXPECT_TRUE(messageTexts().back().startsWith(c.message)) << messageTexts().join("; ").toStdString();
    EXPECT_EQ(form->autoExitCode(), c.exitCode);
  }
}

// The console may have closed with the tool's words in it: "Creation failed" says them.
TEST_F(Form1RoadTest, AFailedCreationShowsTheToolsReason) {
  const QString avi = makeFilm("My Films", "film");
  installProgramTools(folder.path());
  Form1& f = start();
  QString name = avi;
  ASSERT_TRUE(f.OpenAnAviFile(name, false, false));
  cutAfterHeaders(avi);
  f.mnuMakeDivX_Click();
  ASSERT_EQ(messageTexts().size(), 1) << messageTexts().join("; ").toStdString();
  const QString text = messageTexts()[0];
  const QString reason = "the video stream has no frame (is the file cut short?)";
  EXPECT_TRUE(text.startsWith("Creation failed\n\nDivXMux.exe: ")) << text.toStdString();
  EXPECT_TRUE(text.endsWith(reason)) << text.toStdString();

  // As the user sees it.
  WidgetUi real;
  bool looked = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    poll.stop();
    looked = true;
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(label, nullptr);
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_TRUE(box->grab().save(testOutputDir() + "/creation-failed.png"));
    box->button(QMessageBox::Ok)->click();
  });
  poll.start();
  real.messageBox({text, "", MsgButtons::Ok, MsgIcon::None, &f});
  EXPECT_TRUE(looked);
}
