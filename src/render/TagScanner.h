#pragma once

#include <QStringView>
#include <vector>

#include "common/ColorRoutines.h"

namespace kestrava {

// The inline tags of a subtitle line, matched without regard to case ("<I>" is "<i>", "<FONT "
// is "<font "); anything else, other tags included, is text.
enum class SubtitleTag {
  None,          // no tag before the end of the line
  Bold,          // "<b>"
  Italic,        // "<i>"
  EndBold,       // "</b>"
  EndItalic,     // "</i>"
  Font,          // "<font " ... ">"
  UnclosedFont,  // "<font " with no ">" after it: skipped as its six characters
  EndFont,       // "</font>"
  // Markup that files carry and the renderer does not draw, left out of the drawing and the
  // measuring without any effect: "<u>", "</u>", "<s>", "</s>", and an override block from
  // "{" to the next "}" ("{\an8}"). A "{" with no "}" after it is text.
  Markup,
};

struct TagFound {
  SubtitleTag tag = SubtitleTag::None;
  // For a font tag: the text between "<font " and ">".
  QStringView attributes;
};

// What a pass over a line does with it. The scanner cuts the line into segments at the tags
// and, for each, calls `tag` with the tag that ends the segment (its effect holds from the
// next segment on), then `segment` with the text, then `segmentDone`.
class TagEffects {
 public:
  virtual ~TagEffects() = default;
  virtual void tag(const TagFound& found) = 0;
  virtual void segment(QStringView text) = 0;
  virtual void segmentDone() = 0;
};

// The one tag scanner of drawing and measuring. A line of length 0 has no segment; a line
// that ends in a tag has an empty segment after it. Its time grows with the line's length
// alone, however many tags the line holds.
void ScanTaggedLine(QStringView line, TagEffects& effects);

// The lines of a subtitle text, split at CR LF. An empty text has none; a text that ends in
// CR LF has an empty last line.
std::vector<QStringView> SplitSubtitleLines(QStringView text);

// The colour a font tag names, from the text between "<font " and ">": when it begins with
// "color=" (in any case), the rest without double quotes and "#" read as three hexadecimal
// pairs red, green, blue (a pair stops at its first non-digit; no digits give 0).
// False when the tag names no colour.
bool FontTagColor(QStringView attributes, OleColor& color);

}  // namespace kestrava
