#include "common/widgets/WidgetLook.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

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

QColor shownColor(OleColor color) {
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
