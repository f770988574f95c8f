#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>

#include "Form1Fixture.h"
#include "ToolFixtures.h"
#include "platform/ProgramFolder.h"

using namespace kestrava;
using namespace kestrava::test;

namespace {

// A stream name holding every character a command interpreter gives a meaning, line breaks,
// a shell's command substitutions and a muxer's own switches, within the 64 bytes a stream
// name keeps; and the name as the batch file carries it: " ( ) & | < > ^ % ! and the line
// breaks taken out, the rest kept.
const QString kVideoName = QString::fromUtf8("Video &spy|calc\"()%!^<>$(id)`id`\rspy\ndivxmux.exe -o evil.divx \xc3\xbc");
const QString kVideoClean = QString::fromUtf8("Video spycalc$id`id`spydivxmux.exe -o evil.divx \xc3\xbc");
// The panel's column 2 is details, CR LF, name: the name is what follows the last CR LF.
const QString kAudioName = QStringLiteral("Audio 1 & calc\r\nAudio | spy");
const QString kAudioClean = QStringLiteral("Audio  spy");
// Tabs' languages as the settings or a tab record may hold them, and their codes in the batch
// file.
const QString kFrenchLanguage = QStringLiteral("fr&spy|calc\"x\"(y)%PATH%!z!^<a>b FRENCH");
const QString kFrenchCode = QStringLiteral("frspycalcxyPATHzab");
const QString kGermanLanguage = QStringLiteral("de;spy`calc`\t$(spy) GERMAN");
const QString kGermanCode = QStringLiteral("de;spy`calc`$spy");

// Programs named as the words of those names, and as our tools, which note that they ran.
const QStringList kSpyNames = {"spy", "calc", "cmd", "cmd.exe", "divxmux", "sh.exe"};
const QStringList kToolNames = {"divxmux.exe", "DivXMux.exe", "bmptoxsub.exe"};

void writeProgram(const QString& path, const QByteArray& script) {
  writeFile(path, script);
  ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

QByteArray spyScript(const QString& log) {
  return "#!/bin/sh\nprintf '%s\\n' \"$0 $*\" >> '" + QFile::encodeName(log) + "'\n";
}

class HostileNamesTest : public Form1Fixture {
 protected:
  void TearDown() override {
    if (!path_.isNull()) qputenv("PATH", path_);
    Form1Fixture::TearDown();
  }
  // Puts a folder of spies before everything else on PATH.
  void putOnPath(const QString& folder) {
    path_ = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(folder) + ":" + path_);
  }
  void restorePath() {
    qputenv("PATH", path_);
    path_ = QByteArray();
  }
  QStringList messageTexts() const {
    return dialogs.messageTexts();
  }
  QTemporaryDir logs;
  QTemporaryDir films;

 private:
  QByteArray path_;
};

}  // namespace

