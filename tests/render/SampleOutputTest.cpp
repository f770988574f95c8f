#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "RenderFixture.h"
#include "TestSupport.h"

using namespace kestrava;
using namespace kestrava::test;

using SampleOutput = RenderFixture;

// A rendered subtitle a person can look at: two lines with outline, shadow and a colour tag,
// as the bitmap pass would save it, and as a PNG.
TEST_F(SampleOutput, WritesATwoLineSampleAsBmpAndPng) {
  host.tabs[0].font.Size = 22;
  prepare(2, 520);
  DrawFormattedText(SubDib, u"<i>Where are</i> you going?\r\nTo the <font color=#FFC000>river</font>, <b>now</b>.",
                    {6, 0, 520, Picture1.Height() - 5}, Picture1, 2, kBlack, 1, false, 2, kGrey70);
  const QString dir = testOutputDir();
  const QString bmp = QDir(dir).filePath("sample.bmp");
  const QString png = QDir(dir).filePath("sample.png");
  ASSERT_TRUE(SubDib.Save(bmp));
  ASSERT_TRUE(SubDib.image().save(png));
  EXPECT_EQ(QFileInfo(bmp).size(), 118 + SubDib.Size());
  const QImage back(png);
  EXPECT_EQ(back.size(), QSize(520, Picture1.Height()));
  // Background, fore, outline and entry 3 (the first line's shadow, drawn before the tag and
  // now in the tag's colour, and the tagged word); the shadows drawn from the tag on took the
  // entry nearest to the shadow colour, the darkest grey, since entry 3 no longer holds it.
  const auto used = indexesUsed();
  EXPECT_EQ(used, (std::set<std::uint32_t>{0, 1, 2, 3, 15}));
}
