#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/DialogConvention.h"
#include "Form1Fixture.h"
#include "ToolFixtures.h"
#include "authoring/widgets/frmBatch.h"
#include "mainwindow/widgets/BatchWaitDialog.h"

using namespace kestrava;
using namespace kestrava::test;

namespace {

// The results are titled with the running program's name: here the test's.
const QString kResultsTitle = "Batch results - test_mainwindow";

const QByteArray kSubtitles =
    "1\r\n00:00:00,200 --> 00:00:00,600\r\nFirst line\r\n\r\n"
    "2\r\n00:00:00,700 --> 00:00:00,900\r\nSecond line\r\n\r\n";

class Form1BatchTest : public Form1Fixture {
 protected:
  void SetUp() override {
    Form1Fixture::SetUp();
    putSetting("ShowWelcome", "0");
    putSetting("ShowDos", "0");  // the batch runs hidden: no terminal here
    // The preview's frame is the film's first: the tiny films have no frame 50, and the grab
    // says so even during a batch run.
    putSetting("FrameForPreview", "-1");
    QDir().mkpath(films());
  }
  void TearDown() override {
    setModalRunner(previous_);
    Form1Fixture::TearDown();
  }
  QString films() const { return folder.file("films"); }
  // A tiny film, with its SubRip file beside it when asked.
  QString makeFilm(const QString& name, bool subtitles) {
    AviFixture f;
    f.seconds = 1;
    f.width = 320;
    f.height = 240;
    QString error;
    const auto avi = makeAvi(films() + "/" + name + ".avi", f, &error);
    EXPECT_TRUE(avi) << error.toStdString();
    if (subtitles) folder.write("films/" + name + ".srt", kSubtitles);
    return avi.value_or(QString());
  }
  // Runs "Batch convert..." with `fill` acting in the dialog (it is shown, as the user sees it).
  void runBatch(const std::function<void(frmBatch&)>& fill) {
    previous_ = setModalRunner([this, fill](QDialog& dialog) {
      shownDialogs.push_back(dialog.objectName());
      if (auto* batch = qobject_cast<frmBatch*>(&dialog)) {
        batch->show();
        fill(*batch);
        return batch->result();
      }
      return static_cast<int>(QDialog::Accepted);  // any other dialog closes without its OK
    });
    form->mnuBatchConvert_Click();
  }
  void add(frmBatch& dialog, const QStringList& files) {
    dialogs.fileAnswers.push_back({true, files, 0});
    dialog.Command1->click();
  }
  // The one result message ("" when there is none, or more than one message).
  QString results() const {
    if (dialogs.messages.size() != 1 || dialogs.messages[0].title != kResultsTitle) return QString();
    EXPECT_EQ(dialogs.messages[0].icon, MsgIcon::None);
    EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::Ok);
    return dialogs.messages[0].text;
  }
  QStringList messageTexts() const {
    QStringList texts;
    for (const MessageRequest& m : dialogs.messages) texts << m.title + ": " + m.text;
    return texts;
  }
  static QString quoted(const QString& path) { return "\"" + path + "\""; }

  ModalRunner previous_;
};

}  // namespace

// A good film with its subtitles, one without, and one that cannot be read, the good one listed
// twice (by "Add" and again by the folder button): each line in list order, and the good film
// converted once.
TEST_F(Form1BatchTest, TheResultListsEveryFilmThatDidNotGoThrough) {
  const QString good = makeFilm("good", true);
  const QString plain = makeFilm("plain", false);
  const QString bad = folder.write("films/bad.avi", "RIFF\x10\0\0\0AVI junk");
  installProgramTools(folder.path());
  start();
  runBatch([&](frmBatch& d) {
    add(d, {good});
    dialogs.folderAnswers.push_back({true, films()});
    d.Command4->click();
    d.OKButton->click();
  });
  EXPECT_EQ(shownDialogs, std::vector<QString>{"frmBatch"});
  EXPECT_EQ(results(), "Error opening file " + quoted(bad) + "\r\n" +  //
                           "Can not find any subtitles for " + quoted(plain) + "\r\n")
      << messageTexts().join("; ").toStdString();
  const QJsonArray streams = probeStreams(films() + "/good.divx");
  ASSERT_EQ(streams.size(), 3);
  EXPECT_EQ(streams[2].toObject()["codec_name"].toString(), "xsub");
  EXPECT_FALSE(QFileInfo::exists(films() + "/good_.divx")) << "converted twice";
  EXPECT_FALSE(QFileInfo::exists(films() + "/plain.divx"));
  // After the run no subtitle file is loaded, the last film of the list stays loaded, and the
  // checks that stay silent during the run speak again.
  EXPECT_FALSE(BatchRunning);
  EXPECT_TRUE(Subtitles.SrtFiles(0).isEmpty());
  EXPECT_EQ(AviFile, plain);
  EXPECT_TRUE(QDir(folder.file("tmp")).entryList(QDir::Files).isEmpty());
}

