#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "TestSupport.h"
#include "platform/PendingOutputName.h"

using namespace kestrava;

namespace {

// A temporary file made from the template, as the tools make it, left in place.
QString makePending(const QString& output) {
  QTemporaryFile file(pendingOutputTemplate(output));
  file.setAutoRemove(false);
  EXPECT_TRUE(file.open()) << file.errorString().toStdString();
  return file.fileName();
}

}  // namespace

// A file name holds at most 255 bytes: the temporary name of an output whose name leaves no
// room for ".<name>.XXXXXX.part" is shortened at a whole character and still told apart from
// that of another long name with the same start.
TEST(PendingOutputName, EveryOutputNameGetsATemporaryNameThatFitsAndIsFoundAgain) {
  struct Row {
    const char* name;
    QString output, sameStart;
    bool shortened;
  };
  const QString longAscii = QString(240, 'n');
  const QString longAccents = QString(120, QChar(0xE9));  // 240 bytes in UTF-8
  const Row rows[] = {
      {"a usual name", "film.divx", "film.divx.divx", false},
      {"the longest name kept whole", QString(237, 'n') + ".divx", QString(237, 'n') + ".divx2", false},
      {"a 240-character film", longAscii + ".divx", longAscii + "x.divx", true},
      {"a long name of two-byte characters", longAccents + ".divx", longAccents + "e.divx", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    test::TempProgramFolder dir;
    const QString output = dir.file(r.output);
    ASSERT_TRUE(QFile::encodeName(r.output).size() <= 255);
    const QString pending = makePending(output);
    ASSERT_FALSE(pending.isEmpty());
    const QString name = QFileInfo(pending).fileName();
    EXPECT_LE(QFile::encodeName(name).size(), 255);
    EXPECT_EQ(QFileInfo(pending).absolutePath(), dir.path());
    EXPECT_TRUE(name.startsWith('.') && name.endsWith(".part")) << name.toStdString();
    EXPECT_EQ(name.startsWith('.' + r.output + '.'), !r.shortened) << name.toStdString();
    EXPECT_EQ(QString::fromUtf8(QFile::encodeName(name)), name) << "cut at a whole character";
    EXPECT_TRUE(isPendingOutputOf(name, output));
    EXPECT_FALSE(isPendingOutputOf(name, dir.file(r.sameStart)));
  }
}

TEST(PendingOutputName, OnlyTheOutputsOwnTemporaryFilesAreRemoved) {
  test::TempProgramFolder dir;
  const QString output = dir.write("film.divx", "an older output");
  const QString mine = makePending(output), again = makePending(output);
  const QString other = makePending(dir.file("film.divx.divx"));
  for (const char* name : {".film.divx.part", ".film.divx.abc.part", ".film.divx.ABCDEF.part.bak", "film.divx.ABCDEF.part",
                           ".film.divx.ABC-EF.part", ".film.div.ABCDEF.part"}) {
    dir.write(name, "someone else's");
  }
  EXPECT_TRUE(removePendingOutputs(output).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(mine));
  EXPECT_FALSE(QFileInfo::exists(again));
  EXPECT_TRUE(QFileInfo::exists(other));
  EXPECT_TRUE(QFileInfo::exists(output));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 8);
}
