// Draws the program's icons as PNG files at build time, and the resource file that lists them.
// Each icon is drawn on a 16-unit grid and rendered at 16 and 32 pixels (and the program icon
// larger), so the toolbars stay sharp on high-density screens too.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Draw = std::function<void(QPainter&)>;

// Colours shared by several drawings, so that the icons look like one set. A change here shows in
// each icon that uses the colour.
const QColor kInk(40, 40, 48);
const QColor kPaper(252, 252, 248);
const QColor kFilm(58, 62, 72);
const QColor kSky(70, 130, 210);
const QColor kGold(245, 190, 40);
const QColor kGreen(40, 160, 70);
const QColor kRed(210, 50, 40);

// Widths are in grid units and grow with the painter's scale: 0.8 is 0.8 pixels in a 16 pixel icon
// and 1.6 in a 32 pixel one.
QPen pen(const QColor& c, double w) { return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Draws a dark strip with a row of holes along the top and bottom edges, each 0.9 units in from
// its edge. For the 12 unit wide strip in openAvi, x runs 1.7, 4.3, 6.9, 9.5 and stops before
// 12.1, which gives four holes a row.
void filmStrip(QPainter& p, const QRectF& r) {
  p.setPen(pen(kInk, 0.8));
  p.setBrush(kFilm);
  p.drawRoundedRect(r, 1.2, 1.2);
  p.setPen(Qt::NoPen);
  p.setBrush(kPaper);
  for (double x = r.left() + 1.2; x < r.right() - 1.0; x += 2.6) {
    p.drawRect(QRectF(x, r.top() + 0.9, 1.3, 1.1));
    p.drawRect(QRectF(x, r.bottom() - 2.0, 1.3, 1.1));
  }
}

// Draws a sheet with its top right corner cut off, then a darker triangle over the cut as the
// folded flap. The rectangle must be larger than the fold of 3.5 units both ways.
void page(QPainter& p, const QRectF& r) {
  QPainterPath path;
  const double fold = 3.5;
  path.moveTo(r.left(), r.top());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.right(), r.bottom());
  path.lineTo(r.left(), r.bottom());
  path.closeSubpath();
  p.setPen(pen(kInk, 0.8));
  p.setBrush(kPaper);
  p.drawPath(path);
  p.setBrush(QColor(215, 215, 210));
  QPainterPath corner;
  corner.moveTo(r.right() - fold, r.top());
  corner.lineTo(r.right() - fold, r.top() + fold);
  corner.lineTo(r.right(), r.top() + fold);
  corner.closeSubpath();
  p.drawPath(corner);
}

void letterA(QPainter& p, const QRectF& r, const QColor& c, double w) {
  p.setPen(pen(c, w));
  p.setBrush(Qt::NoBrush);
  const QPointF top(r.center().x(), r.top());
  p.drawLine(QPointF(r.left(), r.bottom()), top);
  p.drawLine(top, QPointF(r.right(), r.bottom()));
  const double y = r.top() + r.height() * 0.62;
  const double dx = r.width() / 2 * (y - r.top()) / r.height();
  p.drawLine(QPointF(r.center().x() - dx, y), QPointF(r.center().x() + dx, y));
}

// Uses fixed coordinates in the lower right of the grid and paints over what is there, so call it
// last.
void folderBadge(QPainter& p) {
  p.setPen(pen(QColor(150, 110, 10), 0.7));
  p.setBrush(kGold);
  QPainterPath path;
  path.moveTo(8.5, 9.5);
  path.lineTo(11, 9.5);
  path.lineTo(12, 10.5);
  path.lineTo(15.5, 10.5);
  path.lineTo(15.5, 15.5);
  path.lineTo(8.5, 15.5);
  path.closeSubpath();
  p.drawPath(path);
}

void openAvi(QPainter& p) {
  filmStrip(p, QRectF(0.5, 2.5, 12, 9));
  p.setPen(Qt::NoPen);
  p.setBrush(kSky);
  p.drawRect(QRectF(2.2, 5.0, 8.6, 4.0));
  folderBadge(p);
}

void openSrt(QPainter& p) {
  page(p, QRectF(1.5, 0.5, 10, 13));
  p.setPen(pen(QColor(120, 120, 130), 0.9));
  // Three text lines, at 4.5, 6.7 and 8.9; the next would be at 11.1, past the limit.
  for (double y = 4.5; y < 11; y += 2.2) p.drawLine(QPointF(3.5, y), QPointF(9.0, y));
  folderBadge(p);
}

