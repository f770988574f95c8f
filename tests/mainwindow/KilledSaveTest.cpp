#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <gtest/gtest.h>
#include <map>

#include "TestSupport.h"
#include "settings/Options.h"

using namespace kestrava;
using namespace kestrava::test;

namespace {

constexpr int kKills = 200;

QString saveLoop() { return QDir(QCoreApplication::applicationDirPath()).filePath("kestrava_saveloop"); }

void saveOnce(const QStringList& args) {
  const ProcessResult run = runProgram(saveLoop(), args);
  ASSERT_EQ(run.exitCode, 0) << args.join(' ').toStdString() << ": " << run.err.toStdString();
}

// The helper's next line of output.
QByteArray nextLine(QProcess& saver) {
  while (!saver.canReadLine()) {
    if (!saver.waitForReadyRead(30000)) {
      ADD_FAILURE() << "the saver says nothing: " << saver.readAllStandardError().toStdString();
      return {};
    }
  }
  return saver.readLine();
}

// Starts the helper saving over and over, lets it save for a random while and kills it
// (SIGKILL: nothing of the program runs after it). The while counts whole saves first, so
// kills come in the first save, the second or the third however long a save takes.
void killWhileSaving(const QStringList& args, QRandomGenerator& random) {
  QProcess saver;
  saver.setProcessChannelMode(QProcess::SeparateChannels);
  saver.start(saveLoop(), args);
  ASSERT_TRUE(saver.waitForStarted(30000));
  ASSERT_EQ(nextLine(saver), "ready\n");
  for (int saves = random.bounded(3); saves > 0; --saves) ASSERT_EQ(nextLine(saver), "saved\n");
  QThread::usleep(random.bounded(50000));
  saver.kill();
  ASSERT_TRUE(saver.waitForFinished(30000));
  ASSERT_EQ(saver.exitStatus(), QProcess::CrashExit) << "the saver ended on its own";
}

// A settings file as its lines: the section line, then "key=value" lines, each ended by CR LF.
struct SettingsLines {
  std::vector<QString> keys;
  std::map<QString, QString> values;
};

SettingsLines readSettings(const QString& path) {
  SettingsLines read;
  const QByteArray bytes = readBytes(path);
  EXPECT_TRUE(bytes.endsWith("\r\n")) << "the last line is cut: " << bytes.right(40).toStdString();
  QList<QByteArray> lines = bytes.split('\n');
  lines.removeLast();
  EXPECT_FALSE(lines.isEmpty());
  if (lines.isEmpty()) return read;
  EXPECT_EQ(lines.takeFirst(), "[General]\r");
  for (const QByteArray& line : lines) {
    const QString text = QString::fromUtf8(line);
    const qsizetype eq = text.indexOf('=');
    EXPECT_TRUE(eq > 0 && text.endsWith('\r')) << "a torn line: " << line.toStdString();
    if (eq <= 0) continue;
    read.keys.push_back(text.left(eq));
    read.values[text.left(eq)] = text.mid(eq + 1).chopped(1);
  }
  return read;
}

// The keys the options are saved under, all in one replace of the file.
std::vector<QString> optionKeys() {
  TempProgramFolder scratch;
  scratch.write("Kestrava.ini", "[General]\r\n");
  EXPECT_TRUE(saveOptions(Options{}, 0));
  return readSettings(scratch.file("Kestrava.ini")).keys;
}

QStringList entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What a kill may leave beside the files: the one pending file of the write it ended, never
// one more each time.
void expectOnlyFiles(const QString& folder, QStringList files, const QString& written) {
  const QStringList left = entries(folder);
  if (left.contains("." + written + ".part")) files << "." + written + ".part";
  files.sort();
  EXPECT_EQ(left, files);
}

}  // namespace

