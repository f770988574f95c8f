#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

#include "mainwindow/SubtitleDocuments.h"

namespace kestrava {

// What reading a SubRip file gives: its rows, or the line at which it could not be read.
struct SubRipRead {
  std::vector<SubtitleRow> rows;
  // The 1-based line (at CR LF, LF or CR alike) of the first time line whose show or hide
  // part is no time; the rows are then empty: a file half read is never taken.
  std::optional<int> badLine;
};

// Reads a SubRip file from its bytes (valid UTF-8, a BOM dropped, else Windows-1252). A time
// line is any line holding "-->"; its times go with the text lines after it, and its row is
// added at the next time line or the end of the file. The line just before a time line (the
// next cue's number) and blank lines (empty or spaces only) are never kept; a cue whose text is
// all blank adds no row. Rows are numbered 1, 2, 3 ... whatever the file's numbers say; text
// before the first time line (but the line just before it) becomes a row at 00:00:00,000.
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
