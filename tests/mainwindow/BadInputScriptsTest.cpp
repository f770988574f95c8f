// Batch command scripts that are no scripts, or scripts at the edges of what they can say, run
// from the batch menu or after a SubRip load: each says what is wrong in words, runs what it can,
// leaves the script as it was and the window ready for the next command.

#include <QTreeWidget>
#include <QTemporaryDir>
#include <functional>
#include <iostream>

#include "BadInputFixture.h"
#include "documents/BatchCommands.h"
#include "documents/BatchScript.h"

namespace kestrava {
namespace {

const QByteArray kRows =
    "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello there\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,000\r\nHe said, \"go\"\r\nshort\r\n\r\n"
    "3\r\n00:00:05,000 --> 00:00:06,000\r\n\"Quoted\", she said\r\n\r\n"
    "4\r\n00:00:07,000 --> 00:00:08,000\r\nTwo lines\r\nagain\r\n";

enum class RunFrom { Menu, AfterLoad };

struct ScriptCase {
  const char* name;
  RunFrom from;
  // Makes the script at the path given (a FIFO, a folder, a file).
  std::function<void(const QString&)> make;
  // The messages, "%1" standing for the script's path.
  QStringList messages;
  QStringList tags;  // of the four rows afterwards
};

QByteArray script(const QByteArray& commands) { return "# a script\r\n" + commands; }

class BadInputScripts : public test::BadInputFixture {
 protected:
  int menuIndex(const QString& name) const {
    for (std::size_t i = 0; i < form->mnuBatch.size(); ++i) {
      if (form->mnuBatch[i]->text() == name) return static_cast<int>(i);
    }
    return -1;
  }
  QStringList tags() const {
    QStringList all;
    for (const SubtitleRow& row : Subtitles.tab(0).rows) all << row.tag;
    return all;
  }
};

TEST_F(BadInputScripts, EachScriptSaysWhatIsWrongRunsWhatItCanAndStaysAsItWas) {
  const QString tenMegabytes(10 << 20, u'a');
  const std::vector<ScriptCase> cases = {
      {"a FIFO", RunFrom::AfterLoad, [](const QString& p) { test::makeFifo(p); },
       {"Can not read the batch commands file %1: it is a FIFO, not a regular file."},
       {"", "", "", ""}},
      {"a folder", RunFrom::AfterLoad, [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); },
       {"Can not read the batch commands file %1: it is a folder."},
       {"", "", "", ""}},
      // A binary file with a command line in it: nothing of it runs.
      {"a NUL", RunFrom::Menu,
       [](const QString& p) {
         test::writeFile(p, script(QByteArray("Select 2, \"\", \"\"\r\nPosAlignment 100, l\r\n\0\x01\x02", 40)));
       },
       {"Can not read the batch commands file %1: it holds NUL bytes, so it is no text."},
       {"", "", "", ""}},
      {"a 10 MB line", RunFrom::Menu,
       [&](const QString& p) { test::writeFile(p, script("Select 2, \"" + tenMegabytes.toLatin1() + "\", \"\"\r\n")); },
       {"Can not read the batch commands file %1: it is larger than 4 MB."},
       {"", "", "", ""}},
      {"numbers beyond 32 bits", RunFrom::Menu,
       [](const QString& p) {
         test::writeFile(p, script("Select 4294967298, \"\", \"\"\r\n"
                                   "PosAlignment 2147483648, l\r\n"
                                   "PosAlignment -2147483649, r\r\n"
                                   "Select 99999999999999999999999999, \"\", \"\"\r\n"
                                   "PosAlignment 1e400, c\r\n"
                                   "Select 2, \"\", \"\"\r\n"
                                   "PosAlignment 2147483647, l\r\n"
                                   "Select 1, \"\", \"\"\r\n"
                                   "PosAlignment -2147483648, r\r\n"));
       },
       {"Error in batch at line 2", "Error in batch at line 3", "Error in batch at line 4",
        "Error in batch at line 5", "Error in batch at line 6"},
       {"|-2147483648r", "|2147483647l", "|-2147483648r", "|2147483647l"}},
      // As the dialogs write them: in quotes, quotes doubled; the end text reversed.
      {"texts with commas and quotes", RunFrom::Menu,
       [](const QString& p) {
         QString error;
         ASSERT_TRUE(writeBatchScript(p,
                                      {"commas, \"quotes\"",
                                       {selectCommandLine({0, "he said, \"go\"", false, {}, false}),
                                        posAlignmentCommandLine({50, u'l'}),
                                        selectCommandLine({0, {}, false, "dias ehs ,\"", false}),
                                        posAlignmentCommandLine({60, u'r'})}},
                                      &error))
             << error.toStdString();
       },
       {},
       {"", "|50l", "|60r", ""}},
      // Older scripts cut fields at commas alone; a quote left open there is no field at all.
      {"a quote left open", RunFrom::Menu,
       [](const QString& p) { test::writeFile(p, script("Select , \"he said, \"\r\nPosAlignment 70, c\r\n")); },
       {"Error in batch at line 2"},
       {"", "", "", ""}},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = folder.file(QString("scripts %1.kvx").arg(&c - cases.data()));
    if (c.from == RunFrom::Menu) {
      c.make(path);
    } else {
      test::writeFile(path, script(""));  // listed; made what it is below
    }
    dialogs.messages.clear();
    Form1& f = startAfresh();
    ProgramOptions.LoadAviAuto = false;
    const QString film = folder.write("film.srt", kRows);
    if (c.from == RunFrom::Menu) {
      ASSERT_TRUE(f.LoadFileToList(film, true));
      const int entry = menuIndex(QFileInfo(path).fileName());
      ASSERT_GT(entry, 0);
      const Kept kept = keep({path, film, folder.file("Kestrava.ini")});
      f.mnuBatch[std::size_t(entry)]->trigger();
      expectKept(kept);
    } else {
      QFile::remove(path);
      c.make(path);
      ProgramOptions.BatchToRun = path;
      const Kept kept = keep({path, film, folder.file("Kestrava.ini")});
      dialogs.fileAnswers.push_back({true, {film}, 0});
      f.mnuOpenSrt->trigger();
      expectKept(kept);
      EXPECT_EQ(Subtitles.tab(0).rows.size(), 4u) << "the subtitles load all the same";
    }
    QStringList expected;
    for (QString m : c.messages) expected << m.replace("%1", path);
    EXPECT_EQ(messageTexts(), expected);
    EXPECT_EQ(tags(), c.tags);
    expectAnswersNextCommand();
    closeForm();
    expectSettingsWhole();
    if (QFileInfo(path).isDir()) {
      QDir(path).removeRecursively();
    } else {
      QFile::remove(path);
    }
  }
}

// Positions at both ends of the 32-bit range, as a script may give them, reach the DivX road:
// the one far below the frame and the one far above it are placed at its edges, and the film
// is made.
TEST_F(BadInputScripts, PositionsAtThe32BitEdgesReachTheRoad) {
  QTemporaryDir films;
  const QString avi = test::makeAvi(films.filePath("film.avi"), {}).value_or(QString());
  ASSERT_FALSE(avi.isEmpty());
  test::writeFile(films.filePath("film.srt"), kRows);
  const QString path = folder.write("edges.kvx", script("Select 1, \"\", \"\"\r\nPosAlignment -2147483648, c\r\n"
                                                        "Select 2, \"\", \"\"\r\nPosAlignment 2147483647, c\r\n"));
  test::installProgramTools(folder.path());
  Form1& f = startAfresh();
  ProgramOptions.deleteTemp = false;
  QString name = avi;
  ASSERT_TRUE(f.OpenAnAviFile(name, false, false));
  ASSERT_EQ(Subtitles.tab(0).rows.size(), 4u);
  Subtitles.CurIdx = 0;
  f.RunBatch(path);
  ASSERT_EQ(tags(), QStringList({"|-2147483648c", "|2147483647c", "|-2147483648c", "|2147483647c"}));
  f.mnuMakeDivX->trigger();
  const QString outside = "bmptoxsub.exe: warning: linkerfile0.txt:%1: the picture lies outside the 720 x 576 "
                          "canvas and is left out";
  EXPECT_EQ(messageTexts(), QStringList{"Creation Finished!\n\n" + outside.arg(15) + "\n" + outside.arg(17)});
  EXPECT_EQ(test::probeStreams(films.filePath("film.divx")).size(), 3);
  const QStringList lines = QString::fromLatin1(test::readBytes(folder.file("tmp/linkerfile0.txt"))).split("\r\n");
  const QStringList entries = lines.filter(QRegularExpression("^bmp0000"));
  ASSERT_EQ(entries.size(), 4) << lines.join("|").toStdString();
  EXPECT_TRUE(entries[0].endsWith(" 32767")) << entries[0].toStdString();
  EXPECT_TRUE(entries[1].endsWith(" 000")) << entries[1].toStdString();
  EXPECT_TRUE(entries[2].endsWith(" 32767")) << entries[2].toStdString();
  EXPECT_TRUE(entries[3].endsWith(" 000")) << entries[3].toStdString();
  expectAnswersNextCommand();
}

}  // namespace
}  // namespace kestrava
