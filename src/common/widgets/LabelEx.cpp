/*
 * Draws an engraved caption by stacking two plain-text labels, the caption label over an opaque
 * copy shifted by one pixel. The caption label itself holds the text, weight, tooltip and enabled
 * state that the getters read back, while alignment, border, appearance and background colour are
 * kept in members. A caption change passes through Label1_Change, which hands the text to the
 * lower label. Loading saved properties sets up the caption label first and then copies part of
 * its look to the lower one, so that order matters.
 */
#include "common/widgets/LabelEx.h"

#include "common/widgets/WidgetLook.h"

#include <QLabel>
#include <QResizeEvent>

namespace kestrava {
namespace {

QLabel* makeLabel(QWidget* parent, const char* name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  // Captions come from language files: never rich text.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(labelAlignment(0));
  label->setFont(designFont());
  return label;
}

}  // namespace

LabelEx::LabelEx(QWidget* parent)
    : QWidget(parent),
      label2_(makeLabel(this, "Label2")),
      label1_(makeLabel(this, "Label1")),
      backColor_(defaultBackColor()) {
  // The caption in the button-text colour on a transparent background.
  QPalette p1 = label1_->palette();
  // Only the active and inactive groups are set, so the disabled group keeps the palette's own
  // colour and a disabled caption still looks disabled.
  p1.setColor(QPalette::Active, QPalette::WindowText, shownColor(kButtonText));
  p1.setColor(QPalette::Inactive, QPalette::WindowText, shownColor(kButtonText));
  label1_->setPalette(p1);
  label1_->setAutoFillBackground(false);
  // The highlight copy looks the same in every state, so only the caption shows disabled.
  setShownColor(label2_, QPalette::WindowText, k3dHighlight);
  setShownColor(label2_, QPalette::Window, backColor_);
  label2_->setAutoFillBackground(true);
  applyFrame(label1_, borderStyle_, appearance_);
  applyFrame(label2_, label2BorderStyle_, 1);
  label1_->move(0, 0);
  // The copy's first pixel row and column lie outside the control and are clipped; the offset
  // lasts because resizeEvent changes sizes only.
  label2_->move(-1, -1);
  label1_->resize(size());
  label2_->resize(size());
}

LabelEx::LabelEx(const QString& name, QWidget* parent) : LabelEx(parent) {
  // The name has to be set before InitProperties, which takes the caption from objectName().
  setObjectName(name);
  InitProperties();
}

OleColor LabelEx::defaultBackColor() { return kButtonFace; }

QSize LabelEx::sizeHint() const { return QSize(80, 17); }

bool LabelEx::FontBold() const { return label1_->font().bold(); }

void LabelEx::setFontBold(bool bold) {
  for (QLabel* label : {label1_, label2_}) {
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
  }
}

QString LabelEx::TooltipTextInside() const { return label1_->toolTip(); }

void LabelEx::setTooltipTextInside(const QString& text) {
  label1_->setToolTip(text);
  label2_->setToolTip(text);
}

QString LabelEx::Caption() const { return label1_->text(); }

void LabelEx::setCaption(const QString& caption) {
  if (label1_->text() == caption) return;
  label1_->setText(caption);
  Label1_Change();
}

void LabelEx::Label1_Change() { label2_->setText(label1_->text()); }

void LabelEx::setAlignment(std::int32_t alignment) {
  // The cast keeps the low 16 bits, so 65538 is held as 2 and centres the text; a held value other
  // than 1 or 2 aligns left.
  alignment_ = static_cast<std::int16_t>(alignment);
  label1_->setAlignment(labelAlignment(alignment_));
  label2_->setAlignment(labelAlignment(alignment_));
}

void LabelEx::setBorderStyle(std::int32_t style) {
  borderStyle_ = static_cast<std::int16_t>(style);
  label2BorderStyle_ = borderStyle_;
  applyFrame(label1_, borderStyle_, appearance_);
  // The fixed 1 makes the copy's border sunken whatever the appearance, which is why setAppearance
  // leaves this label alone.
  applyFrame(label2_, label2BorderStyle_, 1);
}

void LabelEx::setAppearance(std::int32_t appearance) {
  appearance_ = static_cast<std::int16_t>(appearance);
  applyFrame(label1_, borderStyle_, appearance_);
}

// A 3-D appearance sinks the border.
void LabelEx::applyFrame(QLabel* label, std::int16_t style, std::int32_t appearance) {
  if (style == 0) {
    label->setFrameStyle(QFrame::NoFrame);
  } else {
    label->setFrameStyle(appearance == 0 ? (QFrame::Box | QFrame::Plain)
                                         : (QFrame::Panel | QFrame::Sunken));
    label->setLineWidth(1);
  }
}

bool LabelEx::Enabled() const { return label1_->isEnabled(); }

// Hides the non-virtual QWidget::setEnabled: a call through a QWidget pointer disables the whole
// control instead.
void LabelEx::setEnabled(bool enabled) { label1_->setEnabled(enabled); }

void LabelEx::setBackColor(OleColor color) {
  backColor_ = color;
  setShownColor(label1_, QPalette::Window, color);
}

void LabelEx::InitProperties() { setCaption(objectName()); }

void LabelEx::ReadProperties(const PropertyBag& bag) {
  setCaption(bag.ReadProperty("Caption", objectName()).toString());
  setEnabled(bag.ReadProperty("Enabled", true).toBool());
  setAppearance(bag.ReadProperty("Appearance", 1).toInt());
  setBackColor(bag.ReadProperty("BackColor", defaultBackColor()).toUInt());
  alignment_ = static_cast<std::int16_t>(bag.ReadProperty("Alignment", 0).toInt());
  label1_->setAlignment(labelAlignment(alignment_));
  borderStyle_ = static_cast<std::int16_t>(bag.ReadProperty("BorderStyle", 0).toInt());
  // Applied again because setAppearance above drew the frame with the border style held before
  // loading.
  applyFrame(label1_, borderStyle_, appearance_);
  QFont font = label1_->font();
  font.setBold(bag.ReadProperty("FontBold", false).toBool());
  label1_->setFont(font);
  // The highlight copy takes the caption's alignment, weight and background colour; its
  // border stays as it was.
  label2_->setAlignment(label1_->alignment());
  label2_->setFont(label1_->font());
  setShownColor(label2_, QPalette::Window, backColor_);
}

// The defaults must match those in ReadProperties, since a value left out here comes back as the
// reader's default. A caption equal to the name is left out, so it follows the name if that
// differs at the next load.
void LabelEx::WriteProperties(PropertyBag& bag) const {
  bag.WriteProperty("Caption", Caption(), objectName());
  bag.WriteProperty("Enabled", Enabled(), true);
  bag.WriteProperty("Appearance", int(appearance_), 1);
  bag.WriteProperty("BackColor", backColor_, defaultBackColor());
  bag.WriteProperty("Alignment", int(alignment_), 0);
  bag.WriteProperty("BorderStyle", int(borderStyle_), 0);
  bag.WriteProperty("FontBold", FontBold(), false);
}

void LabelEx::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  label1_->resize(event->size());
  label2_->resize(label1_->size());
}

}  // namespace kestrava
