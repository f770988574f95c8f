/*
 * Checks the file, font, colour and folder dialogs of CdlgEx, its numbered Action() entry and the
 * BrowseForFolder() function against scripted answers. A test that opens dialogs first builds a
 * ScriptedUi, queues answers and sets properties, then makes the call. It compares the recorded
 * request with the properties set before, and the properties afterwards with the answer. Answers
 * are used up in the order they were queued, and a dialog that finds none left counts as
 * cancelled, so the queue has to be filled before the call. filtersFromText() and fontCellHeight()
 * are plain functions and are checked with tables instead.
 */
#include "common/widgets/BrowseForFolder.h"
#include "common/widgets/CdlgEx.h"

#include "TestSupport.h"
#include "platform/UiService.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace kestrava {
namespace {

const QChar kNul(u'\0');

FileDialogResult chosen(QStringList files, int filterIndex = 0) {
  return FileDialogResult{true, std::move(files), filterIndex};
}

TEST(CdlgEx, FilterTextBecomesTheDialogsTypeList) {
  struct Case {
    const char* filter;
    std::vector<FileFilter> expected;
  };
  // Parts are read in pairs, description then pattern, and a last description without a pattern is
  // dropped: "A|*.a|B" keeps A alone. Patterns are split at semicolons, and the blank in "*.avi;
  // *.divx" is taken off.
  const Case cases[] = {
      {"*.srt;*.idx|*.srt;*.idx", {{"*.srt;*.idx", {"*.srt", "*.idx"}}}},
      {"*.kvx|*.kvx", {{"*.kvx", {"*.kvx"}}}},
      {"Videos|*.avi; *.divx|All|*.*",
       {{"Videos", {"*.avi", "*.divx"}}, {"All", {"*"}}}},  // "*.*" names every file
      {"", {}},
      {"Videos", {}},                                  // a description without its pattern
      {"A|*.a|B", {{"A", {"*.a"}}}},
      {"A|*.a||B|*.b", {{"A", {"*.a"}}}},              // an empty part ends the list
      {"A|*.a|", {{"A", {"*.a"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    const std::vector<FileFilter> filters = filtersFromText(c.filter);
    ASSERT_EQ(filters.size(), c.expected.size());
    for (size_t i = 0; i < filters.size(); ++i) {
      EXPECT_EQ(filters[i].description, c.expected[i].description);
      EXPECT_EQ(filters[i].patterns, c.expected[i].patterns);
    }
  }
}

TEST(CdlgEx, ShowOpenAsksWithItsPropertiesAndTakesTheChoice) {
  ScriptedUi scripted;
  scripted.fileAnswers.push_back(chosen({"/films/a.srt"}, 1));
  CdlgEx dlg;
  dlg.setFilter("Subtitles|*.srt|Index|*.idx");
  // The property counts from 1 and the request from 0: 2 goes out as 1, and the 1 of the answer
  // comes back as 2.
  dlg.setFilterIndex(2);
  dlg.setInitDir("/films");
  dlg.setFileName("/films/last.srt");
  dlg.setDialogTitle("Open");
  dlg.setDefaultExt(".srt");
  dlg.setFlags(kOfnFileMustExist | 0xE0);
  EXPECT_TRUE(dlg.ShowOpen());

  ASSERT_EQ(scripted.fileRequests.size(), 1u);
  const FileDialogRequest& request = scripted.fileRequests[0];
  EXPECT_EQ(request.kind, FileDialogKind::Open);
  EXPECT_EQ(request.folder, "/films");
  EXPECT_EQ(request.fileName, "/films/last.srt");
  EXPECT_EQ(request.title, "Open");
  EXPECT_EQ(request.defaultSuffix, "srt");
  EXPECT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filterIndex, 1);
  EXPECT_TRUE(request.mustExist);
  EXPECT_FALSE(request.multiSelect);

  EXPECT_EQ(dlg.FileName(), "/films/a.srt");
  EXPECT_EQ(dlg.FileTitle(), "a.srt");
  EXPECT_EQ(dlg.FilterIndex(), 2);
}

TEST(CdlgEx, EmptyInitDirStartsInTheProgramFolder) {
  test::TempProgramFolder folder;
  ScriptedUi scripted;
  CdlgEx dlg;
  // No answer is queued, so both dialogs are cancelled; the folder can still be read from the
  // recorded requests.
  dlg.ShowOpen();
  dlg.ShowSave();
  ASSERT_EQ(scripted.fileRequests.size(), 2u);
  EXPECT_EQ(scripted.fileRequests[0].folder, folder.path());
  EXPECT_EQ(scripted.fileRequests[1].folder, folder.path());
}

TEST(CdlgEx, SaveAsksBeforeReplacingAndNeverRequiresAnExistingFile) {
  ScriptedUi scripted;
  scripted.fileAnswers.push_back(chosen({"/scripts/new.kvx"}));
  CdlgEx dlg;
  dlg.setFlags(0x1002);
  dlg.setFilter("*.kvx|*.kvx");
  EXPECT_TRUE(dlg.ShowSave());
  const FileDialogRequest& request = scripted.fileRequests.at(0);
  EXPECT_EQ(request.kind, FileDialogKind::Save);
  EXPECT_TRUE(request.confirmOverwrite);
  EXPECT_FALSE(request.mustExist);
  EXPECT_EQ(dlg.FileName(), "/scripts/new.kvx");
}

TEST(CdlgEx, CancelEmptiesFileNameAndRaisesOnlyWithCancelError) {
  for (bool cancelError : {false, true}) {
    SCOPED_TRACE(cancelError ? "CancelError on" : "CancelError off");
    ScriptedUi scripted;  // no answers: every dialog is cancelled
    CdlgEx dlg;
    dlg.setCancelError(cancelError);
    dlg.setFileName("/films/last.srt");
    dlg.setFileTitle("last.srt");
    dlg.setFilterIndex(1);
    dlg.setRGBResult(0x123456);
    dlg.setFontName("Arial");
    dlg.setFontSize(22);
    dlg.setFontBold(true);
    // Takes a dialog call as a lambda, so the same steps check both modes: DialogCancelled with
    // CancelError on, a false return with it off.
    const auto run = [&](auto show) {
      if (cancelError) {
        EXPECT_THROW(show(), DialogCancelled);
      } else {
        EXPECT_FALSE(show());
      }
    };
    run([&] { return dlg.ShowOpen(); });
    // The name is emptied even when the call throws, so it has to happen before the exception
    // leaves ShowOpen(). The title and filter index set above keep their values.
    EXPECT_EQ(dlg.FileName(), "");
    EXPECT_EQ(dlg.FileTitle(), "last.srt");
    EXPECT_EQ(dlg.FilterIndex(), 1);
    // Filled again, or the check after ShowSave() would pass on the text that ShowOpen() had
    // already emptied.
    dlg.setFileName("x");
    run([&] { return dlg.ShowSave(); });
    EXPECT_EQ(dlg.FileName(), "");
    run([&] { return dlg.ShowColor(); });
    EXPECT_EQ(dlg.RGBResult(), 0x123456u);
    run([&] { return dlg.ShowFont(); });
    EXPECT_EQ(dlg.FontName(), "Arial");
    EXPECT_EQ(dlg.FontSize(), 22);
    EXPECT_TRUE(dlg.FontBold());

    dlg.setInitDir("/kept");
    EXPECT_NO_THROW(dlg.ShowFolder());
    EXPECT_EQ(dlg.InitDir(), "/kept") << "the folder picker never raises";
  }
}

TEST(CdlgEx, MultipleSelectionComesAsFolderAndNames) {
  ScriptedUi scripted;
  scripted.fileAnswers.push_back(chosen({"/films/a.avi", "/films/b.divx"}));
  scripted.fileAnswers.push_back(chosen({"/films/only.avi"}));
  CdlgEx dlg;
  dlg.setFlags(0x81200);
  EXPECT_TRUE(dlg.ShowOpen());
  EXPECT_TRUE(scripted.fileRequests.at(0).multiSelect);
  // The folder comes first, then the bare names, each part ended by a NUL and the list by one
  // more.
  EXPECT_EQ(dlg.FileName(), "/films" + QString(kNul) + "a.avi" + kNul + "b.divx" + kNul + kNul);
  // FileNames() turns that form back into full paths.
  EXPECT_EQ(dlg.FileNames(), (QStringList{"/films/a.avi", "/films/b.divx"}));
  EXPECT_TRUE(dlg.ShowOpen());
  EXPECT_EQ(dlg.FileName(), "/films/only.avi" + QString(kNul) + kNul)
      << "a single file comes as its full path";
}

// The system's file dialogs held 255 characters for the preset name and for the answer, so
// long paths and large selections failed; the lists Qt returns have no such limit.
TEST(CdlgEx, LongFileNamesAndLargeSelectionsComeBackWhole) {
  ScriptedUi scripted;
  // With the slash this is 301 characters, so the folder alone is beyond 255, and longName has
  // 506.
  const QString folder = "/" + QString(300, u'd');
  const QString longName = folder + "/" + QString(200, u'n') + ".srt";
  QStringList many;
  for (int i = 0; i < 40; ++i) many << QString("%1/film number %2.avi").arg(folder).arg(i);
  scripted.fileAnswers.push_back(chosen({longName}));
  scripted.fileAnswers.push_back(chosen(many));

  CdlgEx dlg;
  dlg.setFileName(longName);
  EXPECT_TRUE(dlg.ShowOpen());
  EXPECT_EQ(scripted.fileRequests.at(0).fileName, longName);
  EXPECT_EQ(dlg.FileName(), longName);

  dlg.setFlags(kOfnAllowMultiSelect);
  EXPECT_TRUE(dlg.ShowOpen());
  const QStringList parts = dlg.FileName().split(kNul);
  ASSERT_EQ(parts.size(), 43);  // folder, 40 names, and the two closing NULs
  EXPECT_EQ(parts.first(), folder);
  EXPECT_EQ(parts[40], "film number 39.avi");
  EXPECT_EQ(dlg.FileNames(), many);
}

TEST(CdlgEx, FontCellHeightIsTheSizeAtTheScreensResolution) {
  struct Case {
    int points;
    double dpi;
    int pixels;
  };
  // Points times dpi over 72, rounded: 22 at 96 gives 29.33 and so 29, 8 at 96 gives 10.67 and so
  // 11. Exact halves go to the even number: 3 at 108 is 4.5 and becomes 4, 5 at 108 is 7.5 and
  // becomes 8.
  const Case cases[] = {
      {22, 96, 29}, {8, 96, 11}, {10, 96, 13}, {22, 120, 37}, {3, 108, 4}, {5, 108, 8}, {0, 96, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << " pt at " << c.dpi << " dpi");
    EXPECT_EQ(fontCellHeight(c.points, c.dpi), c.pixels);
  }
}

TEST(CdlgEx, ShowFontStartsAtTheFontAndKeepsWholePoints) {
  ScriptedUi scripted;
  FontDialogResult answer;
  answer.accepted = true;
  answer.family = "Liberation Serif";
  answer.pointSize = 10.5;
  answer.italic = true;
  answer.underline = true;
  answer.color = 0x0000FF;
  scripted.fontAnswers.push_back(answer);
  scripted.fontAnswers.push_back({});

  CdlgEx dlg;
  dlg.setFontName("Arial");
  dlg.setFontSize(22);
  dlg.setFontBold(true);
  dlg.setRGBResult(0x00FF00);
  EXPECT_TRUE(dlg.ShowFont());
  const FontDialogRequest& request = scripted.fontRequests.at(0);
  EXPECT_EQ(request.family, "Arial");
  EXPECT_EQ(request.pointSize, 22);
  // The height depends on the screen the test runs on, so it is compared with fontCellHeight() at
  // that resolution, and with the fixed 29 only at 96 dpi.
  const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
  EXPECT_EQ(request.cellHeight, fontCellHeight(22, dpi));
  if (dpi == 96) {
    EXPECT_EQ(request.cellHeight, 29);
  }
  EXPECT_TRUE(request.bold);
  EXPECT_EQ(request.color, 0x00FF00u);

  EXPECT_EQ(dlg.FontName(), "Liberation Serif");
  EXPECT_EQ(dlg.FontSize(), 10) << "10.5 points are kept as 10";
  // The answer did not set bold, so the true from before the dialog is replaced, not merged.
  EXPECT_FALSE(dlg.FontBold());
  EXPECT_TRUE(dlg.FontItalic());
  // The colour of the font is kept in RGBResult, the same property that ShowColor() starts at and
  // writes.
  EXPECT_EQ(dlg.RGBResult(), 0x0000FFu);

  dlg.ShowFont();
  EXPECT_TRUE(scripted.fontRequests.at(1).underline)
      << "underline is kept for the next font dialog of the same object";
}

TEST(CdlgEx, ShowColorStartsAtRGBResult) {
  ScriptedUi scripted;
  scripted.colorAnswers.push_back({true, 0x804020});
  CdlgEx dlg;
  dlg.setRGBResult(0xFFFFFF);
  EXPECT_TRUE(dlg.ShowColor());
  EXPECT_EQ(scripted.colorRequests.at(0).color, 0xFFFFFFu);
  EXPECT_EQ(dlg.RGBResult(), 0x804020u);
}

TEST(CdlgEx, ShowFolderLeavesItsChoiceInInitDir) {
  ScriptedUi scripted;
  scripted.folderAnswers.push_back({true, "/films/new"});
  CdlgEx dlg;
  dlg.setDialogPrompt("Pick a folder");
  // The return value is empty even for an accepted choice; the folder has to be read from
  // InitDir().
  EXPECT_EQ(dlg.ShowFolder(), "");
  EXPECT_EQ(dlg.InitDir(), "/films/new");
  EXPECT_EQ(scripted.folderRequests.at(0).title, "Pick a folder");
  EXPECT_EQ(scripted.folderRequests.at(0).startFolder, "");
  // The argument, not InitDir, gives the start folder here. With the queue now empty this picker
  // is cancelled.
  dlg.ShowFolder("/start");
  EXPECT_EQ(scripted.folderRequests.at(1).startFolder, "/start");
  EXPECT_EQ(dlg.InitDir(), "/films/new") << "a cancel keeps it";
}

TEST(CdlgEx, ActionRunsADialogByNumberAndIconSizeIsSixteenOrThirtyTwo) {
  ScriptedUi scripted;
  CdlgEx dlg;
  // The current printer outlives a dialog object: a name left by another test is not installed in
  // this service, and the print dialog would then end in an error message without a request.
  CurrentPrinter().reset();
  // 9, 12 and 14 name the format, restart and shut-down dialogs, which are not here.
  for (int n : {0, 9, 11, 12, 14, 99}) dlg.Action(n);
  EXPECT_TRUE(scripted.fileRequests.empty());
  EXPECT_TRUE(scripted.messages.empty());
  EXPECT_TRUE(scripted.printRequests.empty());
  EXPECT_TRUE(scripted.iconRequests.empty());
  EXPECT_TRUE(scripted.runRequests.empty());
  EXPECT_TRUE(scripted.openedUrls.empty());
  // With CancelError off and no answers queued, each of these ends as a plain cancel and leaves
  // its request to be counted.
  dlg.Action(1);
  dlg.Action(2);
  dlg.Action(3);
  dlg.Action(4);
  dlg.Action(5);
  dlg.Action(8);
  dlg.Action(10);
  dlg.Action(13);
  EXPECT_EQ(scripted.fileRequests.size(), 2u);
  EXPECT_EQ(scripted.fileRequests[1].kind, FileDialogKind::Save);
  EXPECT_EQ(scripted.colorRequests.size(), 1u);
  EXPECT_EQ(scripted.fontRequests.size(), 1u);
  EXPECT_EQ(scripted.printRequests.size(), 1u);
  EXPECT_EQ(scripted.folderRequests.size(), 1u);
  // FileName is empty at this point, and that still opens the picker, unlike a name that ends in a
  // separator.
  EXPECT_EQ(scripted.iconRequests.size(), 1u);
  EXPECT_EQ(scripted.runRequests.size(), 1u);

  // The getter answers 32 before a size is set, although ShowIcon() gives such an object a 16
  // pixel icon.
  EXPECT_EQ(dlg.IconSize(), 32);
  dlg.setIconSize(24);
  EXPECT_EQ(dlg.IconSize(), 32);
  dlg.setIconSize(16);
  EXPECT_EQ(dlg.IconSize(), 16);
}

TEST(BrowseForFolder, ReturnsTheChoiceOrEmptyText) {
  ScriptedUi scripted;
  const QString existing = QDir::tempPath();
  scripted.folderAnswers.push_back({true, existing});
  EXPECT_EQ(BrowseForFolder("C:\\films\\", kBifNewDialogStyle, nullptr, "Where?"), existing);
  const FolderDialogRequest& request = scripted.folderRequests.at(0);
  EXPECT_EQ(request.startFolder, "C:\\films\\") << "the start path is passed on unchanged";
  EXPECT_EQ(request.title, "Where?");
  EXPECT_FALSE(request.statusFollows);

  EXPECT_EQ(BrowseForFolder("", kBifNewDialogStyle, nullptr), "") << "cancelled";
  EXPECT_EQ(scripted.folderRequests.at(1).startFolder, "");
  // This choice was accepted in the picker, so the empty result comes from the folder not
  // existing, not from a cancel.
  scripted.folderAnswers.push_back({true, "/no/such/folder"});
  EXPECT_EQ(BrowseForFolder("", kBifNewDialogStyle, nullptr), "")
      << "a choice that is not a folder of the file system";
}

TEST(BrowseForFolder, ValidationSaysBadDirectoryAndKeepsThePickerOpen) {
  ScriptedUi scripted;
  const QString existing = QDir::tempPath();
  scripted.folderAnswers.push_back({true, "/no/such/folder"});
  scripted.folderAnswers.push_back({true, existing});
  // With kBifValidate a rejected folder opens the picker again at the original start folder; the
  // second answer is then returned.
  EXPECT_EQ(BrowseForFolder("/start", kBifValidate | kBifStatusText, nullptr), existing);
  ASSERT_EQ(scripted.folderRequests.size(), 2u);
  EXPECT_TRUE(scripted.folderRequests[0].statusFollows);
  EXPECT_EQ(scripted.folderRequests[0].status, "");
  EXPECT_EQ(scripted.folderRequests[1].status, "Bad Directory");
  EXPECT_EQ(scripted.folderRequests[1].startFolder, "/start");

  scripted.folderAnswers.push_back({true, "/no/such/folder"});
  // The refused choice used up the one queued answer, so the reopened picker is cancelled. back()
  // below is the request of that second opening.
  EXPECT_EQ(BrowseForFolder("/start", kBifValidate, nullptr), "") << "then cancelled";
  EXPECT_EQ(scripted.folderRequests.back().status, "") << "no status line was asked for";
}

}  // namespace
}  // namespace kestrava
