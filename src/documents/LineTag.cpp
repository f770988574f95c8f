/*
 * Takes tags apart and puts them together around the first "|". The reader works out position,
 * alignment and size independently, so "20|35c" yields 35, 1 and 20 together. The writers return
 * new strings and leave their arguments unchanged.
 */
#include "documents/LineTag.h"

#include "common/NumberText.h"

namespace kestrava {
namespace {

std::optional<std::int32_t> alignmentOfLetter(QChar letter) {
  if (letter == u'l') return 0;
  if (letter == u'c') return 1;
  if (letter == u'r') return 2;
  return std::nullopt;
}

bool endsInLetter(const QString& tag) { return !tag.isEmpty() && alignmentOfLetter(tag.back()).has_value(); }

}  // namespace

LineTag readLineTag(const QString& tag) {
  LineTag read;
  const qsizetype bar = tag.indexOf(u'|');
  if (bar >= 0) {
    if (endsInLetter(tag)) read.ownAlignment = alignmentOfLetter(tag.back());
    // In "20|c" the bar is at 2 and the length is 4, so the lone character is no position.
    if (tag.size() != bar + 2) read.ownPosition = readNumber(QStringView(tag).mid(bar + 1));
  }
  // This test reads the tag with its commas, so "0,5" counts as 0 and gives no size; only the
  // value is read with dots.
  if (readNumber(tag) != 0) {
    QString dotted = tag;
    read.fittedSize = readNumber(dotted.replace(u',', u'.'));
  }
  return read;
}

QChar alignmentLetter(std::int32_t alignment) {
  if (alignment == 0) return u'l';
  if (alignment == 1) return u'c';
  return u'r';
}

QString tagWithoutSize(const QString& tag) {
  const qsizetype bar = tag.indexOf(u'|');
  return bar < 0 ? QString() : tag.mid(bar);
}

QString tagWithSize(const QString& sizeText, const QString& tagWithoutSize) { return sizeText + tagWithoutSize; }

QString tagWithAlignment(const QString& tag, std::int32_t alignment) {
  const qsizetype bar = tag.indexOf(u'|');
  QString size = tag;
  QString middle;
  if (bar >= 0) {
    size = tag.left(bar);
    middle = tag.mid(bar + 1);
    // With a bar present, a closing letter must stand after it, so `middle` is not empty here.
    if (endsInLetter(tag)) middle.chop(1);
  }
  return size + u'|' + middle + alignmentLetter(alignment);
}

QString tagWithPositionAndAlignment(const QString& tag, const std::optional<std::int32_t>& position,
                                    const std::optional<QChar>& letter) {
  const qsizetype bar = tag.indexOf(u'|');
  QString written = bar < 0 ? tag : tag.left(bar);
  written += u'|';
  if (position) written += QStringLiteral("%1").arg(*position, 2, 10, QLatin1Char('0'));
  if (letter) written += *letter;
  return written;
}

}  // namespace kestrava
