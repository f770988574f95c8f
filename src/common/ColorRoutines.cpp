/*
 * Translates stored colour values into plain RGB and splits hexadecimal text or a colour value
 * into its three bytes. TranslateColor decides by the top byte of the value: a system index goes
 * to systemColor, which asks the application's palette and falls back on the fixed table kClassic.
 * ColorToRGB does no such translation, so a value that may name a system colour has to pass
 * through TranslateColor first. Nothing is cached, so a changed palette shows at the next call.
 */
#include "common/ColorRoutines.h"

#include <QGuiApplication>
#include <QPalette>

namespace kestrava {
namespace {

// Windows' classic default for each system colour index, used when no application palette
// exists (tools, tests without a QGuiApplication) and for elements Qt has no role for.
constexpr OleColor kClassic[31] = {
    rgbColor(200, 200, 200), rgbColor(0, 0, 0),       rgbColor(153, 180, 209),
    rgbColor(191, 205, 219), rgbColor(240, 240, 240), rgbColor(255, 255, 255),
    rgbColor(100, 100, 100), rgbColor(0, 0, 0),       rgbColor(0, 0, 0),
    rgbColor(0, 0, 0),       rgbColor(180, 180, 180), rgbColor(244, 247, 252),
    rgbColor(171, 171, 171), rgbColor(0, 120, 215),   rgbColor(255, 255, 255),
    rgbColor(240, 240, 240), rgbColor(160, 160, 160), rgbColor(109, 109, 109),
    rgbColor(0, 0, 0),       rgbColor(0, 0, 0),       rgbColor(255, 255, 255),
    rgbColor(105, 105, 105), rgbColor(227, 227, 227), rgbColor(0, 0, 0),
    rgbColor(255, 255, 225), rgbColor(0, 0, 0),       rgbColor(0, 102, 204),
    rgbColor(185, 209, 234), rgbColor(215, 228, 242), rgbColor(0, 120, 215),
    rgbColor(240, 240, 240)};

// The alpha of the colour is dropped, since an OleColor built by rgbColor keeps its top byte 0.
OleColor fromQColor(const QColor& c) { return rgbColor(c.red(), c.green(), c.blue()); }

// The index must be 0 to 30, because it is used on kClassic unchecked; TranslateColor tests it
// before the call.
OleColor systemColor(unsigned index) {
  // The cast gives null both without an application object and with a plain QCoreApplication, and
  // then no palette is asked for.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return kClassic[index];
  const QPalette pal = QGuiApplication::palette();
  switch (index) {
    case 1: return fromQColor(pal.color(QPalette::Window));           // desktop
    case 4: case 15: case 30: return fromQColor(pal.color(QPalette::Button));
    case 5: return fromQColor(pal.color(QPalette::Base));             // window
    case 7: case 8: return fromQColor(pal.color(QPalette::Text));     // menu / window text
    case 13: case 29: return fromQColor(pal.color(QPalette::Highlight));
    case 14: return fromQColor(pal.color(QPalette::HighlightedText));
    case 16: return fromQColor(pal.color(QPalette::Dark));            // button shadow
    case 17: return fromQColor(pal.color(QPalette::Disabled, QPalette::Text));
    case 18: return fromQColor(pal.color(QPalette::ButtonText));
    case 20: return fromQColor(pal.color(QPalette::Light));           // 3-D highlight
    case 21: return fromQColor(pal.color(QPalette::Shadow));
    case 22: return fromQColor(pal.color(QPalette::Midlight));        // 3-D light
    case 23: return fromQColor(pal.color(QPalette::ToolTipText));
    case 24: return fromQColor(pal.color(QPalette::ToolTipBase));
    case 26: return fromQColor(pal.color(QPalette::Link));
    // Title bar colours, for example, have no palette role: index 2 gives 153, 180, 209 from the
    // table.
    default: return kClassic[index];
  }
}

}  // namespace

// "12G456" gives r = 0x56 = 86 and b = 0x12 = 18, while g keeps its old value because "G4" does
// not convert. "FF" is padded to "0000FF", pure red, but the padding stays in the local copy.
void HexToRGB(QString& hexText, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
  if (hexText.size() > 6) hexText = hexText.right(6);
  const QString s = hexText.rightJustified(6, u'0');
  bool ok = false;
  unsigned v = s.mid(4, 2).toUInt(&ok, 16);
  if (ok) r = static_cast<std::uint8_t>(v);
  v = s.mid(2, 2).toUInt(&ok, 16);
  if (ok) g = static_cast<std::uint8_t>(v);
  v = s.mid(0, 2).toUInt(&ok, 16);
  if (ok) b = static_cast<std::uint8_t>(v);
}

// 0x00FF8040 splits into r 64, g 128 and b 255.
void ColorToRGB(OleColor color, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
  r = static_cast<std::uint8_t>(color & 0xFFu);
  g = static_cast<std::uint8_t>((color >> 8) & 0xFFu);
  b = static_cast<std::uint8_t>((color >> 16) & 0xFFu);
}

OleColor TranslateColor(OleColor oleColor, std::uintptr_t /*palette*/) {
  const unsigned type = oleColor >> 24;
  if (type == 0x00) return oleColor;
  if (type == 0x80) {
    const unsigned index = oleColor & 0x00FFFFFFu;
    // Index 25 names no display element on Windows, so it is refused although the table has an
    // entry there to keep the later positions right.
    if (index <= 30 && index != 25) return systemColor(index);
    return kInvalidColor;
  }
  // Palette-relative colours (&H02...) name an RGB value directly.
  if (type == 0x02) return oleColor & 0x00FFFFFFu;
  return kInvalidColor;
}

}  // namespace kestrava