// The main window's save writes its keys one by one and the options go in one replace, each
// write a whole new file: killed at any moment of saving, the file holds every key, each with
// its old or its new value, the options all old or all new, and no line half written.
TEST(KilledSave, TheSettingsFileIsWholeAfterEveryKill) {
  const QByteArray seed = "[General]\r\nShowWelcome=0\r\n";
  TempProgramFolder setA, setB, killed;
  setA.write("Kestrava.ini", seed);
  setB.write("Kestrava.ini", seed);
  ASSERT_NO_FATAL_FAILURE(saveOnce({"settings", setA.path(), "0"}));
  ASSERT_NO_FATAL_FAILURE(saveOnce({"settings", setB.path(), "1"}));
  const SettingsLines a = readSettings(setA.file("Kestrava.ini"));
  const SettingsLines b = readSettings(setB.file("Kestrava.ini"));
  ASSERT_EQ(a.keys, b.keys);
  ASSERT_GT(a.keys.size(), 100u);
  std::vector<QString> changingOptions;
  for (const QString& key : optionKeys()) {
    if (a.values.at(key) != b.values.at(key)) changingOptions.push_back(key);
  }
  ASSERT_GT(changingOptions.size(), 20u);

  ASSERT_TRUE(QFile::copy(setA.file("Kestrava.ini"), killed.file("Kestrava.ini")));
  const quint32 seedOfRun = QRandomGenerator::global()->generate();
  SCOPED_TRACE(testing::Message() << "random seed " << seedOfRun);
  QRandomGenerator random(seedOfRun);
  int mixed = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(testing::Message() << "kill " << kill);
    ASSERT_NO_FATAL_FAILURE(killWhileSaving({"settings", killed.path(), "loop"}, random));
    const SettingsLines left = readSettings(killed.file("Kestrava.ini"));
    ASSERT_EQ(left.keys, a.keys);
    int fromB = 0;
    for (const QString& key : a.keys) {
      const QString& value = left.values.at(key);
      ASSERT_TRUE(value == a.values.at(key) || value == b.values.at(key)) << key.toStdString() << "=" << value.toStdString();
      fromB += value != a.values.at(key) ? 1 : 0;
    }
    const bool optionsFromB = left.values.at(changingOptions.front()) == b.values.at(changingOptions.front());
    for (const QString& key : changingOptions) {
      ASSERT_EQ(left.values.at(key) == b.values.at(key), optionsFromB) << key.toStdString();
    }
    mixed += fromB > 0 && left.values != a.values && left.values != b.values ? 1 : 0;
    expectOnlyFiles(killed.path(), {"Kestrava.ini"}, "Kestrava.ini");
  }
  // The next save takes up what the last kill left.
  ASSERT_NO_FATAL_FAILURE(saveOnce({"settings", killed.path(), "1"}));
  EXPECT_EQ(readBytes(killed.file("Kestrava.ini")), readBytes(setB.file("Kestrava.ini")));
  EXPECT_EQ(entries(killed.path()), QStringList{"Kestrava.ini"});
  // Kills came in the middle of the main window's save, key by key.
  EXPECT_GT(mixed, 0);
}

// The language editor saves the whole file in one replace: killed at any moment of saving, the
// file is the old one or the new one, byte for byte.
TEST(KilledSave, TheEditorsLanguageFileIsOldOrNewAfterEveryKill) {
  const QString english = "English.Kestrava.exe.xml";
  const QString edited = "Test.Kestrava.exe.xml";
  const QByteArray original = readBytes(binDir() + "/" + english);
  ASSERT_FALSE(original.isEmpty());
  TempProgramFolder setA, setB, killed;
  for (TempProgramFolder* folder : {&setA, &setB, &killed}) {
    folder->write(english, original);
    folder->write(edited, original);
  }
  ASSERT_NO_FATAL_FAILURE(saveOnce({"language", setA.path(), edited, "0"}));
  ASSERT_NO_FATAL_FAILURE(saveOnce({"language", setB.path(), edited, "1"}));
  const QByteArray a = readBytes(setA.file(edited));
  const QByteArray b = readBytes(setB.file(edited));
  ASSERT_TRUE(a.contains(QByteArray(200000, 'A')));
  ASSERT_TRUE(b.contains(QByteArray(200000, 'B')));
  killed.write(edited, a);

  const quint32 seedOfRun = QRandomGenerator::global()->generate();
  SCOPED_TRACE(testing::Message() << "random seed " << seedOfRun);
  QRandomGenerator random(seedOfRun);
  int newer = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE(testing::Message() << "kill " << kill);
    ASSERT_NO_FATAL_FAILURE(killWhileSaving({"language", killed.path(), edited, "loop"}, random));
    const QByteArray left = readBytes(killed.file(edited));
    ASSERT_TRUE(left == a || left == b) << left.size() << " bytes, " << left.left(80).toStdString();
    newer += left == b ? 1 : 0;
    ASSERT_EQ(readBytes(killed.file(english)), original);
    expectOnlyFiles(killed.path(), {english, edited}, edited);
  }
  ASSERT_NO_FATAL_FAILURE(saveOnce({"language", killed.path(), edited, "1"}));
  EXPECT_EQ(readBytes(killed.file(edited)), b);
  EXPECT_EQ(entries(killed.path()), QStringList({english, edited}));
  // The kills come at different moments of the saves.
  EXPECT_GT(newer, 0);
  EXPECT_LT(newer, kKills);
}