void createDivX(QPainter& p) {
  p.setPen(pen(QColor(30, 100, 50), 0.8));
  p.setBrush(QColor(225, 230, 235));
  p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
  p.setBrush(kGreen);
  p.drawEllipse(QRectF(3.0, 3.0, 10, 10));
  p.setPen(Qt::NoPen);
  p.setBrush(kPaper);
  QPainterPath play;
  play.moveTo(6.5, 5.2);
  play.lineTo(11.0, 8.0);
  play.lineTo(6.5, 10.8);
  play.closeSubpath();
  p.drawPath(play);
}

void onlyOut(QPainter& p) {
  p.setPen(pen(kInk, 0.8));
  p.setBrush(QColor(30, 40, 60));
  p.drawRect(QRectF(0.5, 1.5, 15, 12));
  QPen dash(QColor(150, 200, 255), 0.8, Qt::DashLine);
  p.setPen(dash);
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRectF(2.5, 3.5, 11, 8));
  // Painted last, so the red bar lies over the dashed frame and covers its lower edge.
  p.setPen(Qt::NoPen);
  p.setBrush(kRed);
  p.drawRect(QRectF(0.0, 9.2, 16, 2.6));
}

void options(QPainter& p) {
  p.setPen(pen(QColor(60, 60, 70), 0.8));
  p.setBrush(QColor(150, 155, 165));
  QPainterPath gear;
  const QPointF c(8, 8);
  const int teeth = 8;
  // Walks round the circle in 16 steps of 22.5 degrees. Even steps lie on the outer radius and odd
  // ones on the inner, which makes eight teeth. Step 0 runs from -11.25 to 11.25 degrees, so one
  // tooth points straight right.
  for (int i = 0; i < teeth * 2; ++i) {
    const double a0 = (i - 0.5) * M_PI / teeth;
    const double a1 = (i + 0.5) * M_PI / teeth;
    const double r = (i % 2 == 0) ? 7.3 : 5.4;
    const QPointF p0 = c + QPointF(std::cos(a0) * r, std::sin(a0) * r);
    const QPointF p1 = c + QPointF(std::cos(a1) * r, std::sin(a1) * r);
    if (i == 0) gear.moveTo(p0); else gear.lineTo(p0);
    gear.lineTo(p1);
  }
  gear.closeSubpath();
  gear.addEllipse(c, 2.3, 2.3);
  // With the odd-even rule the inner circle becomes a hole through the gear, and the icon is
  // transparent there.
  gear.setFillRule(Qt::OddEvenFill);
  p.drawPath(gear);
}

void fitFont(QPainter& p) {
  letterA(p, QRectF(1.0, 2.0, 8.5, 12.0), kInk, 1.6);
  letterA(p, QRectF(10.5, 8.0, 4.5, 6.0), kSky, 1.2);
  p.setPen(pen(kGreen, 1.1));
  // An arrow from the large letter's side towards the small one: the shaft, then two short strokes
  // that meet at its tip.
  p.drawLine(QPointF(10.5, 1.5), QPointF(14.5, 5.5));
  p.drawLine(QPointF(14.5, 5.5), QPointF(14.5, 3.0));
  p.drawLine(QPointF(14.5, 5.5), QPointF(12.0, 5.5));
}

void aviInfo(QPainter& p) {
  p.setPen(pen(QColor(30, 70, 140), 0.8));
  p.setBrush(kSky);
  p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
  p.setPen(Qt::NoPen);
  p.setBrush(kPaper);
  p.drawEllipse(QRectF(6.9, 3.0, 2.2, 2.2));
  p.drawRoundedRect(QRectF(6.9, 6.4, 2.2, 6.6), 0.6, 0.6);
}

void font(QPainter& p) {
  letterA(p, QRectF(2.0, 1.0, 12.0, 12.5), kInk, 2.0);
  p.setPen(Qt::NoPen);
  p.setBrush(kRed);
  p.drawRect(QRectF(1.0, 14.0, 14.0, 1.8));
}

// Returns a drawing function for one outline width. The width is captured by value, so the
// function stays valid after this call has returned.
Draw outline(int width) {
  return [width](QPainter& p) {
    p.setPen(pen(QColor(120, 130, 145), 0.6));
    p.setBrush(QColor(95, 150, 220));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2, 2);
    // Width 0 needs its own case, because Qt draws a pen of width 0 as a line one pixel wide. The
    // other widths scale by 0.9, so 4 gives 3.6 units.
    if (width > 0) {
      p.setPen(pen(Qt::black, width * 0.9));
    } else {
      p.setPen(Qt::NoPen);
    }
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 3.4, 3.4);
  };
}

