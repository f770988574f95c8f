/*
 * Checks LabelEx, a label drawn by two QLabel children: Label1 carries the caption, and Label2
 * lies behind it as a highlight copy, one pixel up and to the left. The tests write through
 * LabelEx and then read the two children back, because some writes must reach both of them and
 * others the caption alone. Loading through a PropertyBag spreads some values differently from the
 * setters: a border style set directly reaches both children, while a loaded one stays on the
 * caption.
 */
#include "common/widgets/LabelEx.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace kestrava {
namespace {

// A palette keeps separate colours for each widget state, so a test of the disabled look must ask
// for the Disabled group; the default reads the active one.
QColor textColor(const QLabel* label, QPalette::ColorGroup group = QPalette::Active) {
  return label->palette().color(group, QPalette::WindowText);
}

// The translated colour holds red in its lowest byte, then green, then blue, so 0x00C0C0 unpacks
// to red 0xC0, green 0xC0 and blue 0.
QColor systemColor(unsigned index) {
  const OleColor c = TranslateColor(kSystemColorFlag | index);
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TEST(LabelEx, HighlightCopyLiesOnePixelUpAndLeftAfterAResize) {
  LabelEx label("Text2", nullptr);
  label.resize(100, 20);
  // Qt holds back the resize event of a hidden widget until it is shown, so the children could not
  // be laid out by that event before this call.
  label.show();
  EXPECT_EQ(label.Label1()->geometry(), QRect(0, 0, 100, 20));
  EXPECT_EQ(label.Label2()->geometry(), QRect(-1, -1, 100, 20));
  label.resize(60, 33);
  EXPECT_EQ(label.Label1()->geometry(), QRect(0, 0, 60, 33));
  EXPECT_EQ(label.Label2()->geometry(), QRect(-1, -1, 60, 33));
}

TEST(LabelEx, CaptionIsDrawnOverItsHighlightCopy) {
  LabelEx label("Text2", nullptr);
  EXPECT_EQ(label.Caption(), "Text2") << "a new instance shows its name";
  label.setCaption("Fore color:");
  EXPECT_EQ(label.Caption(), "Fore color:");
  EXPECT_EQ(label.Label2()->text(), "Fore color:");
  EXPECT_EQ(textColor(label.Label1()), systemColor(18));
  EXPECT_EQ(textColor(label.Label2()), systemColor(20));
  EXPECT_FALSE(label.Label1()->autoFillBackground()) << "the caption is transparent";
  EXPECT_TRUE(label.Label2()->autoFillBackground()) << "the highlight copy is opaque";
  EXPECT_EQ(label.Label1()->textFormat(), Qt::PlainText);
  // Children paint in creation order: the caption is made after its highlight copy.
  const QObjectList children = label.children();
  EXPECT_LT(children.indexOf(label.Label2()), children.indexOf(label.Label1()));
}

TEST(LabelEx, WritesReachBothLabelsOrTheCaptionOnly) {
  LabelEx label("Text3", nullptr);
  label.setAlignment(1);
  label.setBorderStyle(1);
  label.setFontBold(true);
  label.setTooltipTextInside("Arial (22)");
  for (const QLabel* part : {label.Label1(), label.Label2()}) {
    SCOPED_TRACE(part->objectName().toStdString());
    EXPECT_EQ(part->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_NE(part->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(part->font().bold());
    EXPECT_EQ(part->toolTip(), "Arial (22)");
  }
  EXPECT_EQ(label.Alignment(), 1);
  EXPECT_EQ(label.TooltipTextInside(), "Arial (22)");

  // From here on the writes concern the caption alone: the highlight copy must stay enabled,
  // sunken and in its own background.
  label.setEnabled(false);
  EXPECT_FALSE(label.Enabled());
  EXPECT_FALSE(label.Label1()->isEnabled());
  EXPECT_TRUE(label.Label2()->isEnabled());
  label.setAppearance(0);
  EXPECT_EQ(label.Label1()->frameShadow(), QFrame::Plain);
  EXPECT_EQ(label.Label2()->frameShadow(), QFrame::Sunken);
  // Red is the low byte, so 0x0000FF is the QColor(255, 0, 0) that the highlight copy must not
  // take on.
  label.setBackColor(0x0000FF);
  EXPECT_EQ(label.BackColor(), 0x0000FFu);
  EXPECT_NE(label.Label2()->palette().color(QPalette::Window), QColor(255, 0, 0));
}

TEST(LabelEx, DisablingTheWholeControlLeavesTheHighlightCopysLook) {
  LabelEx label("Text4", nullptr);
  // The qualified call goes past LabelEx::setEnabled to the widget itself, which disables both
  // children. The copy must then look the same in its Disabled group, while the caption's colour
  // changes.
  label.QWidget::setEnabled(false);
  EXPECT_EQ(textColor(label.Label2(), QPalette::Disabled), systemColor(20));
  EXPECT_NE(textColor(label.Label1(), QPalette::Disabled), systemColor(18));
}

TEST(LabelEx, SavedPropertiesStoreOnlyWhatDiffersFromTheDefaults) {
  LabelEx fresh("LabelEx3", nullptr);
  PropertyBag empty;
  fresh.WriteProperties(empty);
  EXPECT_TRUE(empty.names().isEmpty());
  LabelEx reloaded("LabelEx3", nullptr);
  reloaded.setCaption("changed");
  // Reading an empty bag is a reset: the changed caption goes back to its default, the instance's
  // name.
  reloaded.ReadProperties(empty);
  EXPECT_EQ(reloaded.Caption(), "LabelEx3");
  EXPECT_EQ(reloaded.Alignment(), 0);
  EXPECT_FALSE(reloaded.FontBold());

  LabelEx lang("LabelEx1", nullptr);
  PropertyBag bag;
  bag.WriteProperty("caption", "Lang:");  // keys match without regard to case
  bag.WriteProperty("ALIGNMENT", 1);
  bag.WriteProperty("FontBold", true);
  bag.WriteProperty("BackColor", 0x00C0C0u);
  lang.ReadProperties(bag);
  EXPECT_EQ(lang.Caption(), "Lang:");
  EXPECT_EQ(lang.Label2()->text(), "Lang:");
  EXPECT_EQ(lang.Label2()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_TRUE(lang.Label2()->font().bold());
  EXPECT_EQ(lang.Label2()->palette().color(QPalette::Window), QColor(0xC0, 0xC0, 0));

  PropertyBag saved;
  lang.WriteProperties(saved);
  // BackColor comes before Alignment although the bag was filled the other way round, so the order
  // is that of WriteProperties and not of the loaded bag.
  EXPECT_EQ(saved.names(), (QStringList{"Caption", "BackColor", "Alignment", "FontBold"}))
      << "in the order of the saved properties";
}

TEST(LabelEx, LoadedBorderStyleReachesTheCaptionOnly) {
  LabelEx label("LabelEx5", nullptr);
  PropertyBag bag;
  bag.WriteProperty("BorderStyle", 1);
  label.ReadProperties(bag);
  EXPECT_EQ(label.BorderStyle(), 1);
  EXPECT_NE(label.Label1()->frameShape(), QFrame::NoFrame);
  EXPECT_EQ(label.Label2()->frameShape(), QFrame::NoFrame);
}

}  // namespace
}  // namespace kestrava
