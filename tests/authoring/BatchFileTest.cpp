/*
 * Checks the batch text built from a BatchPlan: a drive line, a cd into the tmp folder, a
 * bmptoxsub.exe line for each packed tab, one divxmux.exe line and an optional pause. The plan
 * tests start from examplePlan, change a few fields and compare the text or, through muxLine, just
 * the divxmux.exe line. The others call the helpers for language codes, names, paths and row
 * counts directly. No tool is run, so the expected strings alone fix the format.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "TestSupport.h"
#include "authoring/BatchFile.h"

using namespace kestrava;

namespace {

const QString kAvi = QStringLiteral("D:\\Films\\movie.avi");

// The name goes on the second line of the row's text, after the CRLF. A text without a line break
// yields an empty name, which is why one row further down is built by hand.
PanelRow row(const char* kind, const char* name) {
  return PanelRow{kind, QStringLiteral("details\r\n") + QString::fromUtf8(name)};
}

BatchPlan examplePlan() {
  BatchPlan p;
  p.programFolder = "C:\\Tools";
  p.aviFile = kAvi;
  p.rows = {row("Video", "Video"), row("Audio", "Audio 1"), row("Unknown", "")};
  p.tabs = {BatchTab{0, "D:\\Films\\movie.srt", "en ENGLISH", 2}};
  p.useBmpToXSub = true;
  p.pause = true;
  p.outputPath = "D:\\Films\\movie.divx";
  p.style = PathStyle::windows();
  return p;
}

// Returns a null string when no line starts with divxmux.exe, so a missing line fails the
// comparison in the caller.
QString muxLine(const BatchPlan& p) {
  const QStringList lines = QString::fromLocal8Bit(batchText(p)).split("\r\n");
  for (const QString& l : lines) {
    if (l.startsWith("divxmux.exe")) return l;
  }
  return QString();
}

}  // namespace

// The Unknown row adds no part to the divxmux.exe line, and the tab's number 2 is padded to two
// digits, giving "en;02".
TEST(BatchFile, TheWindowsExampleByteForByte) {
  EXPECT_EQ(batchText(examplePlan()),
            QByteArray("C:\r\n"
                       "cd \"C:\\Tools\\tmp\"\r\n"
                       "bmptoxsub.exe linkerfile0.txt aXsub0.xsub\r\n"
                       "divxmux.exe -v (Video) \"D:\\Films\\movie.avi\" -a #1 (Audio 1) \"D:\\Films\\movie.avi\" "
                       "-s (Subtitle - en;02) aXsub0.xsub -o \"D:\\Films\\movie.divx\"\r\n"
                       "pause\r\n"));
}

// A path without a drive still keeps its first line, now empty, so the text opens with a bare CRLF
// before the cd.
TEST(BatchFile, LinuxFolderGivesAnEmptyDriveLine) {
  BatchPlan p = examplePlan();
  p.programFolder = "/opt/kestrava";
  p.style = PathStyle::native();
  p.pause = false;
  EXPECT_TRUE(batchText(p).startsWith("\r\ncd \"/opt/kestrava/tmp\"\r\nbmptoxsub.exe"));
  EXPECT_TRUE(batchText(p).endsWith("movie.divx\"\r\n"));
}

// Audio and subtitle rows are numbered separately: the last row is the second audio one and gets
// #2, although a subtitle row stands between them.
TEST(BatchFile, PanelRowsGiveTheirPartsInRowOrder) {
  BatchPlan p = examplePlan();
  p.tabs.clear();
  p.rows = {row("Video", "Video"), row("Audio", "Audio 1"), row("Subtitle", "Subtitle 1"), row("Audio", "audio 2")};
  EXPECT_EQ(muxLine(p), "divxmux.exe -v (Video) \"D:\\Films\\movie.avi\" -a #1 (Audio 1) \"D:\\Films\\movie.avi\" "
                        "-s #1 (Subtitle 1) \"D:\\Films\\movie.avi\" -a #2 (audio 2) \"D:\\Films\\movie.avi\" "
                        "-o \"D:\\Films\\movie.divx\"");
}

// The -v part takes its name from the first row, whatever that row's kind, if the name starts with
// "Video"; with no rows it is still written, as "-v ()". Audio names need their own prefix, in any
// case of letters, and are trimmed. Cleaning deletes characters without closing the gap, so "Audio
// (5.1) & <more>" keeps two spaces before "more".
TEST(BatchFile, NamesAreKeptOnlyWithTheirPrefix) {
  struct Case {
    std::vector<PanelRow> rows;
    const char* want;
  };
  const Case cases[] = {
      {{row("Video", "Video"), row("Audio", "English")}, "-v (Video) \"A\" -a #1 () \"A\""},
      {{row("Video", "Video"), row("Audio", "  audio 2  ")}, "-v (Video) \"A\" -a #1 (audio 2) \"A\""},
      {{row("Video", "Film"), row("Subtitle", "Deutsch")}, "-v () \"A\" -s #1 () \"A\""},
      // Row 1 re-kinded to audio still names the video, and is named as audio only by prefix.
      {{row("Audio", "Video main"), row("Video", "x")}, "-v (Video main) \"A\" -a #1 () \"A\""},
      {{row("Audio", "Audio (5.1) & <more>"), PanelRow{"Audio", "no line break"}},
       "-v () \"A\" -a #1 (Audio 5.1  more) \"A\" -a #2 () \"A\""},
      {{}, "-v () \"A\""},
  };
  for (const Case& c : cases) {
    BatchPlan p = examplePlan();
    p.aviFile = "A";
    p.tabs.clear();
    p.rows = c.rows;
    EXPECT_EQ(muxLine(p), QString("divxmux.exe ") + c.want + " -o \"D:\\Films\\movie.divx\"");
  }
}

// Tab 1 is recognised by its extension in capitals and goes to divxmux.exe under its own quoted
// path. Tab 2 has no file and is skipped. The stream names use the tab's own number, not its
// position among the packed ones, so the second packed stream is aXsub3.xsub.
TEST(BatchFile, IdxTabsAreQuotedAndNotPacked) {
  BatchPlan p = examplePlan();
  p.rows.clear();
  p.pause = false;
  p.usePalMode1 = true;
  p.tabs = {BatchTab{0, "D:\\Films\\movie.srt", "fr FRENCH", 7}, BatchTab{1, "D:\\Films\\movie.IDX", "de", 12},
            BatchTab{2, "", "en", 2}, BatchTab{3, "D:\\Films\\movie.en.srt", " en", 17}};
  EXPECT_EQ(batchText(p), QByteArray("C:\r\ncd \"C:\\Tools\\tmp\"\r\n"
                                     "bmptoxsub.exe linkerfile0.txt aXsub0.xsub PALMODE1\r\n"
                                     "bmptoxsub.exe linkerfile3.txt aXsub3.xsub PALMODE1\r\n"
                                     "divxmux.exe -v () \"D:\\Films\\movie.avi\" "
                                     "-s (Subtitle - fr;07) aXsub0.xsub "
                                     "-s (Subtitle - de;12) \"D:\\Films\\movie.IDX\" "
                                     "-s (Subtitle - en;17) aXsub3.xsub "
                                     "-o \"D:\\Films\\movie.divx\"\r\n"));
  EXPECT_EQ(packedStreamNames(p), QStringList({"aXsub0.xsub", "aXsub3.xsub"}));
}

// With no packing step there is no line to carry PALMODE1, and the linker file takes the place of
// the packed stream after -s.
TEST(BatchFile, DivXMuxOnlyNamesTheLinkerFilesAndIgnoresPalMode) {
  BatchPlan p = examplePlan();
  p.useBmpToXSub = false;
  p.usePalMode1 = true;
  p.pause = false;
  EXPECT_EQ(batchText(p), QByteArray("C:\r\ncd \"C:\\Tools\\tmp\"\r\n"
                                     "divxmux.exe -v (Video) \"D:\\Films\\movie.avi\" -a #1 (Audio 1) "
                                     "\"D:\\Films\\movie.avi\" -s (Subtitle - en;02) linkerfile0.txt "
                                     "-o \"D:\\Films\\movie.divx\"\r\n"));
  EXPECT_TRUE(packedStreamNames(p).isEmpty());
}

// The code is the trimmed text up to the first space, then cleaned, with "en" when nothing is
// left. A tab is removed by the cleaning but does not end the code, hence "zhCHINESE".
TEST(BatchFile, LanguageCodes) {
  const std::pair<const char*, const char*> cases[] = {
      {"en ENGLISH", "en"}, {"fr FRENCH", "fr"}, {"fr", "fr"},     {" fr FRENCH", "fr"},
      {"", "en"},           {"   ", "en"},       {"d\"e x", "de"}, {"(&)", "en"},
      {"zh\tCHINESE", "zhCHINESE"},
  };
  for (const auto& [text, code] : cases) EXPECT_EQ(languageCode(text), QString(code)) << text;
}

TEST(BatchFile, CleanNamesAndSafePaths) {
  EXPECT_EQ(cleanName("A\"b(c)d&e|f<g>h^i%j!k\x01l\nm"), "Abcdefghijklm");
  // The literal is split after \xa7 because a hex escape takes every hex digit that follows, and
  // the "a" of "ais" is one.
  EXPECT_EQ(cleanName(QString::fromUtf8("Fran\xc3\xa7" "ais 5.1")), QString::fromUtf8("Fran\xc3\xa7" "ais 5.1"));
  EXPECT_TRUE(isSafePath("/films/My Film (2001) & more!.avi"));
  EXPECT_FALSE(isSafePath("/films/say \"hi\".avi"));
  EXPECT_FALSE(isSafePath("/films/line\nbreak.avi"));
  EXPECT_FALSE(isSafePath(QString("/films/tab\there.avi")));
}

TEST(BatchFile, OutputNames) {
  struct Case {
    const char* avi;
    bool replace;
    std::vector<const char*> existing;
    const char* want;
  };
  const Case cases[] = {
      {"D:\\Films\\movie.avi", false, {}, "D:\\Films\\movie.divx"},
      {"D:\\Films\\movie.avi", false, {"D:\\Films\\movie.divx", "D:\\Films\\movie_.divx"}, "D:\\Films\\movie__.divx"},
      {"D:\\Films\\movie.divx", false, {"D:\\Films\\movie.divx"}, "D:\\Films\\movie_.divx"},
      {"D:\\Films\\movie.avi", true, {"D:\\Films\\movie.divx"}, "D:\\Films\\movie.divx"},
      {"D:\\Films\\movie.divx", true, {"D:\\Films\\movie.divx"}, "D:\\Films\\movie.divx.divx"},
      {"D:\\Films\\movie.DivX", true, {}, "D:\\Films\\movie.divx.divx"},
      {"D:\\Films\\my.film.avi", false, {}, "D:\\Films\\my.film.divx"},
  };
  for (const Case& c : cases) {
    QSet<QString> existing;
    for (const char* e : c.existing) existing << e;
    // The existence check is passed in as a callback, so Windows paths can be tested without any
    // files on disk.
    EXPECT_EQ(outputPathFor(c.avi, c.replace, PathStyle::windows(), [&](const QString& p) { return existing.contains(p); }),
              QString(c.want))
        << c.avi;
  }
  EXPECT_EQ(outputPathFor("/films/a b/movie.avi", false, PathStyle::native(), [](const QString&) { return false; }),
            "/films/a b/movie.divx");
}

TEST(BatchFile, UnknownRowsAreCountedByExactKind) {
  EXPECT_EQ(unknownRowCount({row("Unknown", ""), row("unknown", ""), row("Video", ""), row("Unknown", "")}), 2);
}