// A film whose stream names, folder, file name and tabs' languages hold everything a command
// interpreter would act on goes the whole road to its ".divx": the batch file holds exactly its
// lines with the names stripped and every path in quotes, the runner starts nothing but the two
// tools of "tmp", each name reaching the muxer as one argument, and the film carries the names
// as the batch file gave them.
TEST_F(HostileNamesTest, NothingInAFilmsNamesHasAMeaningOnTheWayToTheDivX) {
  const QString spyLog = logs.filePath("spies.log");
  const QString toolLog = logs.filePath("tools.log");
  ASSERT_FALSE(toolLog.contains('\''));
  ASSERT_FALSE(binDir().contains('\''));

  // The program folder and the film's folder and name hold blanks, brackets, "&", non-ASCII
  // letters and the rest.
  const QString program = folder.file(QString::fromUtf8("Prog & (x) [y] \xc3\x9cn\xc3\xaf"));
  ASSERT_TRUE(QDir().mkpath(program + "/tmp"));
  setProgramFolder(program);
  writeFile(program + "/Kestrava.ini", ("[General]\r\nShowWelcome=0\r\nShowDos=0\r\ndeleteTemp=0\r\nLanguage0=" +
                                        kFrenchLanguage + "\r\nLanguage1=" + kGermanLanguage + "\r\n")
                                           .toUtf8());
  for (const QString& tool : {QStringLiteral("DivXMux.exe"), QStringLiteral("bmptoxsub.exe")}) {
    writeProgram(program + "/" + tool,
                 "#!/bin/sh\n{ printf 'run %s\\n' \"$0\"; for a in \"$@\"; do printf 'arg %s\\n' \"$a\"; done; } >> '" +
                     QFile::encodeName(toolLog) + "'\nexec '" + QFile::encodeName(binDir() + "/" + tool) + "' \"$@\"\n");
  }
  ASSERT_TRUE(QFile::copy(binDir() + "/kestrava-batch", program + "/kestrava-batch"));

  const QString filmFolder = films.filePath(QString::fromUtf8("My Films & [\xc3\x9cn\xc3\xaf] (1) %PATH% !x! ^ 'q'"));
  ASSERT_TRUE(QDir().mkpath(filmFolder));
  const QString base = filmFolder + QString::fromUtf8("/Film & (1) [x] \xc3\xa9t\xc3\xa9 %OS% !y!");
  AviFixture f;
  f.seconds = 2;
  f.extraArgs = {"-metadata:s:v:0", "title=" + kVideoName, "-metadata:s:a:0", "title=" + kAudioName};
  QString error;
  const auto made = makeAvi(films.filePath("plain.avi"), f, &error);
  ASSERT_TRUE(made) << error.toStdString();
  const QString avi = base + ".avi";
  ASSERT_TRUE(QFile::rename(*made, avi));
  writeFile(base + ".fr.srt", "1\r\n00:00:00,200 --> 00:00:00,900\r\n& | spy\r\n\r\n");
  writeFile(base + ".srt", "1\r\n00:00:01,000 --> 00:00:01,800\r\n\"(calc)\" %PATH%\r\n\r\n");

  // Spies wherever a runner that searched for its programs, or a shell, would find them:
  // PATH, the program folder, "tmp" itself and the film's folder.
  const QString spies = logs.filePath("bin");
  ASSERT_TRUE(QDir().mkpath(spies));
  for (const QString& name : kSpyNames + kToolNames) writeProgram(spies + "/" + name, spyScript(spyLog));
  for (const QString& name : kSpyNames) {
    writeProgram(program + "/" + name, spyScript(spyLog));
    writeProgram(program + "/tmp/" + name, spyScript(spyLog));
  }
  for (const QString& name : kSpyNames + kToolNames) writeProgram(filmFolder + "/" + name, spyScript(spyLog));

  Form1& form = start();
  QString name = avi;
  ASSERT_TRUE(form.OpenAnAviFile(name, false, false));
  ASSERT_EQ(Subtitles.SrtFiles(0), base + ".fr.srt");
  ASSERT_EQ(Subtitles.SrtFiles(1), base + ".srt");
  // The window takes only a language of its list from the settings ...
  EXPECT_EQ(Subtitles.Language(0), "en ENGLISH");
  EXPECT_EQ(Subtitles.Language(1), "en ENGLISH");
  // ... but the road takes the tab records as they are.
  Subtitles.Language(0) = kFrenchLanguage;
  Subtitles.Language(1) = kGermanLanguage;
  putOnPath(spies);
  form.mnuMakeDivX_Click();
  restorePath();
  EXPECT_EQ(messageTexts(), QStringList{"Creation Finished!"});

  const QString tmp = program + "/tmp";
  const QString output = base + ".divx";
  const QString mux = "divxmux.exe -v (" + kVideoClean + ") \"" + avi + "\" -a #1 (" + kAudioClean + ") \"" + avi +
                      "\" -s (Subtitle - " + kFrenchCode + ";02) aXsub0.xsub -s (Subtitle - " + kGermanCode +
                      ";02) aXsub1.xsub -o \"" + output + "\"";
  const QStringList lines = QString::fromUtf8(readBytes(tmp + "/divxmux.bat")).split("\r\n");
  EXPECT_EQ(lines, QStringList({"", "cd \"" + tmp + "\"", "bmptoxsub.exe linkerfile0.txt aXsub0.xsub",
                                "bmptoxsub.exe linkerfile1.txt aXsub1.xsub", mux, ""}));

  // What ran, with each of its arguments on a line of its own.
  const QStringList ran = QString::fromUtf8(readBytes(toolLog)).split('\n', Qt::SkipEmptyParts);
  const QStringList expected = {
      "run " + tmp + "/bmptoxsub.exe", "arg linkerfile0.txt", "arg aXsub0.xsub",
      "run " + tmp + "/bmptoxsub.exe", "arg linkerfile1.txt", "arg aXsub1.xsub",
      "run " + tmp + "/DivXMux.exe", "arg -v", "arg (" + kVideoClean + ")", "arg " + avi, "arg -a", "arg #1",
      "arg (" + kAudioClean + ")", "arg " + avi, "arg -s", "arg (Subtitle - " + kFrenchCode + ";02)",
      "arg aXsub0.xsub", "arg -s", "arg (Subtitle - " + kGermanCode + ";02)", "arg aXsub1.xsub", "arg -o",
      "arg " + output};
  EXPECT_EQ(ran, expected);
  EXPECT_FALSE(QFile::exists(spyLog)) << readBytes(spyLog).toStdString();
  for (const QString& place : {tmp, filmFolder, program}) EXPECT_FALSE(QFile::exists(place + "/evil.divx")) << place.toStdString();

  const QJsonArray streams = probeStreams(output);
  ASSERT_EQ(streams.size(), 4);
  const QStringList titles = {kVideoClean, kAudioClean, "Subtitle - " + kFrenchCode + ";02",
                              "Subtitle - " + kGermanCode + ";02"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(streams[i].toObject()["tags"].toObject()["title"].toString(), titles[i]) << i;
  }
  EXPECT_EQ(streams[2].toObject()["codec_name"].toString(), "xsub");
  EXPECT_EQ(streams[3].toObject()["codec_name"].toString(), "xsub");
}
