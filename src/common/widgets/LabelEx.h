#pragma once

#include "common/ColorRoutines.h"
#include "common/widgets/PropertyBag.h"

#include <QWidget>
#include <cstdint>

class QLabel;

namespace kestrava {

// An engraved caption: the caption label `Label1` (transparent, button-text colour) drawn
// over its highlight copy `Label2` (opaque, 3-D highlight colour) one pixel up and to the
// left. Properties read `Label1`; a write reaches both labels or `Label1` only, as each
// setter says. `Caption` is the control's value, and the text a language gives the label by
// its own name.
class LabelEx : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString caption READ Caption WRITE setCaption)

 public:
  explicit LabelEx(QWidget* parent = nullptr);
  // A new instance named by its host: the name becomes its objectName and its caption.
  LabelEx(const QString& name, QWidget* parent);

  bool FontBold() const;
  void setFontBold(bool bold);  // both labels
  // The widget a host re-parents (into a toolbar) and positions: the control itself.
  QWidget* hwnd() { return this; }
  QString TooltipTextInside() const;
  void setTooltipTextInside(const QString& text);  // both labels
  QString Caption() const;
  void setCaption(const QString& caption);  // `Label1`; `Label2` follows
  // 0 left, 1 right, 2 centred; held as a 16-bit number.
  std::int32_t Alignment() const { return alignment_; }
  void setAlignment(std::int32_t alignment);  // both labels
  // 0 none, 1 a single line; held as a 16-bit number.
  std::int32_t BorderStyle() const { return borderStyle_; }
  void setBorderStyle(std::int32_t style);  // both labels
  // 0 flat, 1 3-D (a border is drawn sunken); held as a 16-bit number.
  std::int32_t Appearance() const { return appearance_; }
  void setAppearance(std::int32_t appearance);  // `Label1` only
  bool Enabled() const;
  // `Label1` only: a disabled caption shows its disabled look over the highlight copy, which
  // keeps its look (also when the whole control is disabled as a QWidget).
  void setEnabled(bool enabled);
  OleColor BackColor() const { return backColor_; }
  // `Label1` only, whose background is transparent; `Label2` takes the colour when saved
  // properties are loaded.
  void setBackColor(OleColor color);

  // A new instance without saved properties: the caption is the instance's name.
  void InitProperties();
  // "Caption", "Enabled", "Appearance", "BackColor", "Alignment", "BorderStyle", "FontBold";
  // a value equal to its default is not stored.
  void ReadProperties(const PropertyBag& bag);
  void WriteProperties(PropertyBag& bag) const;

  QLabel* Label1() const { return label1_; }
  QLabel* Label2() const { return label2_; }

  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Label1_Change();
  static void applyFrame(QLabel* label, std::int16_t style, std::int32_t appearance);
  static OleColor defaultBackColor();

  QLabel* label2_;  // made first, so the caption is drawn above it
  QLabel* label1_;
  std::int16_t alignment_ = 0;
  std::int16_t borderStyle_ = 0;
  std::int16_t appearance_ = 1;
  std::int16_t label2BorderStyle_ = 0;
  OleColor backColor_;
};

}  // namespace kestrava
