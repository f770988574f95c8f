/*
 * Checks the two ways of offering the program on a right click of a film: RegistryVerb, with its
 * keys in a registry, and DesktopEntryVerb, with a .desktop file in the applications folder. Both
 * are driven through PutAtRightClick, which returns an empty text on success and otherwise the
 * failure to show, and IsAtRightClick. The registry tests build a key tree in memory, run the verb
 * and compare the whole tree afterwards. The desktop tests work in temporary folders, compare the
 * entry's bytes, and let a validator and a real launcher read it where these are installed.
 */
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

#include "TestSupport.h"
#include "settings/DesktopEntryVerb.h"
#include "settings/RightClickVerb.h"

using namespace kestrava;

namespace {

// ---- the registry's rules -----------------------------------------------------------------

constexpr auto kProgram = "C:\\Program Files\\Kestrava\\Kestrava.exe";
constexpr auto kCommand = "\"C:\\Program Files\\Kestrava\\Kestrava.exe\" /auto %1";
// The same program in another folder, for an entry left from before the program moved.
constexpr auto kOldCommand = "\"C:\\Old Place\\Kestrava.exe\" /auto %1";

// Every key below the class root, depth first, one line each: its path, and "=" and its default
// value when it has one.
void listKeys(RegistryClass& reg, const QString& path, QStringList& lines) {
  QStringList names;
  reg.GetAllSubKeys(path, names);
  for (const QString& name : names) {
    const QString key = path.isEmpty() ? name : path + '\\' + name;
    QStringList values;
    reg.GetAllValueNames(key, values);
    // A key's default value is the one with the empty name. Asking for the names first keeps a key
    // without a default (".avi") apart from one whose default is empty (".avi="), and the verb's
    // tests need both.
    const bool hasDefault = values.contains(QString());
    // std::get throws unless the value is a string, so these trees must hold text defaults.
    lines << (hasDefault ? key + '=' + std::get<QString>(reg.GetValue(key, QString())) : key);
    listKeys(reg, key, lines);
  }
}

// The empty path stands for the class root, so the result shows every key, including one made in
// the wrong place.
QStringList classRoot(InMemoryRegistry& registry) {
  RegistryClass reg(registry);
  QStringList lines;
  listKeys(reg, QString(), lines);
  return lines;
}

// Makes the keys of `lines` (as classRoot lists them).
void makeKeys(InMemoryRegistry& registry, const QStringList& lines) {
  RegistryClass reg(registry);
  for (const QString& line : lines) {
    // Cut at the first "=", so further ones stay in the value: ".avi=aviFile" makes the key .avi
    // with the default aviFile.
    const qsizetype eq = line.indexOf('=');
    const QString key = eq < 0 ? line : line.left(eq);
    // Missing parent keys are made as well, which is why a case may name just the command key. A
    // failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(reg.CreateKey(key));
    if (eq >= 0) {
      ASSERT_TRUE(reg.SetValue(key, QString(), line.mid(eq + 1), kRegSz));
    }
  }
}

QString under(const QString& base) { return base + "\\Create .divx with subs"; }
// The command line is the default value of this key, one level below the entry itself.
QString commandUnder(const QString& base) { return under(base) + "\\command"; }

TEST(RegistryVerb, CommandIsTheQuotedProgramThenAutoAndTheUnquotedFile) {
  EXPECT_EQ(RegistryVerb(registryBackend(), kProgram).commandText(), kCommand);
  EXPECT_EQ(RegistryVerb(registryBackend(), "D:\\films\\tools\\kestrava-2.EXE").commandText(),
            "\"D:\\films\\tools\\kestrava-2.exe\" /auto %1")
      << "the running program's name, with the extension the system gives programs";
}

// The default value of .avi decides where the entry belongs. If it names a class whose key exists,
// the entry goes under that class; if it is missing or empty, under .avi itself; if it names a
// class without a key, nothing is made and a failure is reported. Finding and removing follow the
// same choice, so an entry under .avi does not count while .avi names a class.
TEST(RegistryVerb, KeyRulesForAddingFindingAndRemoving) {
  const QString avi = ".avi\\shell";
  const QString prog = "aviFile\\shell";
  const struct Case {
    const char* name;
    // Parents may be left out here, as makeKeys adds them, but `after` must list every key.
    QStringList before;
    std::optional<bool> wanted;  // none: only asked whether it is there
    QStringList after;
    bool found;      // IsAtRightClick afterwards
    bool reported;   // PutAtRightClick named a failure
  } cases[] = {
      {"no .avi key: nothing is made", {"aviFile"}, true, {"aviFile"}, false, true},
      {".avi without a default value: the entry goes under .avi itself", {".avi"}, true,
       {".avi", avi, under(avi), commandUnder(avi) + '=' + kCommand}, true, false},
      {".avi with an empty default value: the same", {".avi="}, true,
       {".avi=", avi, under(avi), commandUnder(avi) + '=' + kCommand}, true, false},
      {".avi naming a class with a key: the entry goes under the class, .avi is untouched",
       {".avi=aviFile", "aviFile"}, true,
       {".avi=aviFile", "aviFile", prog, under(prog), commandUnder(prog) + '=' + kCommand}, true,
       false},
      {".avi naming a class without a key: nothing is made", {".avi=aviFile"}, true,
       {".avi=aviFile"}, false, true},
      {"the entry under the class counts, not one under .avi",
       {".avi=aviFile", "aviFile", under(avi)}, std::nullopt,
       {".avi=aviFile", ".avi\\shell", under(avi), "aviFile"}, false, false},
      {"a verb key without its command is found: the command is not examined",
       {".avi", under(avi)}, std::nullopt, {".avi", avi, under(avi)}, true, false},
      {"adding it again changes nothing", {".avi", commandUnder(avi) + '=' + kCommand}, true,
       {".avi", avi, under(avi), commandUnder(avi) + '=' + kCommand}, true, false},
      {"an entry that starts another program path gets this one",
       {".avi", commandUnder(avi) + '=' + kOldCommand}, true,
       {".avi", avi, under(avi), commandUnder(avi) + '=' + kCommand}, true, false},
      {"an entry without its command gets one", {".avi", under(avi)}, true,
       {".avi", avi, under(avi), commandUnder(avi) + '=' + kCommand}, true, false},
      {"removing leaves the shell key the entry was made in",
       {".avi", commandUnder(avi) + '=' + kCommand}, false, {".avi", avi}, false, false},
      {"removing under the class leaves the class's other verbs",
       {".avi=aviFile", prog + "\\open\\command=player %1", commandUnder(prog) + '=' + kCommand},
       false, {".avi=aviFile", "aviFile", prog, prog + "\\open", prog + "\\open\\command=player %1"},
       false, false},
      {"removing an entry that holds a further key: only the command goes, the entry stays",
       {".avi", commandUnder(avi) + '=' + kCommand, under(avi) + "\\extra"}, false,
       {".avi", avi, under(avi), under(avi) + "\\extra"}, true, true},
      {"removing what is not there does nothing", {".avi", avi}, false, {".avi", avi}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new registry for each case, so that no keys carry over.
    InMemoryRegistry registry;
    makeKeys(registry, c.before);
    RegistryVerb verb(registry, kProgram);
    // Without a wanted state the tree is only asked about, and it must come out unchanged.
    if (c.wanted) {
      const QString failure = verb.PutAtRightClick(*c.wanted);
      EXPECT_EQ(!failure.isEmpty(), c.reported) << failure.toStdString();
      // A failure has to name the entry, since this text is what the user gets to see.
      if (c.reported) {
        EXPECT_TRUE(failure.contains("Create .divx with subs")) << failure.toStdString();
      }
    }
    EXPECT_EQ(classRoot(registry), c.after);
    // This looks at the entry's own key, not at its command. After a removal stopped by a further
    // key the entry therefore still counts as there.
    EXPECT_EQ(verb.IsAtRightClick(), c.found);
  }
}

// ---- the desktop entry --------------------------------------------------------------------

QStringList entriesOf(const QString& folder) {
  // Hidden and system entries are listed too, so that a temporary file left behind by a failed
  // write shows up.
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name);
}

// The folder of a program whose path holds every character the Exec quoting must escape.
const QString kAwkwardFolder = QStringLiteral("my films/a\"b$c%d`e\\f");

// Two escapings follow one another, so a single backslash in the path ends up as four and "$" gets
// two in front of it. A path with a tab, a line break or "=" has no Exec value at all.
TEST(DesktopEntryVerb, ExecQuotesTheProgramPathAndLeavesTheFileCodeBare) {
  const struct {
    QString program;
    std::optional<QString> exec;
  } cases[] = {
      {"/opt/kestrava/Kestrava", QString("\"/opt/kestrava/Kestrava\" /auto %f")},
      // Quoted: '"' -> \" , '$' -> \$ , '`' -> \` , '\' -> \\ ; '%' doubled. Then every
      // backslash doubled again by the string-value escapes.
      {"/home/me/" + kAwkwardFolder + "/Kestrava",
       QString("\"/home/me/my films/a\\\\\"b\\\\$c%%d\\\\`e\\\\\\\\f/Kestrava\" /auto %f")},
      {"/home/me/tab\there/Kestrava", std::nullopt},
      {"/home/me/line\nbreak/Kestrava", std::nullopt},
      {"/home/me/a=b/Kestrava", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program.toStdString());
    EXPECT_EQ(DesktopEntryVerb::execValue(c.program), c.exec);
  }
}

// A data folder that is empty or relative is treated as if it were unset, and the folder below
// HOME is used. A slash at the end must not be doubled.
TEST(DesktopEntryVerb, ApplicationsFolderFollowsXdgDataHome) {
  const QByteArray savedData = qgetenv("XDG_DATA_HOME");
  const QByteArray savedHome = qgetenv("HOME");
  // A fixed HOME makes the fallback the same on every machine.
  qputenv("HOME", "/home/someone");
  const struct {
    const char* dataHome;  // nullptr: unset
    const char* folder;
  } cases[] = {
      {"/data/me", "/data/me/applications"},
      {"/data/me/", "/data/me/applications"},
      {nullptr, "/home/someone/.local/share/applications"},
      {"", "/home/someone/.local/share/applications"},
      {"relative/share", "/home/someone/.local/share/applications"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dataHome ? c.dataHome : "(unset)");
    if (c.dataHome) {
      qputenv("XDG_DATA_HOME", c.dataHome);
    } else {
      qunsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(DesktopEntryVerb::desktopApplicationsFolder(), c.folder);
  }
  qputenv("HOME", savedHome);
  // Null means that the variable was not set before, so it is removed again instead of being left
  // empty.
  if (savedData.isNull()) {
    qunsetenv("XDG_DATA_HOME");
  } else {
    qputenv("XDG_DATA_HOME", savedData);
  }
}

// One entry is followed through its life: not there, created, rewritten for a moved program,
// removed. Each step needs the state left by the one before.
TEST(DesktopEntryVerb, EntryIsCreatedFoundRewrittenAndRemoved) {
  QTemporaryDir home;
  const QString apps = home.filePath("share/applications");  // made on the first write
  const QString entry = apps + "/kestrava.CreateDivxWithSubs.desktop";
  DesktopEntryVerb verb(apps, "/opt/kestrava/Kestrava");
  EXPECT_FALSE(verb.IsAtRightClick());
  EXPECT_EQ(verb.PutAtRightClick(false), "") << "nothing to remove is no failure";

  EXPECT_EQ(verb.PutAtRightClick(true), "");
  EXPECT_EQ(verb.entryPath(), entry);
  EXPECT_TRUE(verb.IsAtRightClick());
  // NoDisplay keeps the entry out of the menus while it still serves to open files of the listed
  // types. The %f in Exec is replaced by the film's path.
  EXPECT_EQ(test::readBytes(entry),
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=Create .divx with subs\n"
            "Exec=\"/opt/kestrava/Kestrava\" /auto %f\n"
            "MimeType=video/x-msvideo;video/avi;video/divx;video/msvideo;video/vnd.divx;video/x-avi;\n"
            "NoDisplay=true\n"
            "Terminal=false\n");
  // The index is made by a separate tool, so it is checked only on machines that have it.
  const bool indexed = !QStandardPaths::findExecutable("update-desktop-database").isEmpty();
  if (indexed) {
    EXPECT_TRUE(test::readBytes(apps + "/mimeinfo.cache")
                    .contains("video/x-msvideo=kestrava.CreateDivxWithSubs.desktop;"))
        << "the folder's index was brought up to date";
  }

  // The program moved: the entry that is there is written again with the new path.
  DesktopEntryVerb moved(apps, "/home/me/kestrava/Kestrava");
  // The entry is found by its file name and not by the program in it. A copy of the program in
  // another folder therefore sees it and can write it again.
  EXPECT_TRUE(moved.IsAtRightClick());
  EXPECT_EQ(moved.PutAtRightClick(true), "");
  EXPECT_EQ(test::readBytes(entry), *DesktopEntryVerb::entryText("/home/me/kestrava/Kestrava"));
  EXPECT_TRUE(test::readBytes(entry).contains("Exec=\"/home/me/kestrava/Kestrava\" /auto %f\n"));

  EXPECT_EQ(moved.PutAtRightClick(false), "");
  EXPECT_FALSE(QFileInfo::exists(entry));
  EXPECT_FALSE(moved.IsAtRightClick());
  if (indexed) {
    EXPECT_FALSE(test::readBytes(apps + "/mimeinfo.cache").contains("kestrava"));
  }
  const QStringList left = entriesOf(apps);
  // The index file may remain, as the tool made it, but nothing else may.
  EXPECT_TRUE(left.isEmpty() || left == QStringList{"mimeinfo.cache"}) << left.join(", ").toStdString();
}

TEST(DesktopEntryVerb, EntryForAnAwkwardProgramFolderPassesTheValidator) {
  const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
  if (validator.isEmpty()) GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
  QTemporaryDir home;
  // No program is created at this path: the entry is written from the path alone, without looking
  // for the file.
  DesktopEntryVerb verb(home.path(), home.filePath(kAwkwardFolder + "/Kestrava"));
  ASSERT_EQ(verb.PutAtRightClick(true), "");
  const test::ProcessResult result = test::runProgram(validator, {verb.entryPath()});
  ASSERT_TRUE(result.started);
  EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
  // The validator can print warnings or hints and still exit with 0, so its output is checked as
  // well.
  EXPECT_EQ(result.out + result.err, "") << "no error, warning or hint";
}

// What the entry starts, as a launcher we did not write (GLib's) reads its Exec line: the
// program from a folder with a blank, '"', '$', '`' and '\', with "/auto" and the film as its
// two arguments. Two backslashes in a row come out right only when both escapings were made.
// ('%' is left out here: GLib looks for the program under its escaped name, "%%", before it
// undoes the field codes, and finds none.)
TEST(DesktopEntryVerb, LauncherStartsTheProgramWithAutoAndTheFilm) {
  const QString gio = QStandardPaths::findExecutable("gio");
  if (gio.isEmpty()) GTEST_SKIP() << "gio (libglib2.0-bin) is not installed";
  QTemporaryDir home;
  const QString folder = home.filePath("my films/a\"b$c`e\\\\f");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString program = folder + "/Kestrava";
  // A small helper takes the program's place and name. It writes the arguments it was started with
  // to the file named in ARGDUMP_OUT.
  ASSERT_TRUE(QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath("kestrava_argdump"),
                          program));
  DesktopEntryVerb verb(home.filePath("applications"), program);
  ASSERT_EQ(verb.PutAtRightClick(true), "");
  const QString film = home.filePath("my films/the film.avi");
  // The film only has to exist; its content is not used.
  QFile(film).open(QIODevice::WriteOnly);
  const QString dump = home.filePath("args.txt");

  QProcess launcher;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Set for the launcher, and passed on by it to the program it starts.
  env.insert("ARGDUMP_OUT", dump);
  launcher.setProcessEnvironment(env);
  launcher.start(gio, {"launch", verb.entryPath(), film});
  ASSERT_TRUE(launcher.waitForFinished(60000));
  ASSERT_EQ(launcher.exitCode(), 0) << launcher.readAllStandardError().toStdString();
  // The launcher does not wait for what it starts, which makes the file before it writes its
  // line: the line is whole once it ends.
  for (QDeadlineTimer deadline(60000); !test::readBytes(dump).endsWith('\n') && !deadline.hasExpired();) {
    QThread::msleep(20);
  }
  // The fields are split at the unit separator 0x1F, so the blanks in the film's path do not cut
  // it. Three fields are expected: the program itself, "/auto" and the film.
  const QList<QByteArray> fields = test::readBytes(dump).trimmed().split('\x1f');
  ASSERT_EQ(fields.size(), 3) << test::readBytes(dump).toStdString();
  EXPECT_EQ(fields[1], "/auto");
  EXPECT_EQ(QString::fromUtf8(fields[2]), film);
}

TEST(DesktopEntryVerb, ReadOnlyFolderFailsClearlyAndLeavesNothingBehind) {
  QTemporaryDir home;
  const QString apps = home.filePath("applications");
  ASSERT_TRUE(QDir().mkpath(apps));
  const QString entry = apps + "/kestrava.CreateDivxWithSubs.desktop";
  const auto readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                        QFile::ReadOther | QFile::ExeOther;
  // A temporary folder is open to its owner alone. Others need to read and enter it here, or the
  // other user below would fail for the wrong reason.
  QFile::setPermissions(home.path(), readable | QFile::WriteOwner);
  QFile::setPermissions(apps, readable);
  {
    // Permission bits do not bind root, so the block runs as an ordinary user until this object
    // goes out of scope. Where that is not possible the test is skipped.
    test::AsUserNobody user;
    if (!user.permissionsBind()) GTEST_SKIP() << "running as root, which could not give up its rights";
    const QString failure = DesktopEntryVerb(apps, "/opt/kestrava/Kestrava").PutAtRightClick(true);
    EXPECT_TRUE(failure.startsWith("Could not write \"" + entry + "\": ")) << failure.toStdString();
    // No half-written or temporary file may remain after the failure.
    EXPECT_EQ(entriesOf(apps), QStringList{});
  }

  // One that is there cannot be removed from it either.
  QFile::setPermissions(apps, readable | QFile::WriteOwner);
  // Written while the folder is writable again, so that the next block has an entry to fail on.
  // Removing a file needs write permission on its folder, not on the file.
  ASSERT_EQ(DesktopEntryVerb(apps, "/opt/kestrava/Kestrava").PutAtRightClick(true), "");
  QFile::setPermissions(apps, readable);
  {
    test::AsUserNobody user;
    const QString failure = DesktopEntryVerb(apps, "/opt/kestrava/Kestrava").PutAtRightClick(false);
    EXPECT_TRUE(failure.startsWith("Could not remove \"" + entry + "\": ")) << failure.toStdString();
    EXPECT_TRUE(QFileInfo(entry).isFile());
  }
  // Without this the temporary folder could not be emptied and deleted at the end.
  QFile::setPermissions(apps, readable | QFile::WriteOwner);
}

TEST(DesktopEntryVerb, EntryNameTakenByAFolderFailsClearlyAndTouchesNothing) {
  QTemporaryDir apps;
  const QString entry = apps.filePath("kestrava.CreateDivxWithSubs.desktop");
  // The folder has something in it, so that replacing or emptying it would be noticed below.
  ASSERT_TRUE(QDir().mkpath(entry + "/inside"));
  DesktopEntryVerb verb(apps.path(), "/opt/kestrava/Kestrava");
  EXPECT_FALSE(verb.IsAtRightClick()) << "a folder is no entry";
  const QString failure = verb.PutAtRightClick(true);
  EXPECT_TRUE(failure.startsWith("Could not write \"" + entry + "\": ")) << failure.toStdString();
  EXPECT_EQ(entriesOf(apps.path()), QStringList{"kestrava.CreateDivxWithSubs.desktop"});
  EXPECT_EQ(entriesOf(entry), QStringList{"inside"});
  // Since a folder is not counted as an entry, there is nothing to remove, and that is a success.
  EXPECT_EQ(verb.PutAtRightClick(false), "") << "and it is not removed as if it were one";
  EXPECT_TRUE(QFileInfo(entry + "/inside").isDir());
}

// The "=" leaves no Exec value to write, so the call fails before any file is made, and the
// message quotes the path that caused it.
TEST(DesktopEntryVerb, ProgramPathTheEntryCannotCarryIsRefusedWithItsReason) {
  QTemporaryDir apps;
  const QString failure = DesktopEntryVerb(apps.path(), "/opt/a=b/Kestrava").PutAtRightClick(true);
  EXPECT_TRUE(failure.contains("\"/opt/a=b/Kestrava\"")) << failure.toStdString();
  EXPECT_EQ(entriesOf(apps.path()), QStringList{});
}

}  // namespace
