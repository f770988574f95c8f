#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

#include "documents/SubtitleDocuments.h"

namespace kestrava {

// Why a SubRip file is not taken.
enum class SubRipFault {
  None,
  BadTimeLine,   // where a time line is due, a line holding "-->" reads as none
  NulCharacter,  // a film, a picture or the like: no text file at all
  NoTimeLine,    // text, but not one line of it is a time line
  CutCue,        // the file ends in its last cue's number or time line: it was cut short
};

// What reading a SubRip file gives: its rows, or why it is not taken; the rows are then empty:
// a file half read is never taken.
struct SubRipRead {
  std::vector<SubtitleRow> rows;
  SubRipFault fault = SubRipFault::None;
  int badLine = 0;      // with BadTimeLine and CutCue: the 1-based line (at CR LF, LF or CR alike)
  QString badLineText;  // with BadTimeLine and CutCue: that line as read
};

// Reads a SubRip file from its bytes, in the encoding `decodeDetectedText` finds. A time line
// is a line holding "-->" whose show and hide parts read as times (`timeValue`); its times go
// with the text lines after it, and its row is added at the next time line or the end of the
// file. A line holding "-->" that reads as no time line is text of its cue (dialogue such as
// "Go --> there"), unless a time line is due there: at the start of the file, after a blank
// line or after a number line (digits alone); there it is a BadTimeLine. The line just before a
// time line (the next cue's number) and blank lines (empty or spaces only) are never kept; a
// cue whose text is all blank adds no row. Rows are numbered 1, 2, 3 ... whatever the file's
// numbers say; text before the first time line (but the line just before it) becomes a row at
// 00:00:00,000. A file that is empty or blank gives no rows and no fault. A file that ends in a
// cue's number after a blank line, or in such a number and a line that starts like a time line
// but never reaches its arrow, was cut short there: a CutCue at the number's line (its number
// and half a time line would otherwise show as text of the cue before).
SubRipRead readSubRip(const QByteArray& bytes);

// The time value in seconds of one part of a time line ("00:00:01,500", "00:00:02,500 X1:100"):
// a time of day before the first comma (hours 0 to 23, minutes and seconds 0 to 59, or hours
// and minutes alone), plus the digits written after the comma as a fraction (",5" 0.5, ",05"
// 0.05, ",1234" 0.1234, "," 0); text after those digits must stand apart from them by a blank.
// Every field is digits "0" to "9" alone (no sign, no point, no exponent). No comma, no time of
// day before it, or anything else after it: none.
std::optional<double> timeValue(QStringView part);

// The text without blanks at either end. Only " " counts: a tab is text, so a line of tabs is
// no blank line, and a name of tabs no blank name.
QStringView trimSpaces(QStringView text);

// "01:02:03,500": two-digit hours, minutes and seconds and three-digit milliseconds. The time is
// rounded to whole milliseconds before it is split, so 59.9996 s gives 00:01:00,000.
QString timeText(double seconds);

}  // namespace kestrava
