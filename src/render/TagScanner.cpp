#include "render/TagScanner.h"

#include <QString>
#include <algorithm>
#include <iterator>
#include <limits>

namespace kestrava {
namespace {

struct TagText {
  const char16_t* text;
  SubtitleTag tag;
};

constexpr TagText kTags[] = {
    {u"<b>", SubtitleTag::Bold},        {u"<i>", SubtitleTag::Italic},
    {u"</b>", SubtitleTag::EndBold},    {u"</i>", SubtitleTag::EndItalic},
    {u"<font ", SubtitleTag::Font},     {u"</font>", SubtitleTag::EndFont},
    {u"<u>", SubtitleTag::Markup},      {u"</u>", SubtitleTag::Markup},
    {u"<s>", SubtitleTag::Markup},      {u"</s>", SubtitleTag::Markup},
};
constexpr qsizetype kFontTagLength = 6;  // "<font "

constexpr qsizetype kAbsent = std::numeric_limits<qsizetype>::max();

// Where a text next stands in a line at or after a place, for places that only grow: each
// stretch of the line is searched once, so a line of many tags is still read in one pass.
class NextPlace {
 public:
  NextPlace(QStringView line, QStringView text) : line_(line), text_(text) {}
  qsizetype from(qsizetype place) {
    if (found_ != kAbsent && found_ < place) {
      found_ = line_.indexOf(text_, place, Qt::CaseInsensitive);
      if (found_ < 0) found_ = kAbsent;  // none here: none further on either
    }
    return found_;
  }

 private:
  QStringView line_;
  QStringView text_;
  qsizetype found_ = -1;  // not searched yet
};

int hexValue(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  return -1;
}

unsigned hexPair(QStringView pair) {
  unsigned v = 0;
  for (QChar c : pair) {
    const int d = hexValue(c);
    if (d < 0) break;
    v = v * 16 + static_cast<unsigned>(d);
  }
  return v;
}

}  // namespace

void ScanTaggedLine(QStringView line, TagEffects& effects) {
  // Positions are 0-based here; `nearest` is where the next tag starts, or len when none.
  const qsizetype len = line.size();
  std::vector<NextPlace> tags;
  tags.reserve(std::size(kTags));
  for (const TagText& t : kTags) tags.emplace_back(line, QStringView(t.text));
  NextPlace openBrace(line, u"{");
  NextPlace closeBrace(line, u"}");
  NextPlace closeAngle(line, u">");
  qsizetype cur = 0;
  qsizetype nearest = -1;
  while (nearest + 1 < len) {
    nearest = len;
    SubtitleTag tag = SubtitleTag::None;
    qsizetype tagLength = 0;
    for (std::size_t k = 0; k < tags.size(); ++k) {
      const qsizetype at = tags[k].from(cur);
      if (at < nearest) {
        nearest = at;
        tag = kTags[k].tag;
        tagLength = QStringView(kTags[k].text).size();
      }
    }
    // An override block counts only with its "}": the first "{" without one has none after it.
    const qsizetype brace = openBrace.from(cur);
    if (brace < nearest) {
      const qsizetype close = closeBrace.from(brace + 1);
      if (close != kAbsent) {
        nearest = brace;
        tag = SubtitleTag::Markup;
        tagLength = close - brace + 1;
      }
    }
    TagFound found{tag, {}};
    if (tag == SubtitleTag::Font) {
      const qsizetype close = closeAngle.from(nearest);
      if (close == kAbsent) {
        found.tag = SubtitleTag::UnclosedFont;
        tagLength = kFontTagLength;
      } else {
        found.attributes = line.mid(nearest + kFontTagLength, close - nearest - kFontTagLength);
        tagLength = close - nearest + 1;
      }
    }
    if (found.tag != SubtitleTag::None) effects.tag(found);
    effects.segment(line.mid(cur, nearest - cur));
    effects.segmentDone();
    cur = nearest + tagLength;
  }
}

std::vector<QStringView> SplitSubtitleLines(QStringView text) {
  std::vector<QStringView> lines;
  if (text.isEmpty()) return lines;
  qsizetype start = 0;
  for (;;) {
    const qsizetype at = text.indexOf(u"\r\n", start);
    if (at < 0) break;
    lines.push_back(text.mid(start, at - start));
    start = at + 2;
  }
  lines.push_back(text.mid(start));
  return lines;
}

bool FontTagColor(QStringView attributes, OleColor& color) {
  QString value = attributes.toString().toLower();
  if (!value.startsWith(u"color=")) return false;
  value.remove(0, 6);
  value.remove(u'"');
  value.remove(u'#');
  const QStringView v(value);
  const unsigned r = hexPair(v.mid(0, 2));
  const unsigned g = v.size() > 2 ? hexPair(v.mid(2, 2)) : 0;
  const unsigned b = v.size() > 4 ? hexPair(v.mid(4, 2)) : 0;
  color = rgbColor(r, g, b);
  return true;
}

}  // namespace kestrava