void program(QPainter& p) {
  p.setPen(pen(QColor(25, 60, 120), 0.6));
  p.setBrush(QColor(40, 95, 180));
  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 200));
  // Five holes a row, at 2.0, 4.5, 7.0, 9.5 and 12.0; the loop ends when x reaches 14.5.
  for (double x = 2.0; x < 14.5; x += 2.5) {
    p.drawRect(QRectF(x, 1.6, 1.3, 1.2));
    p.drawRect(QRectF(x, 13.2, 1.3, 1.2));
  }
  // A kestrel's wing over the frame.
  QPainterPath wing;
  wing.moveTo(2.5, 8.5);
  wing.cubicTo(5.5, 4.0, 9.5, 3.5, 13.5, 4.2);
  wing.cubicTo(10.5, 5.5, 9.5, 7.0, 8.5, 8.8);
  wing.closeSubpath();
  p.setBrush(QColor(230, 150, 60));
  p.drawPath(wing);
  p.setBrush(kGold);
  p.drawRoundedRect(QRectF(3.0, 10.0, 10.0, 2.0), 0.8, 0.8);
}

// Draws one icon at one size and saves it, for example as OPENAVI-32.png. The scale maps the 16
// unit grid to the image, so 32 pixels give a factor of 2. The image starts out transparent, and
// false comes back when the file cannot be saved.
bool render(const QString& folder, const QString& name, const Draw& draw, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / 16.0, size / 16.0);
  draw(painter);
  // The painter has to finish before the image is saved.
  painter.end();
  return image.save(QDir(folder).filePath(QString("%1-%2.png").arg(name).arg(size)), "PNG");
}

}  // namespace

// Returns 2 for wrong usage, 1 when something cannot be written and 0 on success, so a build step
// can stop on failure. It creates no Qt application object, which suits drawings made of shapes
// alone; drawing text would need one.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  // mkpath also succeeds when the folder already exists, so repeated runs work.
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "cannot create %s\n", argv[1]);
    return 1;
  }
  struct Icon {
    QString name;
    Draw draw;
    std::vector<int> sizes;
  };
  const std::vector<int> toolbar{16, 32};
  // Thirteen toolbar icons in two sizes and the program icon in five make 31 files. A new icon
  // needs only a drawing function and an entry here.
  const std::vector<Icon> icons{
      {"OPENAVI", openAvi, toolbar},     {"OPENSRT", openSrt, toolbar},
      {"CREATEDIVX", createDivX, toolbar}, {"ONLYOUT", onlyOut, toolbar},
      {"OPTIONS", options, toolbar},     {"FITFONT", fitFont, toolbar},
      {"AVIINFO", aviInfo, toolbar},     {"FONT", font, toolbar},
      {"OUT0", outline(0), toolbar},     {"OUT1", outline(1), toolbar},
      {"OUT2", outline(2), toolbar},     {"OUT3", outline(3), toolbar},
      {"OUT4", outline(4), toolbar},     {"KESTRAVA", program, {16, 32, 48, 64, 128}},
  };
  QFile qrc(QDir(folder).filePath("icons.qrc"));
  if (!qrc.open(QIODevice::WriteOnly | QIODevice::Text)) {
    std::fprintf(stderr, "cannot write the resource list\n");
    return 1;
  }
  // Declared after the file, so the stream is destroyed first and flushes its text while the file
  // still exists.
  QTextStream out(&qrc);
  out << "<RCC>\n  <qresource prefix=\"/icons\">\n";
  for (const Icon& icon : icons) {
    for (int size : icon.sizes) {
      // The first failed icon ends the run, and an entry is added to the list only after its image
      // has been saved.
      if (!render(folder, icon.name, icon.draw, size)) {
        std::fprintf(stderr, "cannot write icon %s\n", qPrintable(icon.name));
        return 1;
      }
      // This name must match the one built in render, or the resource list would point to a file
      // that is not there. With the prefix, the program finds the image as :/icons/OPENAVI-16.png.
      out << QString("    <file>%1-%2.png</file>\n").arg(icon.name).arg(size);
    }
  }
  out << "  </qresource>\n</RCC>\n";
  return 0;
}
