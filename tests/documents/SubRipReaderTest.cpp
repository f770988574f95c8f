/*
 * Checks readSubRip, which turns the bytes of a subtitle file into rows or into a fault, and the
 * helpers timeValue and timeText, which read and write its times. A file that is taken gives rows
 * numbered from 1, with text lines joined by CR LF and an empty tag. A file that is refused gives
 * a fault and no rows, and for faults tied to one line also that line's number and text. The same
 * cues are run through several line ends and encodings and must come out alike.
 */
#include <gtest/gtest.h>

#include <QList>
#include <QStringEncoder>

#include "documents/SubRipReader.h"

namespace kestrava {
namespace {

using namespace Qt::Literals::StringLiterals;

// The text is UTF-8 and is converted before it is compared. There is no field for the tag, because
// rows read from a file are expected to have an empty one.
struct ExpectedRow {
  int number;
  const char* show;
  const char* hide;
  const char* text;
};

void expectRows(const SubRipRead& read, const std::vector<ExpectedRow>& expected) {
  EXPECT_EQ(read.fault, SubRipFault::None);
  // The loop below indexes both lists, so their sizes must agree first. An ASSERT in a helper
  // leaves only the helper, and the calling test goes on with its next case.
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

QByteArray joined(const QList<QByteArray>& lines, const QByteArray& end) {
  QByteArray bytes;
  // The end goes before each line but the first, so the last line has none, and a case that wants
  // one adds it itself.
  for (qsizetype i = 0; i < lines.size(); ++i) bytes += (i ? end : QByteArray()) + lines[i];
  return bytes;
}

// `text` in the encoding named, with its byte-order mark where the encoding has one.
QByteArray encodedAs(const QString& text, const char* encoding) {
  QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
  // An encoding that Qt does not offer here is reported by its name and not just as rows that
  // differ.
  EXPECT_TRUE(encoder.isValid()) << encoding;
  return encoder(text);
}

// Windows-1251 has no byte-order mark and readSubRip is given nothing but the bytes, so it must
// recognise the encoding from them. Read as Windows-1252, the Cyrillic would come out as accented
// Latin letters.
const QString kRussianCues = QString::fromUtf8(
    "1\r\n00:00:01,000 --> 00:00:03,000\r\nКогда я вернусь домой, мы поговорим.\r\n\r\n"
    "2\r\n00:00:04,000 --> 00:00:06,000\r\nТы слышишь меня? Это очень важно.\r\n");

// The second cue has two text lines, so its row shows how lines are joined: CR LF stands between
// them even when the file used LF or CR.
const QList<QByteArray> kEightLines{"1", "00:00:01,000 --> 00:00:02,500", "Hello", "",
                                    "2", "00:00:03,000 --> 00:00:04,000", "<i>World</i>", "again"};

TEST(SubRipReader, FilesAndTheirRows) {
  struct Case {
    const char* name;
    QByteArray bytes;
    std::vector<ExpectedRow> rows;
  };
  const std::vector<ExpectedRow> eight{{1, "00:00:01,000", "00:00:02,500", "Hello"},
                                       {2, "00:00:03,000", "00:00:04,000", "<i>World</i>\r\nagain"}};
  // The line right above a time line is taken as the cue's number, whatever it holds. That is why
  // "2" can follow "c" without a blank line, and why the cue "a", "b" loses "b" when the file has
  // no number lines. The numbers themselves are not kept: rows are counted anew, and a cue of
  // blanks takes no number. Blank lines within a text are dropped, so "Title", "" and "by" become
  // two lines.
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
      {"text before the first time line is a row at zero",
       "Title\n\nby\n1\n00:00:01,000 --> 00:00:02,000\na\n",
       {{1, "00:00:00,000", "00:00:00,000", "Title\r\nby"}, {2, "00:00:01,000", "00:00:02,000", "a"}}},
      {"dialogue holding an arrow is text",
       "1\n00:00:01,000 --> 00:00:02,000\nGo --> there\n\n2\n00:00:03,000 --> 00:00:04,000\nb\n",
       {{1, "00:00:01,000", "00:00:02,000", "Go --> there"}, {2, "00:00:03,000", "00:00:04,000", "b"}}},
      {"an arrow on a later line of a cue, and a bare arrow",
       "1\n00:00:01,000 --> 00:00:02,000\nfirst\n--> and on\n\n2\n00:00:03,000 --> 00:00:04,000\n-->\n",
       {{1, "00:00:01,000", "00:00:02,000", "first\r\n--> and on"}, {2, "00:00:03,000", "00:00:04,000", "-->"}}},
      // Only a number after a blank line at the end is a cut cue's number.
      {"a last text line of digits", "1\n00:00:01,000 --> 00:00:02,000\nthe year\n2020\n",
       {{1, "00:00:01,000", "00:00:02,000", "the year\r\n2020"}}},
      {"a tab is no blank", "1\n00:00:01,000 --> 00:00:02,000\n\t\n",
       {{1, "00:00:01,000", "00:00:02,000", "\t"}}},
      {"position text after the hide time", "1\n00:00:01,000 --> 00:00:02,500 X1:100 X2:600\nx\n",
       {{1, "00:00:01,000", "00:00:02,500", "x"}}},
      {"UTF-8 with BOM", "\xEF\xBB\xBF" "1\r\n00:00:01,000 --> 00:00:02,000\r\nGr\xC3\xBC\xC3\x9F""e \xE2\x82\xAC\r\n",
       {{1, "00:00:01,000", "00:00:02,000", "Grüße €"}}},
      {"Windows-1252", "1\r\n00:00:01,000 --> 00:00:02,000\r\nGr\xFC\xDF""e \x80\r\n",
       {{1, "00:00:01,000", "00:00:02,000", "Grüße €"}}},
      // A Notepad "Unicode" file once became one row of garbage, read as Windows-1252.
      {"UTF-16 LE with BOM", encodedAs(QString::fromUtf8(joined(kEightLines, "\r\n")), "UTF-16LE"), eight},
      {"UTF-32 BE with BOM", encodedAs(QString::fromUtf8(joined(kEightLines, "\n")), "UTF-32BE"), eight},
      {"Windows-1251", encodedAs(kRussianCues, "windows-1251"),
       {{1, "00:00:01,000", "00:00:03,000", "Когда я вернусь домой, мы поговорим."},
        {2, "00:00:04,000", "00:00:06,000", "Ты слышишь меня? Это очень важно."}}},
      {"empty file", "", {}},
      {"only a byte-order mark", "\xFF\xFE", {}},
      {"only blank lines", "\r\n\r\n   \n\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expectRows(readSubRip(c.bytes), c.rows);
  }
}

TEST(SubRipReader, FilesNotTakenSayWhyAndGiveNoRows) {
  struct Case {
    const char* name;
    QByteArray bytes;
    SubRipFault fault;
    // Counted from 1. CutCue sets it too, while the faults that concern the whole file leave it at
    // 0.
    int line;  // with BadTimeLine
  };
  using enum SubRipFault;
  // A time line is due on the first line, after a blank line and after a number line, and a number
  // may have blanks around it, as " 2 " does. For BadTimeLine the reported line is the faulty time
  // line: in the first case "1", the time, "a", the blank and "2" come before it, which makes it
  // 6. CutCue names the number line of the cut cue instead, so both of its cases say 5, even where
  // part of a time follows.
  const Case cases[] = {
      {"a period for the comma", "1\n00:00:01,000 --> 00:00:02,000\na\n\n2\n00:00:01.000 --> 00:00:02,000\nb\n",
       BadTimeLine, 6},
      {"hour 24", "1\r\n24:00:01,000 --> 24:00:02,000\r\na\r\n", BadTimeLine, 2},
      {"no hide time", "1\n00:00:01,000 -->\na\n", BadTimeLine, 2},
      {"no milliseconds", "1\n00:01:39 --> 00:01:41\nb\n", BadTimeLine, 2},
      {"minutes 60", "1\n00:60:01,000 --> 00:00:02,000\n", BadTimeLine, 2},
      // An exponent once made a time of any size, and its text overflowed.
      {"an exponent in the milliseconds", "1\n00:00:01,5e300 --> 00:00:02,000\n", BadTimeLine, 2},
      {"an exponent in the hide time", "1\n00:00:01,000 --> 00:00:02,5e16\na\n", BadTimeLine, 2},
      // Where a time line is due, a line with an arrow that is none is a fault, not text.
      {"the first line of the file", "00:00:01.000 --> 00:00:02,000\na\n", BadTimeLine, 1},
      {"after a blank line, without number lines",
       "00:00:01,000 --> 00:00:02,000\na\n\n00:00:03;000 --> 00:00:04,000\nb\n", BadTimeLine, 4},
      {"after a number line with no blank line before it",
       "1\n00:00:01,000 --> 00:00:02,000\na\n 2 \n00:00:03 --> 00:00:04\nb\n", BadTimeLine, 5},
      {"NUL bytes", "1\n00:00:01,000 --> 00:00:02,000\nab\0cd\n"_ba, NulCharacter, 0},
      {"a film's first bytes", "RIFF\x10\0\0\0AVI LIST\0\0\0\0hdrlavih"_ba, NulCharacter, 0},
      {"text and no time line", "a\n\nb\n  \nc", NoTimeLine, 0},
      // A file cut short in its last cue: the cue's number would show as text of the one before.
      {"cut after the last cue's number", "1\n00:00:01,000 --> 00:00:02,000\na\n\n2\n\n", CutCue, 5},
      {"cut before the last time line's arrow", "1\n00:00:01,000 --> 00:00:02,000\na\n\n2\n00:00:03,000 -",
       CutCue, 5},
      {"an arrow only where no time line is due", "Title\nGo --> there\n", NoTimeLine, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SubRipRead read = readSubRip(c.bytes);
    EXPECT_EQ(read.fault, c.fault);
    EXPECT_EQ(read.badLine, c.line);
    // Cues read without trouble before the fault are not handed over either.
    EXPECT_TRUE(read.rows.empty());
    if (c.fault == BadTimeLine || c.fault == CutCue) {
      // Turning CR LF into LF lets one split serve both, and the index is one less than the
      // reported line. A lone CR is not split here, so a case using it for BadTimeLine or CutCue
      // would need more.
      const QList<QByteArray> lines = QByteArray(c.bytes).replace("\r\n", "\n").split('\n');
      EXPECT_EQ(read.badLineText, QString::fromUtf8(lines[c.line - 1]));
    }
  }
}

TEST(SubRipReader, TimeRuleAndTimeText) {
  struct Case {
    const char* part;
    const char* text;
  };
  // Digits after the comma are a decimal fraction of a second and not a count of milliseconds:
  // ",5" is 500 and ",05" is 50, and an empty fraction is 0. With two fields before the comma they
  // are hours and minutes, so "10:20,5" is "10:20:00,500".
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
    // Without a value the dereference below would be undefined.
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(timeText(*value), c.text);
  }
  // Two or three fields are accepted, so "5,000" has too few and "1:2:3:4,0" too many. Signs and
  // exponents are refused although a general number parser would take them. Text after the time
  // needs a blank before it: ",500 X1:100" is read, ",500X1:100" is not.
  for (const char* bad : {"00:00:01.000", "", "5,000", "1:2:3:4,0", "aa:00:01,0", "-1:00:00,0", "00:00:01,5e300",
                          "00:00:01,5E3", "00:00:01,5e16", "00:00:01,-5", "00:00:01,+5", "00:00:01,1.5",
                          "00:00:01,0x1", "00:00:01,500X1:100", "00:00:01,Ù¥", "100:00:01,000",
                          "00:00:Ù¥,000"}) {
    EXPECT_FALSE(timeValue(QString::fromUtf8(bad)).has_value()) << bad;
  }
  // The value is in seconds: 1 * 3600 + 2 * 60 + 3 + 0.5 = 3723.5. timeText also writes times that
  // the reader does not take back, such as 100 hours for 360000.
  EXPECT_EQ(timeText(3723.5), "01:02:03,500");
  EXPECT_EQ(timeText(0), "00:00:00,000");
  EXPECT_EQ(timeText(59.9996), "00:01:00,000");
  EXPECT_EQ(timeText(360000), "100:00:00,000");  // a field grows only when its value needs it
}

}  // namespace
}  // namespace kestrava