// The road's refusals stop no list: a film with an empty SubRip file and one whose path holds
// a double quote each get their line and, under it, the reason, and the good film after them
// goes through; the one message is the results.
TEST_F(Form1BatchTest, ARefusedFilmGivesItsReasonAndTheListGoesOn) {
  const QString empty = makeFilm("empty", false);
  folder.write("films/empty.srt", "");
  const QString quotedFilm = makeFilm("say \"hi\"", true);
  const QString good = makeFilm("good", true);
  installProgramTools(folder.path());
  start();
  runBatch([&](frmBatch& d) {
    add(d, {empty, quotedFilm, good});
    d.OKButton->click();
  });
  EXPECT_EQ(shownDialogs, std::vector<QString>{"frmBatch"});
  EXPECT_EQ(results(), "Convert failed with file " + quoted(empty) + "\r\n" +                              //
                           "  The subtitle file " + films() + "/empty.srt holds no lines: close its tab or " +  //
                           "open a file that has lines.\r\n" +                                               //
                           "Convert failed with file " + quoted(quotedFilm) + "\r\n" +                       //
                           "  This path holds a double quote and can not be used: " + quotedFilm + "\r\n")
      << messageTexts().join("; ").toStdString();
  EXPECT_EQ(probeStreams(films() + "/good.divx").size(), 3);
  EXPECT_FALSE(BatchRunning);
}

TEST_F(Form1BatchTest, AListThatAllGoesThroughSaysAllSeemsToBeOk) {
  const QString good = makeFilm("good", true);
  installProgramTools(folder.path());
  start();
  ProgramOptions.RunDivX = true;  // never in batch conversion
  runBatch([&](frmBatch& d) {
    add(d, {good});
    d.OKButton->click();
  });
  EXPECT_EQ(results(), "All seems to be ok") << messageTexts().join("; ").toStdString();
  EXPECT_TRUE(QFileInfo::exists(films() + "/good.divx"));
}

