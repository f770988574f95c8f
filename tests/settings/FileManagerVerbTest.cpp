// The file manager's entry on Linux: the right-click actions of Dolphin, of FileManager-
// Actions (Caja, PCManFM, PCManFM-Qt) and the script of Nautilus and Nemo. What they hold,
// how the file managers start them, and that none of them changes what opens a film.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "FileManagerTestSupport.h"
#include "TestSupport.h"
#include "settings/FileManagerVerb.h"

using namespace kestrava;

namespace {

// Where the entry's files go below the data folder, in the order of entryPaths().
const QStringList kEntryFiles = {"kio/servicemenus/kestrava.CreateDivxWithSubs.desktop",
                                 "file-manager/actions/kestrava.CreateDivxWithSubs.desktop",
                                 "nautilus/scripts/Create .divx with subs", "nemo/scripts/Create .divx with subs"};
const QString kOldEntry = "applications/kestrava.CreateDivxWithSubs.desktop";
// Every name the shared MIME database has had for AVI video.
const QStringList kAviTypes = {"video/x-msvideo", "video/avi",   "video/divx",   "video/msvideo",
                               "video/vnd.divx",  "video/x-avi", "video/vnd.avi"};

// Every file below `folder`, by its path from there, in order; folders are not listed.
QStringList filesBelow(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}

QStringList sorted(QStringList list) {
  list.sort();
  return list;
}

void writeFile(const QString& path, const QByteArray& bytes) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// The start of an AVI file, which is all the script looks at.
void writeFilm(const QString& path) { writeFile(path, QByteArray("RIFF\x24\0\0\0AVI LIST", 16)); }

// A copy of the stand-in as `path`, which a test then takes for the program or a player.
void placeStandIn(const QString& path) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
  ASSERT_TRUE(QFile::copy(test::standInProgram(), path)) << path.toStdString();
}

// Each start the stand-in noted: its arguments, in order (its folder left out).
QList<QStringList> startsNoted(const QString& dump) {
  QList<QStringList> starts;
  for (const QByteArray& line : test::readBytes(dump).split('\n')) {
    if (line.isEmpty()) continue;
    QStringList fields = QString::fromUtf8(line).split(QChar(0x1f));
    fields.removeFirst();
    starts << fields;
  }
  return starts;
}

test::ProcessResult run(const QString& program, const QStringList& args, const QProcessEnvironment& env,
                        const QString& workingDir = QString()) {
  return test::runProgram(program, args, workingDir, 120000, env);
}

QProcessEnvironment noting(const QString& dump) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ARGDUMP_OUT", dump);
  return env;
}

// The entry that earlier versions of the program wrote.
QByteArray oldEntryText(const QString& program) {
  return "[Desktop Entry]\nType=Application\nName=Create .divx with subs\nExec=" +
         FileManagerVerb::serviceMenuExec(program)->toUtf8() +
         "\nMimeType=video/x-msvideo;video/avi;video/divx;video/msvideo;video/vnd.divx;video/x-avi;\n"
         "NoDisplay=true\nTerminal=false\n";
}

// The applications folder's index, as update-desktop-database makes it; nothing without it.
void indexApplications(const QString& folder) {
  const QString tool = QStandardPaths::findExecutable("update-desktop-database");
  if (!tool.isEmpty()) {
    ASSERT_EQ(test::runProgram(tool, {folder}).exitCode, 0);
  }
}

