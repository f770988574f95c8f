/*
 * Wraps a tooltip text so that Qt shows its characters literally, and unwraps it again; both
 * directions share one prefix and one suffix, so a stored text can be recognised when it is read
 * back.
 */
#include "lang/widgets/PlainToolTip.h"

#include <QTextDocument>

namespace kestrava {
namespace {

constexpr QLatin1StringView kPrefix("<p style=\"white-space:pre-wrap\">");
constexpr QLatin1StringView kSuffix("</p>");

}  // namespace

QString toolTipFromPlain(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  return kPrefix + text.toHtmlEscaped() + kSuffix;
}

QString plainFromToolTip(const QString& toolTip) {
  if (!toolTip.startsWith(kPrefix) || !toolTip.endsWith(kSuffix)) return toolTip;
  // The wrapper's two lengths are cut off the total, leaving the escaped text between them.
  QString text = toolTip.mid(kPrefix.size(), toolTip.size() - kPrefix.size() - kSuffix.size());
  // Undo exactly what toHtmlEscaped does; "&amp;" last, so "&amp;lt;" gives "&lt;".
  text.replace(QLatin1String("&lt;"), QLatin1String("<"));
  text.replace(QLatin1String("&gt;"), QLatin1String(">"));
  text.replace(QLatin1String("&quot;"), QLatin1String("\""));
  text.replace(QLatin1String("&amp;"), QLatin1String("&"));
  return text;
}

}  // namespace kestrava
