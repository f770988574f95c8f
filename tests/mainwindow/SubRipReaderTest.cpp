/*
 * Checks the SubRip reader with tables of small files and time texts. A file goes through
 * readSubRip as bytes and expectRows compares the rows; a file with an unreadable time line must
 * give that line's number and no rows. The last test takes timeValue, from text to seconds, and
 * timeText, from seconds to text, by themselves.
 */
#include <gtest/gtest.h>

#include <QList>

#include "mainwindow/SubRipReader.h"

namespace kestrava {
namespace {

// Has no tag, because expectRows wants it empty in every row.
struct ExpectedRow {
  int number;
  const char* show;
  const char* hide;
  const char* text;
};

void expectRows(const SubRipRead& read, const std::vector<ExpectedRow>& expected) {
  EXPECT_FALSE(read.badLine.has_value());
  // A wrong count leaves only this function, before the loop can index past the rows read; the
  // caller's table goes on with its next case.
  ASSERT_EQ(read.rows.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read.rows[i].number, expected[i].number);
    EXPECT_EQ(read.rows[i].show, expected[i].show);
    EXPECT_EQ(read.rows[i].hide, expected[i].hide);
    EXPECT_EQ(read.rows[i].text, QString::fromUtf8(expected[i].text));
    EXPECT_EQ(read.rows[i].tag, "");
  }
}

// The ending goes between the lines and not after the last one; a case that wants endings there
// adds them itself.
QByteArray joined(const QList<QByteArray>& lines, const QByteArray& end) {
  QByteArray bytes;
  for (qsizetype i = 0; i < lines.size(); ++i) bytes += (i ? end : QByteArray()) + lines[i];
  return bytes;
}

const QList<QByteArray> kEightLines{"1", "00:00:01,000 --> 00:00:02,500", "Hello", "",
                                    "2", "00:00:03,000 --> 00:00:04,000", "<i>World</i>", "again"};

TEST(SubRipReader, FilesAndTheirRows) {
  struct Case {
    const char* name;
    QByteArray bytes;
    std::vector<ExpectedRow> rows;
  };
  // One expectation serves all line endings: the text lines of a cue are joined with CR LF even
  // when the file has LF or CR alone.
  const std::vector<ExpectedRow> eight{{1, "00:00:01,000", "00:00:02,500", "Hello"},
                                       {2, "00:00:03,000", "00:00:04,000", "<i>World</i>\r\nagain"}};
  // The line right above a time line is taken as the cue's number even when it is text, so without
  // number lines "b" is lost and the first cue keeps only "a". Literals are split where a hex
  // digit follows a hex escape, as before the "e" of the German word, because the escape would
  // take that digit in.
  const Case cases[] = {
      {"eight lines, CR LF", joined(kEightLines, "\r\n"), eight},
      {"eight lines, LF", joined(kEightLines, "\n"), eight},
      {"eight lines, CR", joined(kEightLines, "\r"), eight},
      {"eight lines, CR LF at the end", joined(kEightLines, "\r\n") + "\r\n\r\n", eight},
      {"numbers 5, 9, 12 become 1, 2, 3",
       "5\n00:00:01,000 --> 00:00:02,000\na\n\n9\n00:00:03,000 --> 00:00:04,000\nb\n\n12\n"
       "00:00:05,000 --> 00:00:06,000\nc\n",
       {{1, "00:00:01,000", "00:00:02,000", "a"},
        {2, "00:00:03,000", "00:00:04,000", "b"},
        {3, "00:00:05,000", "00:00:06,000", "c"}}},
      {"three text lines and no blank line before the next number",
       "1\n00:00:01,000 --> 00:00:02,000\na\nb\nc\n2\n00:00:03,000 --> 00:00:04,000\nd\n",
       {{1, "00:00:01,000", "00:00:02,000", "a\r\nb\r\nc"}, {2, "00:00:03,000", "00:00:04,000", "d"}}},
      {"without number lines a cue loses its last text line",
       "00:00:01,000 --> 00:00:02,000\na\nb\n00:00:03,000 --> 00:00:04,000\nd\n",
       {{1, "00:00:01,000", "00:00:02,000", "a"}, {2, "00:00:03,000", "00:00:04,000", "d"}}},
      {"an all-blank cue adds no row and leaves no gap",
       "1\n00:00:01,000 --> 00:00:02,000\n   \n\n2\n00:00:03,000 --> 00:00:04,000\nb\n",
       {{1, "00:00:03,000", "00:00:04,000", "b"}}},
      {"no time line: one row of every non-blank line", "a\n\nb\n  \nc",
       {{1, "00:00:00,000", "00:00:00,000", "a\r\nb\r\nc"}}},
      {"a tab is no blank", "1\n00:00:01,000 --> 00:00:02,000\n\t\n",
       {{1, "00:00:01,000", "00:00:02,000", "\t"}}},
      {"position text after the hide time", "1\n00:00:01,000 --> 00:00:02,500 X1:100 X2:600\nx\n",
       {{1, "00:00:01,000", "00:00:02,500", "x"}}},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" "1\r\n00:00:01,000 --> 00:00:02,000\r\nGr\xC3\xBC\xC3\x9F""e \xE2\x82\xAC\r\n",
       {{1, "00:00:01,000", "00:00:02,000", "Grüße €"}}},
      {"Windows-1252", "1\r\n00:00:01,000 --> 00:00:02,000\r\nGr\xFC\xDF""e \x80\r\n",
       {{1, "00:00:01,000", "00:00:02,000", "Grüße €"}}},
      {"empty file", "", {}},
      {"only blank lines", "\r\n\r\n   \n\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectRows(readSubRip(c.bytes), c.rows);
  }
}

TEST(SubRipReader, UnreadableTimeLineGivesItsLineAndNoRows) {
  struct Case {
    const char* name;
    QByteArray bytes;
    int line;
  };
  const Case cases[] = {
      {"a period for the comma", "1\n00:00:01,000 --> 00:00:02,000\na\n\n2\n00:00:01.000 --> 00:00:02,000\nb\n", 6},
      {"hour 24", "1\r\n24:00:01,000 --> 24:00:02,000\r\na\r\n", 2},
      {"no hide time", "1\n00:00:01,000 -->\na\n", 2},
      {"a time in the text", "1\n00:00:01,000 --> 00:00:02,000\nsee --> there\n", 3},
      {"minutes 60", "1\n00:60:01,000 --> 00:00:02,000\n", 2},
      // An exponent once made a time of any size, and its text overflowed.
      {"an exponent in the milliseconds", "1\n00:00:01,5e300 --> 00:00:02,000\n", 2},
      {"an exponent in the hide time", "1\n00:00:01,000 --> 00:00:02,5e16\na\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SubRipRead read = readSubRip(c.bytes);
    EXPECT_EQ(read.badLine, c.line);
    EXPECT_TRUE(read.rows.empty());
  }
}

TEST(SubRipReader, TimeRuleAndTimeText) {
  struct Case {
    const char* part;
    const char* text;
  };
  // The digits after the comma are a decimal fraction, not a count of milliseconds: 5 gives 500
  // and 05 gives 050. Two fields are hours and minutes, so 10:20,5 becomes 10:20:00,500.
  const Case cases[] = {
      {"00:00:01,5", "00:00:01,500"},    {"00:00:01,05", "00:00:01,050"},
      {"00:00:01,1234", "00:00:01,123"}, {"00:00:02,500 X1:100 X2:600", "00:00:02,500"},
      {"01:02:03,500", "01:02:03,500"},  {"00:00:01,", "00:00:01,000"},
      {" 1:2:3 , 7", "01:02:03,700"},    {"10:20,5", "10:20:00,500"},
      {"00:00:59,9996", "00:01:00,000"},  // rounded as a whole, never ",1000"
      {"23:59:59,9999", "24:00:00,000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    const std::optional<double> value = timeValue(QString::fromUtf8(c.part));
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(timeText(*value), c.text);
  }
  // An hour of 100 is refused here, although timeText writes one for 360000 seconds: not every
  // text it gives can be read back.
  for (const char* bad : {"00:00:01.000", "", "5,000", "1:2:3:4,0", "aa:00:01,0", "-1:00:00,0", "00:00:01,5e300",
                          "00:00:01,5E3", "00:00:01,5e16", "00:00:01,-5", "00:00:01,+5", "00:00:01,1.5",
                          "00:00:01,0x1", "00:00:01,500X1:100", "00:00:01,Ù¥", "100:00:01,000",
                          "00:00:Ù¥,000"}) {
    EXPECT_FALSE(timeValue(QString::fromUtf8(bad)).has_value()) << bad;
  }
  // The value is in seconds: 1 * 3600 + 2 * 60 + 3.5 = 3723.5.
  EXPECT_EQ(timeText(3723.5), "01:02:03,500");
  EXPECT_EQ(timeText(0), "00:00:00,000");
  EXPECT_EQ(timeText(59.9996), "00:01:00,000");
  EXPECT_EQ(timeText(360000), "100:00:00,000");  // a field grows only when its value needs it
}

}  // namespace
}  // namespace kestrava