TEST(FileManagerVerb, ExecValuesQuoteTheProgramPathForEachFormat) {
  const struct {
    QString program;
    std::optional<QString> serviceMenu;
    std::optional<QString> action;
  } cases[] = {
      {"/opt/kestrava/Kestrava", QString("\"/opt/kestrava/Kestrava\" /auto %f"),
       QString("'/opt/kestrava/Kestrava' /auto %f")},
      // Service menu, in double quotes: '"' -> \" , '$' -> \$ , '`' -> \` , '\' -> \\ ; '%'
      // doubled. Action, in single quotes: "'" -> '\'' ; '%' doubled. Then, for both, every
      // backslash doubled again by the string-value escapes.
      {"/home/me/my films/a\"b$c%d`e\\f'g/Kestrava",
       QString("\"/home/me/my films/a\\\\\"b\\\\$c%%d\\\\`e\\\\\\\\f'g/Kestrava\" /auto %f"),
       QString("'/home/me/my films/a\"b$c%%d`e\\\\f'\\\\''g/Kestrava' /auto %f")},
      {"/home/me/tab\there/Kestrava", std::nullopt, std::nullopt},
      {"/home/me/line\nbreak/Kestrava", std::nullopt, std::nullopt},
      {"/home/me/a=b/Kestrava", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program.toStdString());
    EXPECT_EQ(FileManagerVerb::serviceMenuExec(c.program), c.serviceMenu);
    EXPECT_EQ(FileManagerVerb::fileManagerActionExec(c.program), c.action);
  }
}