// The menu item runs the command once: one dialog, one run.
TEST_F(Form1BatchTest, TheMenuItemShowsTheListOnce) {
  start();
  previous_ = setModalRunner([this](QDialog& dialog) {
    shownDialogs.push_back(dialog.objectName());
    return static_cast<int>(QDialog::Rejected);
  });
  form->mnuBatchConvert->trigger();
  EXPECT_EQ(form->mnuBatchConvert->text(), "Batch convert...");
  EXPECT_EQ(shownDialogs, std::vector<QString>{"frmBatch"});
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Form1BatchTest, OkWithAnEmptyListKeepsTheDialogOpen) {
  start();
  bool stillOpen = false;
  runBatch([&](frmBatch& d) {
    d.OKButton->click();
    stillOpen = d.isVisible();
    d.CancelButton->click();
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(messageTexts(), QStringList{"Kestrava: Plaese add some files"});
}

TEST_F(Form1BatchTest, CancelEscOrTheCloseBoxStartNothing) {
  const QString good = makeFilm("good", true);
  installProgramTools(folder.path());
  start();
  const std::function<void(frmBatch&)> ways[] = {[](frmBatch& d) { d.CancelButton->click(); },
                                                 [](frmBatch& d) { QTest::keyClick(&d, Qt::Key_Escape); },
                                                 [](frmBatch& d) { d.close(); }};
  for (const auto& cancel : ways) {
    runBatch([&](frmBatch& d) {
      add(d, {good});
      cancel(d);
    });
    setModalRunner(previous_);
  }
  EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join("; ").toStdString();
  EXPECT_TRUE(AviFile.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(folder.file("tmp")));
  EXPECT_FALSE(QFileInfo::exists(films() + "/good.divx"));
}

// With replacing on, "film.avi" writes "film.divx": the old "film.divx" listed after it is
// gone by then, and its entry fails instead of making "film.divx.divx" of the new film. When
// the muxer fails, the old "film.divx" that survives is no success for "film.avi".
TEST_F(Form1BatchTest, ReplacingAListedOutputFailsThatEntry) {
  for (const bool failingMuxer : {false, true}) {
    SCOPED_TRACE(failingMuxer);
    QDir(films()).removeRecursively();
    QDir().mkpath(films());
    const QString avi = makeFilm("film", true);
    const QString old = films() + "/film.divx";
    ASSERT_TRUE(QFile::copy(avi, old));  // an older output, itself a film
    installProgramTools(folder.path());
    if (failingMuxer) {
      const QString muxer = folder.file("DivXMux.exe");
      QFile::remove(muxer);
      folder.write("DivXMux.exe", "#!/bin/sh\nexit 1\n");
      QFile::setPermissions(muxer, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QByteArray before = readBytes(old);
    start();
    ProgramOptions.ReplaceDivX = true;
    dialogs.messages.clear();
    runBatch([&](frmBatch& d) {
      add(d, {avi, old});
      d.OKButton->click();
    });
    setModalRunner(previous_);
    EXPECT_FALSE(QFileInfo::exists(films() + "/film.divx.divx"));
    if (failingMuxer) {
      EXPECT_EQ(results(), "Convert failed with file " + quoted(avi) + "\r\n" +  //
                               "Convert failed with file " + quoted(old) + "\r\n")
          << messageTexts().join("; ").toStdString();
      EXPECT_EQ(readBytes(old), before);
    } else {
      EXPECT_EQ(results(), "Convert failed with file " + quoted(old) + "\r\n") << messageTexts().join("; ").toStdString();
      EXPECT_EQ(probeStreams(old).size(), 3);  // the new film, with its subtitles
    }
  }
}

// A tool-path dialog cancelled on the way fails that film, and the run leaves BatchRunning
// cleared for the checks that follow.
TEST_F(Form1BatchTest, ACancelledToolDialogFailsTheFilmAndClearsBatchRunning) {
  const QString good = makeFilm("good", true);
  start();
  runBatch([&](frmBatch& d) {
    add(d, {good});
    d.OKButton->click();
  });
  EXPECT_EQ(shownDialogs, (std::vector<QString>{"frmBatch", "frmAskForDivXMux"}));
  EXPECT_EQ(results(), "Convert failed with file " + quoted(good) + "\r\n") << messageTexts().join("; ").toStdString();
  EXPECT_FALSE(BatchRunning);
}

// Cancel in the wait for a film's batch asks whether to stop the whole list: Yes leaves the
// films after it untried, without a line, and says how many; No goes on with the next film.
TEST_F(Form1BatchTest, CancellingTheWaitAsksWhetherToStopTheList) {
  const QString a = makeFilm("a", true);
  const QString b = makeFilm("b", true);
  installProgramTools(folder.path());
  // A muxer that takes its time, so the wait is surely there to be cancelled.
  const QString muxer = folder.file("DivXMux.exe");
  QFile::remove(muxer);
  folder.write("DivXMux.exe", "#!/bin/sh\nexec sleep 30\n");
  QFile::setPermissions(muxer, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  start();
  for (const bool stop : {true, false}) {
    SCOPED_TRACE(stop);
    dialogs.messages.clear();
    dialogs.answers = {stop ? MsgResult::Yes : MsgResult::No};
    int cancels = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* wait = qobject_cast<BatchWaitDialog*>(w);
        if (wait && wait->isVisible() && wait->cmdCancel->isEnabled()) {
          ++cancels;
          wait->cmdCancel->click();
        }
      }
    });
    watch.start(50);
    runBatch([&](frmBatch& d) {
      add(d, {a, b});
      d.OKButton->click();
    });
    watch.stop();
    setModalRunner(previous_);
    ASSERT_GE(dialogs.messages.size(), 2u) << messageTexts().join("; ").toStdString();
    EXPECT_EQ(dialogs.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("Stop converting the list?"));
    if (stop) {
      EXPECT_EQ(cancels, 1);
      EXPECT_EQ(results().isEmpty(), true);  // two messages: the question and the results
      EXPECT_EQ(dialogs.messages.back().text, "Convert failed with file " + quoted(a) + "\r\n" +
                                                  "Stopped: 1 file(s) of the list not converted\r\n");
    } else {
      // The second film is the last: its cancel asks nothing.
      EXPECT_EQ(cancels, 2);
      EXPECT_EQ(dialogs.messages.size(), 2u);
      EXPECT_EQ(dialogs.messages.back().text, "Convert failed with file " + quoted(a) + "\r\n" +
                                                  "Convert failed with file " + quoted(b) + "\r\n");
    }
    EXPECT_EQ(dialogs.messages.back().title, kResultsTitle);
    EXPECT_FALSE(BatchRunning);
  }
}
