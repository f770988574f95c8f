#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace kestrava {

// The line override tag of a subtitle row: the one place that reads and writes it. Every
// reader (the preview, the bitmap pass, the position dialog, the sliders' notices) and every
// writer (the safe-area check, the alignment commands, the position dialog and its batch
// command) goes through these functions, and stores what it writes with SubtitleTab::setTag.
//
//   tag = [size] [ "|" [position] [letter] ]
//
// size: the fitted font size, digits (written by the safe-area check); it may stand alone.
// "|": only the first one counts. position: the line's own vertical position, digits, on the
// vertical slider's scale. letter: "l", "c" or "r" (lower case), always the last character.
struct LineTag {
  // The line's own vertical position: with a "|" and a text after it that is not exactly one
  // character long ("|5" has none, a bare "|" has position 0). The number ends at the letter.
  std::optional<double> ownPosition;
  // The line's own alignment, 0 left, 1 centre, 2 right: with a "|" and a tag ending in one of
  // the three letters.
  std::optional<std::int32_t> ownAlignment;
  // The fitted size: when the whole tag read as a number is not 0 (a "," or the "|" ends that
  // number); its value reads every "," as "." ("20,5|c" gives 20.5). A reader uses it only
  // while the tab fits fonts.
  std::optional<double> fittedSize;
};

LineTag readLineTag(const QString& tag);

// The letter of an alignment: 0 "l", 1 "c", anything else "r".
QChar alignmentLetter(std::int32_t alignment);

// The tag without its fitted size: the text from the first "|" on, or "" without one
// ("22|35c" gives "|35c", "22" gives "").
QString tagWithoutSize(const QString& tag);

// A fitted size put in front of a tag that has none: "19" and "|35c" give "19|35c".
QString tagWithSize(const QString& sizeText, const QString& tagWithoutSize);

// The tag with its alignment letter set, size and position kept: "" and 0 give "|l",
// "18|120c" and 2 give "18|120r", "|5" and 0 give "|5l", "18|" and 1 give "18|c".
QString tagWithAlignment(const QString& tag, std::int32_t alignment);

// The tag with a new position and letter: the size (the text before the first "|") kept, then
// "|", then the position when one is given, then the letter when one is given; an old position
// or letter is dropped. A position is written with at least two digits ("|05"): a single
// character after "|" means no own position, so "|5" would lose it. A negative one keeps its
// sign and digits ("|-5"), already two characters.
QString tagWithPositionAndAlignment(const QString& tag, const std::optional<std::int32_t>& position,
                                    const std::optional<QChar>& letter);

}  // namespace kestrava
