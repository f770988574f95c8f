/*
 * Gives widgets a common look: the design font, plain-text labels, stored colours and alignment
 * codes turned into Qt's forms, and windows sized to their texts. Colours go through shownColor,
 * which setShownColor uses to fill a palette role.
 */
#include "common/widgets/WidgetLook.h"

#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <algorithm>

#include "platform/gdi/Font.h"

namespace kestrava {

QFont designFont(double pointSize, bool bold) {
  gdi::AddFaceSubstitutions();
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  return font;
}

QLabel* plainLabel(const char* name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  return label;
}

void fitToTexts(QWidget* window, const QSize& designSize) {
  QLayout* layout = window->layout();
  if (!layout) {
    window->setFixedSize(designSize);
    return;
  }
  layout->activate();
  const auto heightAt = [layout](int width) {
    const int least = layout->totalMinimumSize().height();
    return layout->hasHeightForWidth() ? std::max(least, layout->totalHeightForWidth(width)) : least;
  };
  int width = std::max(designSize.width(), layout->totalMinimumSize().width());
  // Widens in steps of 40 only while the window is too tall and the wider one still fits. With
  // 1920 by 1080 available the room is 1728 by 972, so a width of 1690 stays, as 1730 would exceed
  // 1728.
  if (const QScreen* screen = window->screen()) {
    const QSize room = screen->availableGeometry().size() * 9 / 10;
    while (heightAt(width) > room.height() && width + 40 <= room.width()) width += 40;
  }
  window->setFixedSize(width, std::max(designSize.height(), heightAt(width)));
}

QColor shownColor(OleColor color) {
  // Translated first because a system colour does not hold its red, green and blue itself; a
  // result of 0x336699 then gives red 0x99, green 0x66 and blue 0x33.
  const OleColor rgb = TranslateColor(color);
  return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

void setShownColor(QWidget* widget, QPalette::ColorRole role, OleColor color) {
  QPalette palette = widget->palette();
  palette.setColor(role, shownColor(color));
  widget->setPalette(palette);
}

Qt::Alignment labelAlignment(std::int32_t alignment) {
  switch (alignment) {
    case 1: return Qt::AlignRight | Qt::AlignTop;
    case 2: return Qt::AlignHCenter | Qt::AlignTop;
    default: return Qt::AlignLeft | Qt::AlignTop;
  }
}

}  // namespace kestrava
