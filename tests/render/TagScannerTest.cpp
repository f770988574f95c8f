/*
 * Checks how one subtitle line is cut into tagged segments, without drawing anything. A Recorder
 * passed to ScanTaggedLine turns the callbacks into short strings, which are compared with a
 * table. Two more tests cover the split of a text into lines and the reading of a colour from a
 * font tag's attributes.
 */
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "render/TagScanner.h"

using namespace kestrava;

namespace {

// Writes what the scanner reports as "tag|segment" items.
class Recorder : public TagEffects {
 public:
  QStringList items;
  // Set by tag() and emptied by segmentDone(). Text after the last tag therefore gets an item that
  // begins with "|".
  QString pendingTag;
  // Comes before the segment that the tag ends: "a<b>" gives tag(b), segment("a") as "b|a", then
  // segmentDone(), and last segment("") as "|".
  void tag(const TagFound& found) override {
    static const char* names[] = {"", "b", "i", "/b", "/i", "font", "font?", "/font", "markup"};
    // Indexed by the enum's number, so the names must stay in the order of SubtitleTag.
    pendingTag = names[static_cast<int>(found.tag)];
    if (found.tag == SubtitleTag::Font) pendingTag += "(" + found.attributes.toString() + ")";
  }
  void segment(QStringView text) override { items << pendingTag + "|" + text.toString(); }
  void segmentDone() override { pendingTag.clear(); }
};

}  // namespace

// An empty line reports no segment at all, while a line that ends in a tag reports an empty last
// one. A font tag without its ">" loses just "<font ", and the rest is text.
TEST(TagScanner, CutsALineAtTheNearestTag) {
  const struct {
    const char16_t* line;
    QStringList items;  // the tag that ends each segment, then the segment's text
  } cases[] = {
      {u"", {}},
      {u"plain", {"|plain"}},
      {u"<i>one</i> two", {"i|", "/i|one", "| two"}},
      {u"a<b>", {"b|a", "|"}},
      {u"<B>x</b>", {"b|", "/b|x", "|"}},
      {u"<I>a</I><FONT COLOR=#FF0000>b</Font>", {"i|", "/i|a", "font(COLOR=#FF0000)|", "/font|b", "|"}},
      {u"<u>a</U> <S>b</s>", {"markup|", "markup|a", "markup| ", "markup|b", "|"}},
      {u"{\\an8}Top", {"markup|", "|Top"}},
      {u"{<i>}x", {"markup|", "|x"}},  // a block holds what it holds
      {u"a {b", {"|a {b"}},            // no "}": text
      {u"x}{y", {"|x}{y"}},
      {u"<font {x}>y", {"font({x})|", "|y"}},
      {u"x <font color=#FF0000>y</font>z", {"font(color=#FF0000)|x ", "/font|y", "|z"}},
      {u"a<font b", {"font?|a", "|b"}},
      {u"<font >", {"font()|", "|"}},
      {u"</font></i>", {"/font|", "/i|", "|"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.line).toStdString());
    Recorder r;
    ScanTaggedLine(QString::fromUtf16(c.line), r);
    EXPECT_EQ(r.items, c.items);
  }
}

// A break at the very end still opens a second, empty line; a lone "\n" stays inside its line.
TEST(TagScanner, SplitsSubtitlesAtCrLfOnly) {
  EXPECT_TRUE(SplitSubtitleLines(u"").empty());
  EXPECT_EQ(SplitSubtitleLines(u"a\r\nb").size(), 2u);
  EXPECT_EQ(SplitSubtitleLines(u"a\r\n").size(), 2u);
  EXPECT_EQ(SplitSubtitleLines(u"\r\n").size(), 2u);
  EXPECT_EQ(SplitSubtitleLines(u"a\nb").size(), 1u);
}

// Each pair is read up to its first character that is no hex digit, and a missing pair is 0: "red"
// splits into "re" = 0 and "d" = 13, which lands in green.
TEST(TagScanner, FontTagColourReadsThreeHexPairs) {
  const struct {
    const char16_t* attributes;
    bool named;
    OleColor color;
  } cases[] = {
      {u"color=#FF8000", true, rgbColor(0xFF, 0x80, 0x00)},
      {u"COLOR=ff8000", true, rgbColor(0xFF, 0x80, 0x00)},
      {u"color=\"#FF8000\"", true, rgbColor(0xFF, 0x80, 0x00)},
      {u"color=red", true, rgbColor(0, 13, 0)},
      {u"color=#F", true, rgbColor(15, 0, 0)},
      {u"color=#1234", true, rgbColor(0x12, 0x34, 0)},
      {u"color=#1g2h3i", true, rgbColor(1, 2, 3)},
      {u"color=", true, 0},
      {u"size=2 color=#FF8000", false, 0},
      {u"colour=#FF8000", false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.attributes).toStdString());
    // A start value no case expects, so that "color=" shows that 0 was really written.
    OleColor color = 0xDEAD;
    EXPECT_EQ(FontTagColor(QString::fromUtf16(c.attributes), color), c.named);
    if (c.named) {
      EXPECT_EQ(color, c.color);
    }
  }
}