TEST(FileManagerVerb, DataFolderFollowsXdgDataHome) {
  const QByteArray savedData = qgetenv("XDG_DATA_HOME");
  const QByteArray savedHome = qgetenv("HOME");
  qputenv("HOME", "/home/someone");
  const struct {
    const char* dataHome;  // nullptr: unset
    const char* folder;
  } cases[] = {
      {"/data/me", "/data/me"},
      {"/data/me/", "/data/me"},
      {nullptr, "/home/someone/.local/share"},
      {"", "/home/someone/.local/share"},
      {"relative/share", "/home/someone/.local/share"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dataHome ? c.dataHome : "(unset)");
    if (c.dataHome) {
      qputenv("XDG_DATA_HOME", c.dataHome);
    } else {
      qunsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(FileManagerVerb::userDataFolder(), c.folder);
  }
  qputenv("HOME", savedHome);
  if (savedData.isNull()) {
    qunsetenv("XDG_DATA_HOME");
  } else {
    qputenv("XDG_DATA_HOME", savedData);
  }
}

TEST(FileManagerVerb, EntryIsCreatedFoundRepairedRewrittenAndRemoved) {
  QTemporaryDir home;
  const QString data = home.filePath("share");  // made on the first write
  FileManagerVerb verb(data, "/opt/kestrava/Kestrava");
  QStringList paths;
  for (const QString& file : kEntryFiles) paths << data + "/" + file;
  EXPECT_EQ(verb.entryPaths(), paths);
  EXPECT_FALSE(verb.IsAtRightClick());
  EXPECT_EQ(verb.PutAtRightClick(false), "") << "nothing to remove is no failure";

  EXPECT_EQ(verb.PutAtRightClick(true), "");
  EXPECT_TRUE(verb.IsAtRightClick());
  EXPECT_EQ(filesBelow(data), sorted(kEntryFiles));
  EXPECT_EQ(test::readBytes(paths[0]),
            "[Desktop Entry]\n"
            "Type=Service\n"
            "Name=Create .divx with subs\n"
            "MimeType=video/x-msvideo;video/avi;video/divx;video/msvideo;video/vnd.divx;video/x-avi;video/vnd.avi;\n"
            "Actions=CreateDivxWithSubs;\n"
            "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
            "X-KDE-Priority=TopLevel\n"
            "\n"
            "[Desktop Action CreateDivxWithSubs]\n"
            "Name=Create .divx with subs\n"
            "Exec=\"/opt/kestrava/Kestrava\" /auto %f\n");
  EXPECT_EQ(test::readBytes(paths[1]),
            "[Desktop Entry]\n"
            "Type=Action\n"
            "Name=Create .divx with subs\n"
            "Profiles=main;\n"
            "\n"
            "[X-Action-Profile main]\n"
            "Name=Create .divx with subs\n"
            "MimeTypes=video/x-msvideo;video/avi;video/divx;video/msvideo;video/vnd.divx;video/x-avi;video/vnd.avi;\n"
            "Exec='/opt/kestrava/Kestrava' /auto %f\n");
  EXPECT_EQ(test::readBytes(paths[2]), FileManagerVerb::scriptText("/opt/kestrava/Kestrava"));
  EXPECT_EQ(test::readBytes(paths[3]), FileManagerVerb::scriptText("/opt/kestrava/Kestrava"));
  EXPECT_TRUE(test::readBytes(paths[2]).contains("\nprogram='/opt/kestrava/Kestrava'\n"));
  // Dolphin shows a service menu of the user's own only when it may be run; the file manager
  // runs a script only then.
  for (int i : {0, 2, 3}) {
    SCOPED_TRACE(paths[i].toStdString());
    const QFileDevice::Permissions mode = QFileInfo(paths[i]).permissions();
    EXPECT_TRUE(mode & QFileDevice::ExeOwner);
    EXPECT_EQ(bool(mode & QFileDevice::ExeOther), bool(mode & QFileDevice::ReadOther));
  }
  EXPECT_FALSE(QFileInfo(paths[1]).permissions() & QFileDevice::ExeOwner) << "an action is only read";

  // A file gone or no longer runnable: the entry is not all there, and putting it back mends it.
  ASSERT_TRUE(QFile::remove(paths[3]));
  EXPECT_FALSE(verb.IsAtRightClick());
  ASSERT_TRUE(QFile::setPermissions(paths[0], QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  EXPECT_EQ(verb.PutAtRightClick(true), "");
  EXPECT_TRUE(verb.IsAtRightClick());
  EXPECT_EQ(test::readBytes(paths[3]), FileManagerVerb::scriptText("/opt/kestrava/Kestrava"));
  EXPECT_TRUE(QFileInfo(paths[0]).permissions() & QFileDevice::ExeOwner);

  // The program moved: every file is written again with the new path.
  FileManagerVerb moved(data, "/home/me/kestrava/Kestrava");
  EXPECT_TRUE(moved.IsAtRightClick());
  EXPECT_EQ(moved.PutAtRightClick(true), "");
  const auto files = FileManagerVerb::menuFiles(data, "/home/me/kestrava/Kestrava");
  ASSERT_TRUE(files);
  ASSERT_EQ(files->size(), 4u);
  for (std::size_t i = 0; i < files->size(); ++i) {
    EXPECT_EQ((*files)[i].path, paths[int(i)]);
    EXPECT_EQ(test::readBytes(paths[int(i)]), (*files)[i].text);
  }
  EXPECT_TRUE(test::readBytes(paths[0]).contains("Exec=\"/home/me/kestrava/Kestrava\" /auto %f\n"));
  EXPECT_TRUE(test::readBytes(paths[1]).contains("Exec='/home/me/kestrava/Kestrava' /auto %f\n"));

  EXPECT_EQ(moved.PutAtRightClick(false), "");
  EXPECT_FALSE(moved.IsAtRightClick());
  EXPECT_EQ(filesBelow(data), QStringList{});
}

// Earlier versions wrote a desktop entry for AVI video into the applications folder, which
// took over opening films. Whatever the box now says, that entry goes, and the folder's index
// with it; the box shows it as the entry the user chose, so OK keeps the choice.
TEST(FileManagerVerb, TheEntryOfAnEarlierVersionCountsAsThereAndGoesOnEveryChange) {
  for (const bool wanted : {true, false}) {
    SCOPED_TRACE(wanted ? "put" : "taken away");
    QTemporaryDir home;
    const QString data = home.filePath("share");
    writeFile(data + "/" + kOldEntry, oldEntryText("/opt/kestrava/Kestrava"));
    indexApplications(data + "/applications");
    FileManagerVerb verb(data, "/opt/kestrava/Kestrava");
    EXPECT_EQ(verb.oldEntryPath(), data + "/" + kOldEntry);
    EXPECT_TRUE(verb.IsAtRightClick());
    EXPECT_EQ(verb.PutAtRightClick(wanted), "");
    EXPECT_FALSE(QFileInfo::exists(data + "/" + kOldEntry));
    EXPECT_FALSE(test::readBytes(data + "/applications/mimeinfo.cache").contains("kestrava"));
    EXPECT_EQ(verb.IsAtRightClick(), wanted);
    QStringList left = filesBelow(data);
    left.removeAll("applications/mimeinfo.cache");
    EXPECT_EQ(left, wanted ? sorted(kEntryFiles) : QStringList{});
  }
}

TEST(FileManagerVerb, ServiceMenuForAnAwkwardProgramFolderPassesTheValidator) {
  QTemporaryDir home;
  const auto files = FileManagerVerb::menuFiles(home.path(), home.filePath("my films/a\"b$c%d`e\\f'g/Kestrava"));
  ASSERT_TRUE(files);
  const std::optional<QByteArray> said = test::validateServiceMenu(files->front().text);
  if (!said) GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
  EXPECT_EQ(*said, "") << "no error, warning or hint";
}

// What each entry starts, as its file manager starts it: the program from a folder with a
// blank and the characters that quoting must carry, with "/auto" and the film as its two
// arguments, for a film whose name holds them too. Two backslashes in a row come out right
// only when both escapings were made. The service menu's program folder holds no '%': GLib,
// which stands in for Dolphin here, looks for the program under its escaped name ("%%")
// before it undoes the field codes, and finds none.
TEST(FileManagerVerb, EachFileManagerStartsTheProgramWithAutoAndTheFilm) {
  const QString launcher = QDir(QCoreApplication::applicationDirPath()).filePath("kestrava_fmlaunch");
  if (!QFileInfo::exists(launcher)) GTEST_SKIP() << "kestrava_fmlaunch was not built (GLib's development files)";
  QTemporaryDir home;
  const QString plainProgram = home.filePath("programs/my films/a\"b$c`e\\\\f'g/Kestrava");
  const QString percentProgram = home.filePath("programs/my films/a\"b$c%d`e\\\\f'g %f/Kestrava");
  for (const QString& program : {plainProgram, percentProgram}) {
    placeStandIn(program);
    const QString data = home.filePath(program == plainProgram ? "plain" : "percent");
    ASSERT_EQ(FileManagerVerb(data, program).PutAtRightClick(true), "");
  }
  const QString films = home.filePath("films");
  const QStringList filmNames = {"the film.avi", "a \"b' $c `d\\\\e %f %% (x) ;&|<>*?~#.divx"};
  for (const QString& name : filmNames) writeFilm(films + "/" + name);

  const struct {
    const char* name;
    int file;              // of entryPaths()
    const char* kind;      // how kestrava_fmlaunch starts it; nullptr: a script, run as it is
    bool percentProgram;
  } entries[] = {
      {"Dolphin's service menu", 0, "service-menu", false},
      {"the FileManager-Actions action", 1, "file-manager-action", true},
      {"Nautilus' script", 2, nullptr, true},
      {"Nemo's script", 3, nullptr, true},
  };
  int round = 0;
  for (const auto& entry : entries) {
    const QString program = entry.percentProgram ? percentProgram : plainProgram;
    const QString data = home.filePath(entry.percentProgram ? "percent" : "plain");
    const QString file = FileManagerVerb(data, program).entryPaths()[entry.file];
    for (const QString& name : filmNames) {
      SCOPED_TRACE(std::string(entry.name) + " on " + name.toStdString());
      const QString film = films + "/" + name;
      const QString dump = home.filePath(QString("args%1.txt").arg(round++));
      // Nautilus and Nemo run a script in the film's folder with its name alone.
      const test::ProcessResult result =
          entry.kind ? run(launcher, {entry.kind, file, film}, noting(dump)) : run(file, {name}, noting(dump), films);
      ASSERT_TRUE(result.started);
      EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
      EXPECT_EQ(startsNoted(dump), QList<QStringList>({{"/auto", film}}));
    }
  }
}

TEST(FileManagerVerb, ScriptTurnsDownWhatIsNoAviFilmAndSaysSo) {
  QTemporaryDir home;
  const QString program = home.filePath("programs/Kestrava");
  placeStandIn(program);
  const QString script = FileManagerVerb(home.filePath("share"), program).entryPaths()[2];
  ASSERT_EQ(FileManagerVerb(home.filePath("share"), program).PutAtRightClick(true), "");
  const QString goneScript = FileManagerVerb(home.filePath("gone"), home.filePath("gone/Kestrava")).entryPaths()[2];
  ASSERT_EQ(FileManagerVerb(home.filePath("gone"), home.filePath("gone/Kestrava")).PutAtRightClick(true), "");
  const QString films = home.filePath("films");
  writeFilm(films + "/film.avi");
  writeFilm(films + "/second.divx");
  writeFile(films + "/notes.txt", "some notes\n");
  writeFile(films + "/fake.avi", "RIFF, but no film\n");
  ASSERT_TRUE(QDir().mkpath(films + "/folder.avi"));
  // The message box: a stand-in for zenity, which notes its arguments as the program does.
  placeStandIn(home.filePath("tools/zenity"));
  const auto said = [](const QString& text) {
    return QStringList{"--error", "--no-markup", "--title=Create .divx with subs", "--text=" + text};
  };
  const auto notAFilm = [&](const QString& name) {
    return "Create .divx with subs: \"" + films + "/" + name + "\" is not an AVI film, so nothing was made.";
  };

  const struct {
    const char* name;
    QString script;
    QStringList chosen;
    int exitCode;
    QList<QStringList> starts;
  } cases[] = {
      {"nothing chosen", script, {}, 1, {said("Create .divx with subs: choose one or more AVI films.")}},
      {"a text file", script, {"notes.txt"}, 1, {said(notAFilm("notes.txt"))}},
      {"a file named as a film that holds none", script, {"fake.avi"}, 1, {said(notAFilm("fake.avi"))}},
      {"a folder", script, {"folder.avi"}, 1, {said(notAFilm("folder.avi"))}},
      {"a film and a text file: not even the film is made", script, {"film.avi", "notes.txt"}, 1,
       {said(notAFilm("notes.txt"))}},
      {"two films: one after the other", script, {"film.avi", films + "/second.divx"}, 0,
       {{"/auto", films + "/film.avi"}, {"/auto", films + "/second.divx"}}},
      {"the program is no longer where the script says", goneScript, {"film.avi"}, 1,
       {said("Create .divx with subs: Kestrava is no longer at \"" + home.filePath("gone/Kestrava") +
             "\". Open its options and press OK to bring this entry up to date.")}},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString dump = home.filePath(QString("args%1.txt").arg(round++));
    QProcessEnvironment env = noting(dump);
    env.insert("PATH", home.filePath("tools") + ":" + env.value("PATH"));
    const test::ProcessResult result = run(c.script, c.chosen, env, films);
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
    EXPECT_EQ(startsNoted(dump), c.starts);
  }

  // Without a program to show a message, it goes to the error output, which the file
  // manager keeps in its log.
  const QString bare = home.filePath("bare");
  ASSERT_TRUE(QDir().mkpath(bare));
  for (const char* tool : {"dd", "tr"}) {
    ASSERT_TRUE(QFile::link(QStandardPaths::findExecutable(tool), bare + "/" + tool)) << tool;
  }
  const QString dump = home.filePath("bare.txt");
  QProcessEnvironment env = noting(dump);
  env.insert("PATH", bare);
  const test::ProcessResult result = run(script, {"notes.txt"}, env, films);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.err, notAFilm("notes.txt").toUtf8() + "\n");
  EXPECT_FALSE(QFileInfo::exists(dump)) << "nothing was started";
}

TEST(FileManagerVerb, ReadOnlyDataFolderFailsClearlyAndLeavesNothingBehind) {
  QTemporaryDir home;
  const QString data = home.filePath("share");
  ASSERT_TRUE(QDir().mkpath(data));
  const auto readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                        QFile::ReadOther | QFile::ExeOther;
  QFile::setPermissions(home.path(), readable | QFile::WriteOwner);
  QFile::setPermissions(data, readable);
  {
    test::AsUserNobody user;
    if (!user.permissionsBind()) GTEST_SKIP() << "running as root, which could not give up its rights";
    const QStringList failures = FileManagerVerb(data, "/opt/kestrava/Kestrava").PutAtRightClick(true).split('\n');
    ASSERT_EQ(failures.size(), 4) << failures.join('\n').toStdString();
    for (int i = 0; i < 4; ++i) {
      const QString folder = QFileInfo(data + "/" + kEntryFiles[i]).path();
      EXPECT_EQ(failures[i], "Could not make the folder \"" + folder + "\": Permission denied");
    }
    EXPECT_EQ(QDir(data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
  }

  // Ones that are there cannot be removed from it either.
  QFile::setPermissions(data, readable | QFile::WriteOwner);
  ASSERT_EQ(FileManagerVerb(data, "/opt/kestrava/Kestrava").PutAtRightClick(true), "");
  for (const QString& file : kEntryFiles) QFile::setPermissions(QFileInfo(data + "/" + file).path(), readable);
  {
    test::AsUserNobody user;
    const QStringList failures = FileManagerVerb(data, "/opt/kestrava/Kestrava").PutAtRightClick(false).split('\n');
    ASSERT_EQ(failures.size(), 4) << failures.join('\n').toStdString();
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(failures[i].startsWith("Could not remove \"" + data + "/" + kEntryFiles[i] + "\": "))
          << failures[i].toStdString();
    }
    EXPECT_EQ(filesBelow(data), sorted(kEntryFiles));
  }
}

TEST(FileManagerVerb, AFolderWhereAFileGoesIsToldAndKept) {
  QTemporaryDir data;
  FileManagerVerb verb(data.path(), "/opt/kestrava/Kestrava");
  const QString taken = verb.entryPaths()[0];
  ASSERT_TRUE(QDir().mkpath(taken + "/inside"));
  const QStringList others = {kEntryFiles[1], kEntryFiles[2], kEntryFiles[3]};
  EXPECT_FALSE(verb.IsAtRightClick()) << "a folder is no file of the entry";
  const QString failure = verb.PutAtRightClick(true);
  EXPECT_TRUE(failure.startsWith("Could not write \"" + taken + "\": ")) << failure.toStdString();
  EXPECT_FALSE(failure.contains('\n')) << "the other files are written";
  EXPECT_EQ(filesBelow(data.path()), sorted(others));
  EXPECT_FALSE(verb.IsAtRightClick());
  EXPECT_EQ(verb.PutAtRightClick(false), "") << "and it is not removed as if it were one";
  EXPECT_TRUE(QFileInfo(taken + "/inside").isDir());
  EXPECT_EQ(filesBelow(data.path()), QStringList{});
}

TEST(FileManagerVerb, ProgramPathTheEntryCannotCarryIsRefusedWithItsReason) {
  QTemporaryDir data;
  writeFile(data.filePath(kOldEntry), oldEntryText("/opt/a/Kestrava"));
  const QString failure = FileManagerVerb(data.path(), "/opt/a=b/Kestrava").PutAtRightClick(true);
  EXPECT_TRUE(failure.startsWith("Could not add \"Create .divx with subs\": ")) << failure.toStdString();
  EXPECT_TRUE(failure.contains("\"/opt/a=b/Kestrava\"")) << failure.toStdString();
  QStringList left = filesBelow(data.path());
  left.removeAll("applications/mimeinfo.cache");
  EXPECT_EQ(left, QStringList{}) << "nothing is written, and the entry of an earlier version goes all the same";
}

// What opens a film, as GLib-based file managers and `gio open` ask it: in a configuration
// where the user chose nothing, beside a stand-in player that says it plays AVI video, every
// name of that type keeps the player for its default, before the entry is put, with it and
// after it. A ".divx", which the shared MIME database types as AVI video, opens in the player;
// so does the DivX file that the road opens when "Run the DivX file after creation" is on.
TEST(FileManagerVerb, OpeningAFilmStartsTheSamePlayerBeforeWithAndAfterTheEntry) {
  const QString gio = QStandardPaths::findExecutable("gio");
  if (gio.isEmpty()) GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
  QTemporaryDir root;
  const QString data = root.filePath("data");
  const QString system = root.filePath("system");
  const QString player = root.filePath("player/player");
  placeStandIn(player);
  writeFile(system + "/applications/player.desktop",
            "[Desktop Entry]\nType=Application\nName=Player\nExec=" + player.toUtf8() +
                " %f\nMimeType=video/x-msvideo;\n");
  writeFile(system + "/applications/mimeinfo.cache", "[MIME Cache]\nvideo/x-msvideo=player.desktop;\n");
  // The shared MIME database's text files for AVI video.
  QByteArray aliases;
  for (const QString& type : kAviTypes.mid(1)) aliases += type.toUtf8() + " video/x-msvideo\n";
  writeFile(system + "/mime/aliases", aliases);
  writeFile(system + "/mime/globs2", "50:video/x-msvideo:*.avi\n50:video/x-msvideo:*.divx\n");
  ASSERT_TRUE(QDir().mkpath(data));
  ASSERT_TRUE(QDir().mkpath(root.filePath("config")));

  const QString dump = root.filePath("args.txt");
  QProcessEnvironment env = noting(dump);
  env.insert("XDG_CONFIG_HOME", root.filePath("config"));
  env.insert("XDG_CONFIG_DIRS", root.filePath("config"));
  env.insert("XDG_DATA_HOME", data);
  env.insert("XDG_DATA_DIRS", system);
  env.remove("XDG_CURRENT_DESKTOP");
  env.insert("LC_ALL", "C.UTF-8");
  // The desktop file gio names as the default of each type, or what it said instead.
  const auto defaults = [&] {
    QStringList named;
    for (const QString& type : kAviTypes) {
      const QString line = QString::fromUtf8(run(gio, {"mime", type}, env).out).section('\n', 0, 0);
      named << (line.startsWith("Default application for ") ? line.section(": ", -1) : type + ": " + line);
    }
    return named;
  };
  const QStringList playerEverywhere(kAviTypes.size(), "player.desktop");
  ASSERT_EQ(defaults(), playerEverywhere) << "before the entry";

  const QString program = root.filePath("program/Kestrava");
  placeStandIn(program);
  FileManagerVerb verb(data, program);
  ASSERT_EQ(verb.PutAtRightClick(true), "");
  ASSERT_TRUE(verb.IsAtRightClick());
  EXPECT_EQ(defaults(), playerEverywhere) << "with the entry";

  const QString film = root.filePath("films/the film.divx");
  writeFilm(film);
  const test::ProcessResult opened = run(gio, {"open", film}, env);
  EXPECT_EQ(opened.exitCode, 0) << opened.err.toStdString();
  // gio does not wait for what it starts, which makes the file before it writes its line.
  for (QDeadlineTimer deadline(60000); !test::readBytes(dump).endsWith('\n') && !deadline.hasExpired();) {
    QThread::msleep(20);
  }
  EXPECT_EQ(startsNoted(dump), QList<QStringList>({{film}})) << "the player, and not the program";

  ASSERT_EQ(verb.PutAtRightClick(false), "");
  EXPECT_EQ(defaults(), playerEverywhere) << "after the entry";

  // The entry of an earlier version took over, which this setting sees; the next change of the
  // box gives the player back.
  writeFile(data + "/" + kOldEntry, oldEntryText(program));
  indexApplications(data + "/applications");
  if (!QStandardPaths::findExecutable("update-desktop-database").isEmpty()) {
    EXPECT_NE(defaults(), playerEverywhere) << "GLib takes an indexed desktop entry for the default";
  }
  ASSERT_EQ(verb.PutAtRightClick(true), "");
  EXPECT_EQ(defaults(), playerEverywhere) << "the entry of an earlier version is gone";
}

}  // namespace
