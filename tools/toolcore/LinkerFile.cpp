/*
 * Reads the two text layouts of a linker file into one list of timed, placed bitmaps with a
 * four-colour palette. Both readers take the file line by line, share the parsers for times,
 * numbers and palette lines, and stop with a ToolError at the first malformed line; an entry with
 * reversed times is merely dropped with a warning. One layout is steered by section headings, the
 * other by the form of each line. A separate, lenient pass only records the bitmaps as inputs, so
 * that it can run before any real work and leave the complaints to the readers.
 */
#include "toolcore/LinkerFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "platform/TextFile.h"
#include "toolcore/InputFile.h"
#include "toolcore/ToolError.h"
#include "toolcore/VisibleText.h"

namespace kestrava::tools {
namespace {

// A film's linker file has thousands of lines: its times, numbers and fields are read by hand
// rather than by regular expressions, which cost several times the rest of the reading.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The white space that separates a line's fields: ASCII's, as \s means in a regular expression.
bool isBlank(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

// The parts of a line between runs of blanks, as splitting at \s+ gives them: a blank at
// either end leaves an empty part there.
QStringList fieldsOf(const QString& line) {
  QStringList fields;
  qsizetype start = 0;
  // The loop goes one past the end so that the last field is closed by the same code as the
  // others.
  for (qsizetype i = 0; i <= line.size(); ++i) {
    if (i < line.size() && !isBlank(line[i])) continue;
    // Inside a run of blanks `i` equals `start`, so no empty field is added: "a  b" gives "a" at
    // 1, nothing at 2 and "b" at the end.
    if (i > start || i == 0 || i == line.size()) fields << line.mid(start, i - start);
    start = i + 1;
  }
  return fields;
}

// "2 (0, 0, 0)" in the bmptoxsub layout, "2 = (0, 0, 0)" in the DivXMux layout.
const QRegularExpression& paletteLinePattern() {
  // Capture 1 is the entry, 2 the equals sign or nothing, 3 to 5 the colour components.
  static const QRegularExpression re(
      R"(^(\d+)\s*(=?)\s*\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*\)$)");
  return re;
}

struct TextLines {
  QString path;
  QStringList lines;
};

TextLines readLines(const QString& path) {
  return {path, splitLines(decodeText(readInputFile(path, "the linker file", {}, kMaxTextFile)))};
}

// Bitmaps are files of the linker file's own folder, named without a folder as the program
// writes them; a name that leads elsewhere ("../x.bmp", "/etc/x") is refused.
bool isPlainFileName(const QString& name) {
  return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\') &&
         !name.contains(QChar(0));
}

void checkBitmapName(const QString& name, const QString& where) {
  if (!isPlainFileName(name)) {
    throw ToolError(where, QString("the bitmap name %1 is not a file of the linker file's folder").arg(quoteShort(name)));
  }
}

// A linker file is text: a NUL in a line would cut a bitmap name short unseen.
void checkText(const QString& line, const QString& where) {
  if (line.contains(QChar(0))) throw ToolError(where, "the line holds a NUL character; a linker file is text");
}

// Entries whose times run backwards are left out, not the whole stream.
bool keepTimes(const LinkerEntry& e, const QString& where, const QString& tool) {
  // Equal times are kept; only a hide time before the show time drops the entry.
  if (e.endMs >= e.startMs) return true;
  warn(tool, where, QString("the hide time %1 is before the show time %2; the entry %3 is left out")
                        .arg(formatSubtitleTime(e.endMs), formatSubtitleTime(e.startMs), quoteShort(e.bitmap)));
  return false;
}


// The bitmap name may hold blanks and brackets, as the four numbers are anchored to the line's
// end: in "a (1).bmp (0 0 9 9)" the lazy match grows past "(1)" because that holds no four
// numbers. Captures 4 to 7 are left, top, right and bottom.
const QRegularExpression& divxMuxEntryPattern() {
  static const QRegularExpression re(R"(^(\S+)\s+(\S+)\s+(.+?)\s*\(\s*(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s*\)$)");
  return re;
}

std::int64_t timeField(const QString& text, const QString& which, const QString& where) {
  if (auto ms = parseSubtitleTime(text)) return *ms;
  // Both texts are filled in by one arg() call, so a "%2" within the file's own text is not taken
  // for a place marker.
  throw ToolError(where, QString("the %1 time %2 is not a time of the form HH:MM:SS.mmm").arg(which, quoteShort(text)));
}

int numberField(const QString& text, const QString& which, const QString& where) {
  // Five digits always fit an int, and a sign or a blank is refused; leading zeros count towards
  // the five.
  bool ok = !text.isEmpty() && text.size() <= 5 && std::all_of(text.begin(), text.end(), isDigit);
  const int value = ok ? text.toInt(&ok) : 0;
  if (!ok) {
    throw ToolError(where, QString("the %1 %2 is not a whole number from 0 to 99999").arg(which, quoteShort(text)));
  }
  return value;
}

// Reads one palette line into `palette`; false when the line is no palette line.
bool readPaletteLine(const QString& line, bool withEquals, Palette4& palette,
                     std::array<bool, 4>& seen, const QString& where) {
  const auto m = paletteLinePattern().match(line);
  // A palette line in the other layout's form is reported as none, and the caller decides what
  // that means. Past this point the line is a palette line, so its faults throw instead of
  // returning false.
  if (!m.hasMatch() || (m.captured(2) == "=") != withEquals) return false;
  // The digits are checked as numbers, not just as digits: "4294967296" must not wrap to 0.
  bool ok = false;
  const int index = m.captured(1).toInt(&ok);
  if (!ok || index < 0 || index > 3) {
    throw ToolError(where, QString("palette entry %1 does not exist (entries are 0 to 3)").arg(shortText(m.captured(1))));
  }
  int c[3];
  for (int i = 0; i < 3; ++i) {
    c[i] = m.captured(3 + i).toInt(&ok);
    if (!ok || c[i] > 255) {
      throw ToolError(where, QString("colour component %1 is above 255").arg(shortText(m.captured(3 + i))));
    }
  }
  // A repeated entry is refused even when it gives the same colour.
  if (seen[index]) throw ToolError(where, QString("palette entry %1 is given twice").arg(index));
  seen[index] = true;
  palette[index] = {std::uint8_t(c[0]), std::uint8_t(c[1]), std::uint8_t(c[2])};
  return true;
}

// Called after the last line, since the entries may come in any order.
void requirePalette(const std::array<bool, 4>& seen, const QString& path) {
  for (int i = 0; i < 4; ++i) {
    if (!seen[i]) throw ToolError(path, QString("palette entry %1 is missing").arg(i));
  }
}

}  // namespace

// The squared distance is enough to compare colours and needs no root; its largest value, 3 * 255
// * 255 = 195075, fits an int.
int colourDistance(const Rgb& a, const Rgb& b) {
  const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

int frameHeight(VideoStandard standard) { return standard == VideoStandard::Pal ? 576 : 480; }

// A rate of 25.4 rounds to 25 and gives 576, while 23.976, 24.5 and 25.5 round to 24, 24 and 26
// and give 480.
int divxMuxCanvasHeight(double framesPerSecond) {
  // nearbyint rounds a half to the even neighbour, as the program's own rule does.
  return std::nearbyint(framesPerSecond) == 25 ? 576 : 480;
}

std::optional<std::int64_t> parseSubtitleTime(QStringView text) {
  // "H:MM:SS.mmm" or "HH:MM:SS.mmm", a comma for the dot, minutes and seconds below 60.
  const qsizetype hourDigits = text.size() - 10;
  // The part from the first colon on always has ten characters, so the length tells the hour
  // digits: "1:02:03.456" has 11 and leaves one. Shorter or longer text stops here, before the
  // slice and the fixed positions below could reach outside it.
  if (hourDigits < 1 || hourDigits > 2) return std::nullopt;
  const QStringView rest = text.sliced(hourDigits);
  if (rest[0] != u':' || rest[3] != u':' || (rest[6] != u'.' && rest[6] != u',')) return std::nullopt;
  std::int64_t hours = 0;
  for (qsizetype i = 0; i < hourDigits; ++i) {
    if (!isDigit(text[i])) return std::nullopt;
    hours = hours * 10 + (text[i].unicode() - u'0');
  }
  for (const int i : {1, 2, 4, 5, 7, 8, 9}) {
    if (!isDigit(rest[i])) return std::nullopt;
  }
  // Checking the tens digit alone keeps minutes and seconds below 60, as the digits are already
  // known to be digits.
  if (rest[1] > u'5' || rest[4] > u'5') return std::nullopt;
  const auto number = [&rest](int at, int count) {
    std::int64_t v = 0;
    for (int i = at; i < at + count; ++i) v = v * 10 + (rest[i].unicode() - u'0');
    return v;
  };
  // "1:02:03.456" becomes 62 minutes, then 3723 seconds, then 3723456 ms.
  return ((hours * 60 + number(1, 2)) * 60 + number(4, 2)) * 1000 + number(7, 3);
}

// Writes 3723456 as "01:02:03.456". The widths are minimums, so 100 hours or more take a third
// digit, which parseSubtitleTime does not read back.
QString formatSubtitleTime(std::int64_t ms) {
  return QString("%1:%2:%3.%4")
      .arg(ms / 3600000, 2, 10, QChar('0'))
      .arg(ms / 60000 % 60, 2, 10, QChar('0'))
      .arg(ms / 1000 % 60, 2, 10, QChar('0'))
      .arg(ms % 1000, 3, 10, QChar('0'));
}

LinkerFile readBmpToXSubLinker(const QString& path, const QString& tool) {
  const TextLines text = readLines(path);
  LinkerFile result;
  result.path = path;
  // The current section decides how a line is read and lasts until the next heading; headings may
  // come in any order and in either case.
  enum class Section { None, Header, Palette, List } section = Section::None;
  std::array<bool, 4> seen{};
  bool haveFrameRate = false, haveList = false;
  for (int i = 0; i < text.lines.size(); ++i) {
    // Trimming also keeps fieldsOf from giving empty parts at the ends, which would upset the
    // field count below.
    const QString line = text.lines[i].trimmed();
    const QString where = fileLine(path, i + 1);
    checkText(line, where);
    if (line.isEmpty()) continue;
    const QString upper = line.toUpper();
    if (upper == "[HEADER]") { section = Section::Header; continue; }
    if (upper == "[PALETTE]") { section = Section::Palette; continue; }
    if (upper == "[LIST]") { section = Section::List; haveList = true; continue; }
    switch (section) {
      case Section::None:
        throw ToolError(where, QString("expected [HEADER], found %1").arg(quoteShort(line)));
      case Section::Header: {
        // Runs of spaces count as one separator, and both parts come from the upper-case line, so
        // "framerate   pal" is read as FRAMERATE and PAL.
        const QString key = upper.section(' ', 0, 0, QString::SectionSkipEmpty);
        const QString value = upper.section(' ', 1, -1, QString::SectionSkipEmpty);
        if (key == "FRAMERATE") {
          if (value == "PAL") result.standard = VideoStandard::Pal;
          else if (value == "NTSC") result.standard = VideoStandard::Ntsc;
          else throw ToolError(where, QString("FRAMERATE must be PAL or NTSC, not %1").arg(quoteShort(value)));
          haveFrameRate = true;
        } else if (key != "TITLE" && key != "DROPFRAME" && key != "CONTRAST" && key != "COLOR") {
          // The other known keys are accepted without using their values; a key outside the list
          // is an error.
          throw ToolError(where, QString("unknown header line %1").arg(quoteShort(line)));
        }
        break;
      }
      case Section::Palette:
        if (!readPaletteLine(line, false, result.palette, seen, where)) {
          throw ToolError(where, QString("expected a palette line such as \"1 (255, 255, 255)\", found %1").arg(quoteShort(line)));
        }
        break;
      case Section::List: {
        const QStringList f = fieldsOf(line);
        // A bitmap name with a blank in it makes an eighth field and is refused here, unlike in
        // the DivXMux layout.
        if (f.size() != 7) {
          throw ToolError(where, QString("expected \"bitmap show hide width height x y\", found %1").arg(quoteShort(line)));
        }
        LinkerEntry e;
        e.line = i + 1;
        e.bitmap = f[0];
        checkBitmapName(e.bitmap, where);
        e.startMs = timeField(f[1], "show", where);
        e.endMs = timeField(f[2], "hide", where);
        e.width = numberField(f[3], "width", where);
        e.height = numberField(f[4], "height", where);
        e.x = numberField(f[5], "x", where);
        e.y = numberField(f[6], "y", where);
        if (e.width == 0 || e.height == 0) throw ToolError(where, "the bitmap's width and height must not be 0");
        // Counted before the times are judged, so `listed` includes entries that are then left
        // out.
        ++result.listed;
        if (keepTimes(e, where, tool)) result.entries.push_back(e);
        break;
      }
    }
  }
  if (!haveFrameRate) throw ToolError(path, "the [HEADER] has no FRAMERATE line");
  requirePalette(seen, path);
  // The heading must be there, but a list without entries is accepted.
  if (!haveList) throw ToolError(path, "the [LIST] section is missing");
  return result;
}

// This layout has no headings, so each line is tried in turn as a SUBPALETTE line, a palette line
// and an entry; one that is none of these is an error.
LinkerFile readDivXMuxLinker(const QString& path, const QString& tool) {
  const TextLines text = readLines(path);
  LinkerFile result;
  result.path = path;
  std::array<bool, 4> seen{};
  static const QRegularExpression subPalette(R"(^SUBPALETTE\s*\(\s*[0-3]\s+[0-3]\s+[0-3]\s+[0-3]\s*\)$)",
                                             QRegularExpression::CaseInsensitiveOption);
  for (int i = 0; i < text.lines.size(); ++i) {
    const QString line = text.lines[i].trimmed();
    const QString where = fileLine(path, i + 1);
    checkText(line, where);
    // A well-formed SUBPALETTE line is passed over and its four numbers are not used.
    if (line.isEmpty() || subPalette.match(line).hasMatch()) continue;
    // Caught here so that a malformed one gets its own message rather than the one about entries.
    if (line.startsWith("SUBPALETTE", Qt::CaseInsensitive)) {
      throw ToolError(where, QString("expected \"SUBPALETTE (0 1 2 3)\", found %1").arg(quoteShort(line)));
    }
    if (readPaletteLine(line, true, result.palette, seen, where)) continue;
    const auto m = divxMuxEntryPattern().match(line);
    if (!m.hasMatch()) {
      throw ToolError(where, QString("expected \"show hide bitmap (x1 y1 x2 y2)\", found %1").arg(quoteShort(line)));
    }
    LinkerEntry e;
    e.line = i + 1;
    e.startMs = timeField(m.captured(1), "show", where);
    e.endMs = timeField(m.captured(2), "hide", where);
    e.bitmap = m.captured(3);
    checkBitmapName(e.bitmap, where);
    e.x = numberField(m.captured(4), "left", where);
    e.y = numberField(m.captured(5), "top", where);
    const int right = numberField(m.captured(6), "right", where);
    const int bottom = numberField(m.captured(7), "bottom", where);
    // Equal edges are allowed and mean a box one pixel wide or high.
    if (right < e.x || bottom < e.y) {
      throw ToolError(where, "the box's right or bottom edge lies before its left or top edge");
    }
    // The right and bottom edges belong to the box: left 100 and right 739 make a width of 640.
    // This also keeps both sizes at 1 or more, so no test for 0 is needed.
    e.width = right - e.x + 1;
    e.height = bottom - e.y + 1;
    ++result.listed;
    if (keepTimes(e, where, tool)) result.entries.push_back(e);
  }
  requirePalette(seen, path);
  return result;
}

// Goes over the lines as the matching reader does but reports nothing: a line it cannot use gives
// no name, and a name that is no plain file name is skipped.
void noteLinkerBitmaps(const QString& path, LinkerLayout layout) {
  QStringList lines;
  try {
    lines = readLines(path).lines;
  } catch (const ToolError&) {
    return;  // the reader says why
  }
  const QDir folder = QFileInfo(path).absoluteDir();
  // Without headings the whole file counts as the list; in the other layout the list begins at its
  // heading.
  bool inList = layout == LinkerLayout::DivXMux;
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    QString name;
    if (layout == LinkerLayout::BmpToXSub) {
      if (line.compare("[LIST]", Qt::CaseInsensitive) == 0) inList = true;
      else if (line.startsWith('[')) inList = false;
      else if (inList) name = line.first(std::find_if(line.begin(), line.end(), [](QChar c) { return c.isSpace(); }) - line.begin());
    } else if (const auto m = divxMuxEntryPattern().match(line); m.hasMatch()) {
      // The same pattern as in readDivXMuxLinker, so both find the same name in a line.
      name = m.captured(3);
    }
    // `name` is still empty on headings and on lines that did not match, which isPlainFileName
    // turns away.
    if (inList && isPlainFileName(name)) noteInput(folder.filePath(name));
  }
}

}  // namespace kestrava::tools
