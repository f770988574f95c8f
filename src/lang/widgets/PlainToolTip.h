#pragma once

#include <QString>

namespace kestrava {

// Qt shows a tooltip as rich text when it looks like HTML. Texts from outside (language
// files) must show exactly as written, so a text that would be taken for HTML is stored
// escaped inside a paragraph that keeps its blanks and line breaks.
QString toolTipFromPlain(const QString& text);
// The plain text back from a stored tooltip (the inverse of toolTipFromPlain; any other
// tooltip is returned as it is).
QString plainFromToolTip(const QString& toolTip);

}  // namespace kestrava
