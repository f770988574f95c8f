#include "render/TagScanner.h"

#include <QString>
#include <algorithm>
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

// Where a character next stands in a line at or after a place, for places that only grow:
// each stretch of the line is searched once.
class NextPlace {
 public:
  NextPlace(QStringView line, char16_t c) : line_(line), c_(c) {}
  qsizetype from(qsizetype place) {
    if (found_ != kAbsent && found_ < place) {
      found_ = line_.indexOf(QChar(c_), place);
      if (found_ < 0) found_ = kAbsent;  // none here: none further on either
    }
    return found_;
  }

 private:
  QStringView line_;
  char16_t c_;
  qsizetype found_ = -1;  // not searched yet
};

struct NextTag {
  qsizetype at = kAbsent;
  qsizetype length = 0;
  SubtitleTag tag = SubtitleTag::None;
};

// Finds tags in a line, each from where the last one ended. Every tag starts with "<" or "{",
// and the line is read once: a "<" that starts no tag is passed over for good.
class TagFinder {
 public:
  explicit TagFinder(QStringView line)
      : line_(line), angle_(line, u'<'), closeAngle_(line, u'>'), brace_(line, u'{'), closeBrace_(line, u'}') {}

  NextTag from(qsizetype cur) {
    NextTag next;
    // An override block counts only with its "}": the first "{" without one has none after it.
    const qsizetype brace = brace_.from(cur);
    if (brace != kAbsent) {
      const qsizetype close = closeBrace_.from(brace + 1);
      if (close != kAbsent) next = {brace, close - brace + 1, SubtitleTag::Markup};
    }
    for (qsizetype at = angle_.from(cur); at < next.at; at = angle_.from(at + 1)) {
      const QStringView rest = line_.mid(at);
      for (const TagText& t : kTags) {
        const QStringView text(t.text);
        if (!rest.startsWith(text, Qt::CaseInsensitive)) continue;
        next = {at, text.size(), t.tag};
        if (t.tag == SubtitleTag::Font) {
          const qsizetype close = closeAngle_.from(at);
          if (close == kAbsent) {
            next.tag = SubtitleTag::UnclosedFont;
          } else {
            next.length = close - at + 1;
          }
        }
        return next;
      }
    }
    return next;
  }

 private:
  QStringView line_;
  NextPlace angle_;
  NextPlace closeAngle_;
  NextPlace brace_;
  NextPlace closeBrace_;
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
  TagFinder finder(line);
  qsizetype cur = 0;
  qsizetype nearest = -1;
  while (nearest + 1 < len) {
    const NextTag next = finder.from(cur);
    nearest = std::min(next.at, len);
    TagFound found{nearest < len ? next.tag : SubtitleTag::None, {}};
    if (found.tag == SubtitleTag::Font) {
      found.attributes = line.mid(nearest + kFontTagLength, next.length - kFontTagLength - 1);
    }
    if (found.tag != SubtitleTag::None) effects.tag(found);
    effects.segment(line.mid(cur, nearest - cur));
    effects.segmentDone();
    cur = nearest + (found.tag == SubtitleTag::None ? 0 : next.length);
  }
}

std::vector<QStringView> SplitSubtitleLines(QStringView text) {
  std::vector<QStringView> lines;
  if (text.isEmpty()) return lines;
  // A search for the CR alone runs far faster than one for the pair over a long text.
  qsizetype start = 0;
  for (qsizetype at = text.indexOf(u'\r'); at >= 0; at = text.indexOf(u'\r', at + 1)) {
    if (at + 1 >= text.size() || text[at + 1] != u'\n') continue;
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
