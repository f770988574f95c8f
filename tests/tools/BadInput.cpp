/*
 * Runs the tools as child processes on spoilt input and compares exit code, stderr and files with
 * what the case states. A case folder is first filled with good bitmaps and linker files, then
 * spoilt by the case's setup, and the files to keep are noted just before the tool runs. The film
 * is made once, outside the case folders, and shared. Expectations go on after a finding, so a
 * failing case does not hide the ones behind it.
 */
#include "BadInput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestSupport.h"
#include "ToolFixtures.h"

namespace kestrava::test {

QString CaseFolder::file(const QString& name) const { return QDir(path).filePath(name); }

void CaseFolder::write(const QString& name, const QByteArray& bytes) const { writeFile(file(name), bytes); }

void CaseFolder::replaceLine(const QString& name, int n, const QString& text) const {
  QFile f(file(name));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QList<QByteArray> lines = f.readAll().split('\n');
  f.close();
  // Splitting at LF leaves the CR at the end of each line, so the new text brings its own. `n`
  // must be a line the file has.
  lines[n - 1] = text.toLatin1() + "\r";
  write(name, lines.join('\n'));
}

namespace {

const std::array<std::uint32_t, 3> kColours{0xFFFFFF, 0x000000, 0x464646};
const Colours16 kBmpColours = subtitlePalette(0xFF0000, 0xFFFFFF, 0x000000, 0x464646);

std::vector<TestSubtitle> twoSubtitles() {
  return {makeSubtitle(0, 1, 40, 26, "00:00:01.000", "00:00:02.000", 100, 500, 1),
          makeSubtitle(0, 2, 40, 26, "00:00:02.000", "00:00:03.000", 100, 500, 2)};
}

}  // namespace

void runBadCases(const std::vector<BadCase>& cases) {
  TempProgramFolder dir;
  // Making the film costs an ffmpeg run, so it is left out when no case asks for it. An argument
  // counts here only when it is exactly "{avi}".
  const bool needAvi = std::any_of(cases.begin(), cases.end(), [](const BadCase& c) {
    return c.args.contains("{avi}");
  });
  QString avi;
  if (needAvi) {
    QString error;
    avi = makeAvi(dir.file("the movie.avi"), {}, &error).value_or(QString());
    ASSERT_FALSE(avi.isEmpty()) << error.toStdString();
  }
  int n = 0;
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CaseFolder folder{dir.file(QString("case%1").arg(++n))};
    QDir().mkpath(folder.path);
    const auto subs = twoSubtitles();
    writeBitmaps(folder.path, subs, kBmpColours);
    folder.write("linkerfile0.txt", bmpToXSubLinker("PAL", kColours, subs));
    folder.write("linkerfile1.txt", divxMuxLinker(kColours, subs));
    if (c.setup) c.setup(folder);
    // The older output and the noted states come after the setup, so what the setup changed is
    // part of what must be kept.
    if (c.oldOutput) folder.write(c.output, "an earlier run's output");
    std::vector<QByteArray> kept;
    for (const QString& name : c.keep) kept.push_back(fileState(folder.file(name)));
    QStringList args;
    for (QString a : c.args) args << a.replace("{avi}", avi);
    const ProcessResult r = runProgram(toolPath(c.tool), args, folder.path);
    const QString err = QString::fromUtf8(r.err);
    EXPECT_EQ(r.exitCode, c.exitCode) << err.toStdString();
    EXPECT_TRUE(err.isEmpty() || err.endsWith('\n')) << err.toStdString();
    QStringList lines = err.split('\n');
    // Text that ends in a line feed splits into its lines and one empty rest: "a\nb\n" gives three
    // parts, of which two are lines. Empty stderr leaves no line at all.
    lines.removeLast();
    const QString warning = QString(c.tool) + ": warning: ";
    for (qsizetype i = 0; i < lines.size(); ++i) {
      // With three lines and a non-zero exit code the first two must be warnings and the third the
      // error; with exit code 0 all three must be warnings.
      const bool last = i + 1 == lines.size() && c.exitCode != 0;
      EXPECT_TRUE(last ? lines[i].startsWith(QString(c.tool) + ": ") && !lines[i].startsWith(warning)
                       : lines[i].startsWith(warning))
          << "warnings, then one error line: " << err.toStdString();
      EXPECT_LE(lines[i].size(), 300) << "a short line: " << lines[i].left(400).toStdString();
      EXPECT_FALSE(std::any_of(lines[i].begin(), lines[i].end(), [](QChar ch) { return ch.unicode() < 0x20; }))
          << "printable: " << lines[i].left(400).toStdString();
    }
    if (c.exitCode != 0) {
      EXPECT_FALSE(lines.isEmpty()) << "a failure is said";
    }
    for (const QString& part : c.message) {
      EXPECT_TRUE(err.contains(part)) << "\"" << part.toStdString() << "\" in " << err.toStdString();
    }
    if (c.exitCode == 0) {
      EXPECT_TRUE(QFileInfo::exists(folder.file(c.output)));
      if (c.oldOutput) {
        EXPECT_NE(readBytes(folder.file(c.output)), "an earlier run's output");
      }
    } else if (c.oldOutput) {
      // The older output is compared by its bytes, so a tool that truncates it before failing is
      // caught even though the file still exists.
      EXPECT_EQ(readBytes(folder.file(c.output)), "an earlier run's output") << "a failure keeps an older output";
    } else {
      EXPECT_FALSE(QFileInfo::exists(folder.file(c.output)));
    }
    for (qsizetype i = 0; i < c.keep.size(); ++i) {
      EXPECT_EQ(fileState(folder.file(c.keep[i])), kept[std::size_t(i)]) << "an input is kept: " << c.keep[i].toStdString();
    }
    if (c.check) c.check(folder);
    EXPECT_TRUE(leftoverTemporaries(folder.path).isEmpty());
    if (needAvi) {
      EXPECT_TRUE(QFileInfo::exists(avi)) << "an input is never removed";
    }
  }
}

}  // namespace kestrava::test
