#include "render/TagScanner.h"

#include <QString>
#include <algorithm>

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
  qsizetype cur = 0;
  qsizetype nearest = -1;
  while (nearest + 1 < len) {
    nearest = len;
    SubtitleTag tag = SubtitleTag::None;
    for (const TagText& t : kTags) {
      const qsizetype at = line.indexOf(QStringView(t.text), cur);
      if (at >= 0 && at < nearest) {
        nearest = at;
        tag = t.tag;
      }
    }
    TagFound found{tag, {}};
    qsizetype tagLength = 0;
    switch (tag) {
      case SubtitleTag::Bold:
      case SubtitleTag::Italic: tagLength = 3; break;
      case SubtitleTag::EndBold:
      case SubtitleTag::EndItalic: tagLength = 4; break;
      case SubtitleTag::EndFont: tagLength = 7; break;
      case SubtitleTag::Font: {
        const qsizetype close = line.indexOf(u'>', nearest);
        if (close < 0) {
          found.tag = SubtitleTag::UnclosedFont;
          tagLength = 6;
        } else {
          found.attributes = line.mid(nearest + 6, close - nearest - 6);
          tagLength = close - nearest + 1;
        }
        break;
      }
      default: break;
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
