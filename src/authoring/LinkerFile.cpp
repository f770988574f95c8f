/*
 * Builds the text of a tab's linker file and the names of the files it refers to, without writing
 * anything to disk itself. linkerHeader and linkerLine must be given the same layout, because the
 * palette syntax and the column order both depend on it. Every line ends in CR LF, so header and
 * lines can simply be appended to one another.
 */
#include "authoring/LinkerFile.h"

namespace kestrava {

namespace {

const QByteArray kCrLf("\r\n");

QByteArray three(std::int32_t v) { return QString::number(v).rightJustified(3, QLatin1Char('0')).toLatin1(); }

// Supplies the closing parenthesis but not the opening one, which the header text puts before each
// call.
QByteArray rgb(OleColor color) {
  std::uint8_t r = 0, g = 0, b = 0;
  ColorToRGB(color, r, g, b);
  return QByteArray::number(r) + ", " + QByteArray::number(g) + ", " + QByteArray::number(b) + ")";
}

// Linker files are ASCII except for what the rows bring; the times come from the rows.
QByteArray ascii(const QString& text) { return text.toLocal8Bit(); }

}  // namespace

QString linkerFileName(int tab) { return QStringLiteral("linkerfile%1.txt").arg(tab); }

QString bitmapFileName(int tab, int line) {
  return QStringLiteral("bmp%1%2.bmp").arg(tab).arg(line, 4, 10, QLatin1Char('0'));
}

QString frameRateWord(std::int32_t forceVideoHeight, const QString& videoSystem) {
  return forceVideoHeight > 0 ? QStringLiteral("PAL") : videoSystem;
}

QByteArray linkerHeader(LinkerLayout layout, OleColor fore, OleColor outline, OleColor shadow,
                        const QString& frameRate) {
  QByteArray t;
  if (layout == LinkerLayout::BmpToXSub) {
    t += "[HEADER]" + kCrLf + "TITLE" + kCrLf + "FRAMERATE " + ascii(frameRate) + kCrLf + "DROPFRAME NO" + kCrLf +
         "CONTRAST    (0 15 15 15)" + kCrLf + "COLOR       (0 2 1 3)" + kCrLf + kCrLf + "[PALETTE]" + kCrLf +
         "0 (0, 0, 255)" + kCrLf + "1 (" + rgb(fore) + kCrLf + "2 (" + rgb(outline) + kCrLf + "3 (" + rgb(shadow) +
         kCrLf + kCrLf + "[LIST]" + kCrLf;
  } else {
    t += "0 = (0, 0, 0)" + kCrLf + "1 = (" + rgb(fore) + kCrLf + "2 = (" + rgb(outline) + kCrLf + "3 = (" +
         rgb(shadow) + kCrLf + kCrLf + "SUBPALETTE (0 1 2 3)" + kCrLf;
  }
  return t;
}

QByteArray linkerLine(LinkerLayout layout, const LinkerEntry& e) {
  // The replacement works on a copy, so the entry keeps its time as given.
  const QByteArray show = ascii(QString(e.show).replace(QLatin1Char(','), QLatin1Char('.')));
  const QByteArray hide = ascii(QString(e.hide).replace(QLatin1Char(','), QLatin1Char('.')));
  const QByteArray bitmap = ascii(e.bitmap);
  if (layout == LinkerLayout::BmpToXSub) {
    return bitmap + ' ' + show + ' ' + hide + ' ' + three(e.width) + ' ' + three(e.height) + ' ' + three(e.x) + ' ' +
           three(e.y) + kCrLf;
  }
  // This layout takes inclusive corners instead of a size, hence the minus 1: x 100 and width 200
  // give a right edge of 299.
  return show + ' ' + hide + ' ' + bitmap + " (" + three(e.x) + ' ' + three(e.y) + ' ' + three(e.x + e.width - 1) +
         ' ' + three(e.y + e.height - 1) + ")" + kCrLf;
}

}  // namespace kestrava
