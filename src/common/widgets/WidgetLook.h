#pragma once

#include "common/ColorRoutines.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <cstdint>

class QLabel;
class QSize;
class QWidget;

namespace kestrava {

// The font the program's windows were designed with: "MS Sans Serif", which resolves to
// Liberation Sans (the face with its metrics) where that face is not installed.
QFont designFont(double pointSize = 8.25, bool bold = false);

// Fixes the size of a window laid out by its layout: its design size, grown wherever its
// texts need more room (the font of this system, a longer translation): wider when a word or
// a line that does not wrap needs it, then as tall as its wrapped texts need at that width.
// A window that would grow taller than most of the screen grows wider first. Never smaller
// than the design size. Call it after the texts are set.
void fitToTexts(QWidget* window, const QSize& designSize);

// A stored colour as it is drawn: system colours translated, red in the lowest byte.
QColor shownColor(OleColor color);

// Gives `widget` a stored colour for one role of its palette, the same in every state
// (active, inactive, disabled).
void setShownColor(QWidget* widget, QPalette::ColorRole role, OleColor color);

// A label named `name` (its objectName) that shows `text` as plain text, never as markup.
QLabel* plainLabel(const char* name, const QString& text, QWidget* parent);

// A label's alignment code as Qt places its text: 1 right, 2 centred, anything else left;
// the text starts at the label's top.
Qt::Alignment labelAlignment(std::int32_t alignment);

}  // namespace kestrava
