/*
 * Checks the life of the temporary folder: prepareTempFolder makes it, stageTool puts a copy of an
 * external tool into it, and cleanTempFolder empties it. The tests work on real files in a
 * throwaway program folder, since links, pipes, permissions and file times decide the results. For
 * staging, sourceIn describes where a tool may come from and counts how often the user would be
 * asked. The clean-up tests look at what is left as much as at what is gone.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "TestSupport.h"
#include "authoring/TempFolder.h"

using namespace kestrava;
using test::TempProgramFolder;

namespace {

// The file has to be open before its time can be set, and ReadWrite opens it without emptying it.
// A failed ASSERT leaves only this helper: the calling test is marked as failed but runs on.
void setTime(const QString& path, const QDateTime& when) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Stands in for the dialog: every call of ask adds one to *asked. Without onAsk it returns false,
// as a cancelled dialog does; with onAsk it returns true, whether or not a usable path was set.
// The saved path and the counter are held by pointer, so both must outlive the ToolSource, and
// onAsk can change the path between two showings.
ToolSource sourceIn(const QString& folder, const QString* saved, bool ask, int* asked,
                    std::function<void()> onAsk = {}) {
  ToolSource s;
  s.programFolder = folder;
  s.savedPath = saved;
  s.askWhenMissing = ask;
  s.ask = [asked, onAsk]() {
    ++*asked;
    if (onAsk) {
      onAsk();
      return true;
    }
    return false;
  };
  return s;
}

}  // namespace

// A "tmp" that is a symbolic link is refused even though it leads to a real folder, and the path
// stays empty so that nothing is written through it. A plain file of that name gives an error too.
TEST(TempFolder, MadeInTheProgramFolderAndRefusedAsALink) {
  TempProgramFolder dir;
  const TempFolder t = prepareTempFolder(dir.path());
  EXPECT_EQ(t.path, dir.file("tmp"));
  EXPECT_FALSE(t.perUser);
  EXPECT_TRUE(QFileInfo(t.path).isDir());

  TempProgramFolder linked;
  QDir().mkpath(linked.file("elsewhere"));
  ASSERT_TRUE(QFile::link(linked.file("elsewhere"), linked.file("tmp")));
  const TempFolder refused = prepareTempFolder(linked.path());
  EXPECT_TRUE(refused.path.isEmpty());
  EXPECT_TRUE(refused.error.contains("symbolic link"));

  TempProgramFolder file;
  file.write("tmp", "not a folder");
  EXPECT_FALSE(prepareTempFolder(file.path()).error.isEmpty());
}

TEST(TempFolder, UnwritableProgramFolderUsesAFolderOfTheUser) {
  TempProgramFolder dir;
  const QString program = dir.file("program");
  QDir().mkpath(program);
  // Permission bits do not stop root, so under root the test has to act as another user. The
  // optional keeps that switch from emplace to reset, or to the end of the test when an ASSERT
  // returns early; for an ordinary user it stays empty.
  std::optional<test::AsUserNobody> user;
  if (::geteuid() == 0) {
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_TRUE(nobody && nobody->pw_uid != 0) << "root writes everywhere, and there is no other user to be";
    // The folders belong to that user, as they would to one who is not root.
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    // Both folders must change owner before the switch below, as an ordinary user may not give
    // files away.
    ASSERT_EQ(::chown(QFile::encodeName(program).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    user.emplace();
    ASSERT_TRUE(user->active()) << "root writes everywhere, and cannot become another user here";
    ASSERT_EQ(::access(QFile::encodeName(dir.path()).constData(), W_OK | X_OK), 0)
        << dir.path().toStdString() << " is not reachable for " << user->uid();
  }
  // Read and execute without write: the folder can be entered and listed, but no "tmp" can be made
  // in it.
  QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  // Points the user's cache into the test folder, so that the fallback does not land in the real
  // cache and its place can be checked.
  qputenv("XDG_CACHE_HOME", dir.file("cache").toUtf8());
  const TempFolder t = prepareTempFolder(program);
  qunsetenv("XDG_CACHE_HOME");
  // Write permission comes back while the owner is still the acting user, and before the checks,
  // so that the folder can be removed whatever they find.
  QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  user.reset();
  EXPECT_TRUE(t.perUser) << t.error.toStdString();
  EXPECT_TRUE(t.path.startsWith(dir.file("cache"))) << t.path.toStdString();
  EXPECT_TRUE(QFileInfo(t.path).isDir());
  EXPECT_FALSE(QFileInfo::exists(program + "/tmp"));
}

TEST(ToolStaging, CopiesFromTheProgramFolderAndStagesAgainWhenTheSourceChanged) {
  TempProgramFolder dir;
  const QString tmp = prepareTempFolder(dir.path()).path;
  dir.write("DivXMux.exe", "version 1");
  const QString saved;
  int asked = 0;
  // The dialog is allowed in all three calls, but the program folder has the tool each time, so
  // the counter must still be 0 at the end.
  ASSERT_EQ(stageTool(tmp, "DivXMux.exe", sourceIn(dir.path(), &saved, true, &asked), nullptr), StageResult::Staged);
  EXPECT_EQ(test::readBytes(dir.file("tmp/DivXMux.exe")), "version 1");
  EXPECT_TRUE(QFileInfo(dir.file("tmp/DivXMux.exe")).isExecutable());
  // The same file again: the copy stays as it is.
  setTime(dir.file("tmp/DivXMux.exe"), QFileInfo(dir.file("DivXMux.exe")).lastModified());
  ASSERT_EQ(stageTool(tmp, "DivXMux.exe", sourceIn(dir.path(), &saved, true, &asked), nullptr), StageResult::Staged);
  // A newer tool of the same size: staged again.
  dir.write("DivXMux.exe", "version 2");
  // The size does not change, so only the time can give the new tool away. A minute ahead keeps it
  // apart from the copy even where file times are coarse.
  setTime(dir.file("DivXMux.exe"), QDateTime::currentDateTime().addSecs(60));
  ASSERT_EQ(stageTool(tmp, "DivXMux.exe", sourceIn(dir.path(), &saved, true, &asked), nullptr), StageResult::Staged);
  EXPECT_EQ(test::readBytes(dir.file("tmp/DivXMux.exe")), "version 2");
  EXPECT_EQ(asked, 0);
  // Hidden files are listed as well, so a partial copy left behind under a dotted name would be
  // found.
  EXPECT_TRUE(QDir(tmp).entryList(QDir::Hidden | QDir::Files).filter(".part").isEmpty());
}

TEST(ToolStaging, StagedCopyWithoutSourceIsUsedWithoutAsking) {
  TempProgramFolder dir;
  const QString tmp = prepareTempFolder(dir.path()).path;
  // The staged name differs from the requested one in case only and must still be found; the
  // program folder has no tool and the saved path is empty.
  dir.write("tmp/divxmux.exe", "staged");
  const QString saved;
  int asked = 0;
  EXPECT_EQ(stageTool(tmp, "DivXMux.exe", sourceIn(dir.path(), &saved, true, &asked), nullptr), StageResult::Staged);
  EXPECT_EQ(asked, 0);
}

TEST(ToolStaging, SavedPathThenTheDialogUntilAUsablePathOrCancel) {
  TempProgramFolder dir;
  const QString tmp = prepareTempFolder(dir.path()).path;
  // The saved file bears another name than the tool. Its content must still arrive under the
  // requested name.
  const QString elsewhere = dir.write("tools/mux-1.2.bin", "saved tool");
  QString saved = elsewhere;
  int asked = 0;
  ASSERT_EQ(stageTool(tmp, "DivXMux.exe", sourceIn(dir.path(), &saved, true, &asked), nullptr), StageResult::Staged);
  EXPECT_EQ(test::readBytes(dir.file("tmp/DivXMux.exe")), "saved tool");
  EXPECT_EQ(asked, 0);

  // Missing everywhere: asked; cancel ends it with nothing staged.
  saved = dir.file("gone.exe");
  // The saved path leads to no file and sourceIn was given no onAsk, so the first showing counts
  // as cancelled.
  EXPECT_EQ(stageTool(tmp, "bmptoxsub.exe", sourceIn(dir.path(), &saved, true, &asked), nullptr),
            StageResult::Cancelled);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(QFileInfo::exists(dir.file("tmp/bmptoxsub.exe")));
  // Not needed by the method: neither the saved path nor a dialog.
  saved = elsewhere;
  // The saved path is usable again, yet with asking switched off it is not tried: the result is
  // NotNeeded and the counter stays at 1.
  EXPECT_EQ(stageTool(tmp, "bmptoxsub.exe", sourceIn(dir.path(), &saved, false, &asked), nullptr),
            StageResult::NotNeeded);
  EXPECT_EQ(asked, 1);
  // The dialog gives a path on its second showing.
  saved.clear();
  int shown = 0;
  // The first showing returns true but leaves the path empty, so stageTool has to ask again; the
  // second sets it and the copy is made.
  EXPECT_EQ(stageTool(tmp, "bmptoxsub.exe", sourceIn(dir.path(), &saved, true, &asked, [&] {
              if (++shown == 2) saved = elsewhere;
            }),
                      nullptr),
            StageResult::Staged);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(test::readBytes(dir.file("tmp/bmptoxsub.exe")), "saved tool");
}

// The bitmap option takes names ending in .bmp in either case, the other option takes the rest,
// and the first option alone takes both kinds. With no option set, all five files stay.
TEST(TempFolderCleanUp, OptionsDecideAndOnlyRegularFilesGo) {
  struct Case {
    bool all, bitmaps, others;
    QStringList left;
  };
  const QStringList every{"bmp00001.bmp", "BMP00002.BMP", "linkerfile0.txt", "divxmux.bat", "DivXMux.exe"};
  const Case cases[] = {
      {true, false, false, {}},
      {false, true, false, {"DivXMux.exe", "divxmux.bat", "linkerfile0.txt"}},
      {false, false, true, {"BMP00002.BMP", "bmp00001.bmp"}},
      {false, false, false, {"BMP00002.BMP", "DivXMux.exe", "bmp00001.bmp", "divxmux.bat", "linkerfile0.txt"}},
  };
  for (const Case& c : cases) {
    TempProgramFolder dir;
    for (const QString& f : every) dir.write("tmp/" + f, "x");
    dir.write("tmp/.hidden", "x");
    dir.write("tmp/sub/inner.bmp", "x");
    const QString outside = dir.write("keep.bmp", "precious");
    // The link ends in .bmp, so its name matches the bitmap option. It must survive as a link, and
    // the file it leads to must keep its content.
    ASSERT_TRUE(QFile::link(outside, dir.file("tmp/link.bmp")));
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.file("tmp/pipe.txt")).constData(), 0600), 0);
    EXPECT_TRUE(cleanTempFolder(dir.file("tmp"), c.all, c.bitmaps, c.others).isEmpty());
    // QDir::System is needed for the pipe to be listed. Sorting by name is case-sensitive, so
    // capitals come before small letters, which is the order used in the cases above.
    QStringList left = QDir(dir.file("tmp")).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    left.removeAll(".hidden");
    left.removeAll("link.bmp");
    left.removeAll("pipe.txt");
    EXPECT_EQ(left, c.left);
    EXPECT_TRUE(QFileInfo::exists(dir.file("tmp/.hidden")));
    EXPECT_TRUE(QFileInfo(dir.file("tmp/link.bmp")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(dir.file("tmp/sub/inner.bmp")));
    EXPECT_EQ(test::readBytes(outside), "precious");
  }
}

// Here the folder itself is the link. Even with every option on, the files at its target must
// stay.
TEST(TempFolderCleanUp, ALinkedFolderIsNotEntered) {
  TempProgramFolder dir;
  const QString precious = dir.write("elsewhere/a.bmp", "precious");
  ASSERT_TRUE(QFile::link(dir.file("elsewhere"), dir.file("tmp")));
  cleanTempFolder(dir.file("tmp"), true, true, true);
  EXPECT_EQ(test::readBytes(precious), "precious");
}

// A film leaves thousands of bitmaps; they are removed on several threads, every one of them.
TEST(TempFolderCleanUp, AFilmsThousandsOfBitmapsAllGo) {
  TempProgramFolder dir;
  // The number is padded to five digits, from bmp00001.bmp to bmp03000.bmp.
  for (int i = 1; i <= 3000; ++i) dir.write(QStringLiteral("tmp/bmp%1.bmp").arg(i, 5, 10, QLatin1Char('0')), "x");
  dir.write("tmp/linkerfile0.txt", "x");
  dir.write("tmp/.hidden.bmp", "x");
  EXPECT_TRUE(cleanTempFolder(dir.file("tmp"), false, true, false).isEmpty());
  // The hidden file stays although it ends in .bmp, and the linker file stays because only bitmaps
  // were asked for.
  EXPECT_EQ(QDir(dir.file("tmp")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{".hidden.bmp", "linkerfile0.txt"}));
}
