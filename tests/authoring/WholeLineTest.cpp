#include <gtest/gtest.h>

#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <map>
#include <utility>

#include "TestSupport.h"
#include "authoring/BitmapPass.h"
#include "authoring/Placement.h"
#include "common/cDIB.h"
#include "render/FormattedText.h"
#include "render/Preview.h"
#include "render/RenderSurface.h"
#include "render/SubtitlePalette.h"
#include "render/SubtitleRenderHost.h"

using namespace kestrava;

namespace {

constexpr OleColor kBackground = 16711680;  // blue, the default "BackColor"
constexpr OleColor kFore = 0xFFFFFF;
constexpr OleColor kOutline = 0;
constexpr OleColor kShadow = 0x464646;
constexpr std::int32_t kCanvas = 720;

// The pixels of a bitmap that are not background, each with its colour, placed from the
// leftmost of them: the same ink drawn further right gives the same map.
struct Ink {
  std::map<std::pair<int, int>, QRgb> pixels;
  int left = 0, right = -1;  // bitmap columns of the leftmost and rightmost ink
};

Ink inkOf(const QImage& picture) {
  const QImage image = picture.convertToFormat(QImage::Format_RGB32);
  const QRgb background = qRgb(0, 0, 255);
  Ink ink;
  ink.left = image.width();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) == background) continue;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
    }
  }
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      if (c != background) ink.pixels[{x - ink.left, y}] = c;
    }
  }
  return ink;
}

// The tab's style as the preview asks for it.
class OneTab : public SubtitleRenderHost {
 public:
  explicit OneTab(const FontDescription& font) : font_(font) {}
  int activeTab() const override { return 0; }
  FontDescription tabFont(int) const override { return font_; }
  OleColor tabForeColor(int) const override { return kFore; }
  OleColor tabOutlineColor(int) const override { return kOutline; }
  OleColor tabShadowColor(int) const override { return kShadow; }
  void placeRenderSurface(std::int32_t) override {}
  void Form_Resize() override {}

 private:
  FontDescription font_;
};

// SubDib as the preview leaves it after drawing `text` in `font` with `style`.
QImage previewOf(const FontDescription& font, const QString& text, const PreviewLineStyle& style) {
  OneTab host(font);
  RenderSurface Picture1;
  Picture1.setBackColor(kBackground);
  cDIB SubDib;
  Picture1.setWidth(kCanvas);
  SetDibProp(host, Picture1, SubDib, false, std::nullopt, 1);
  RenderPreviewLine(host, Picture1, SubDib, kCanvas, text, 1, style);
  EXPECT_EQ(Picture1.Font().Size, font.Size) << "the tab's own size is given back";
  return SubDib.image();
}

// The width the bitmap pass and the preview size a bitmap for: the line measured in the font.
std::int32_t measuredWidth(const FontDescription& font, const QString& text) {
  cDIB dib;
  EXPECT_TRUE(dib.Create(8, 8, 4));
  dib.SetFont(font);
  RenderSurface surface;
  surface.setFont(font);
  std::int32_t width = 0, height = 0;
  MeasureFormattedText(dib, text, gdi::Rect{}, surface, width, height, false);
  return width;
}

// The line drawn as into a bitmap of `width` by `height` with the renderer's rectangle `rect`,
// but with 64 pixels more room on the right of both: nothing of it can be cut, and the line,
// centred, stands 32 pixels further right.
constexpr int kRoom = 64;
Ink inkWithRoom(const FontDescription& font, const QString& text, std::int32_t width, std::int32_t height,
                gdi::Rect rect, std::int32_t outline, std::int32_t shadow) {
  cDIB wide;
  EXPECT_TRUE(wide.Create(width + kRoom, height, 4));
  wide.SetPalette(SubtitlePalette(kBackground, kFore, kOutline, kShadow));
  wide.Cls(kBackground);
  wide.setTextColor(kFore);
  wide.SetFont(font);
  RenderSurface surface;
  surface.setFont(font);
  rect.right += kRoom;
  DrawFormattedText(wide, text, rect, surface, outline, kOutline, 1, false, shadow, kShadow);
  return inkOf(wide.image());
}

// A bitmap holds its whole line: the same ink as with room to spare, at the same place. (Ink
// may touch a bitmap's edge: the preview's bitmap is only as wide as the line with its outline
// and shadow, and the pass's is 4 pixels wider.)
void expectWhole(const QImage& bitmap, const Ink& room) {
  const Ink ink = inkOf(bitmap);
  ASSERT_FALSE(room.pixels.empty());
  EXPECT_EQ(ink.left, room.left - kRoom / 2) << "the line is not where its rectangle puts it";
  EXPECT_EQ(ink.right - ink.left, room.right - room.left) << "ink width";
  EXPECT_TRUE(ink.pixels == room.pixels) << "the ink differs from the ink with room";
}

struct Face {
  const char* name;
  bool bold, italic;
};
constexpr Face kFaces[] = {
    {"regular", false, false}, {"bold", true, false}, {"italic", false, true}, {"bold italic", true, true}};
const char* const kFamilies[] = {"Liberation Serif", "DejaVu Serif", "DejaVu Sans"};
const char* const kLines[] = {
    "Plain words and plain words.",      "<b>Bold words</b> and plain words.", "<i>Italic words</i> and plain words.",
    "<b><i>Both</i></b> and plain words.", "Plain and <b>bold</b> words.",       "Plain words and <b>bold</b>",
    "Plain words and <i>italic</i>",
};
struct Edge {
  std::int32_t outline, shadow;
};
// Outlines and shadows, among them positive shadows that end further right than the 4 spare
// pixels of the pass's bitmap reach ((4, 3), (2, 6)).
constexpr Edge kEdges[] = {{1, 0}, {4, 0}, {1, 3}, {1, -3}, {4, -3}, {4, 3}, {2, 6}, {0, 5}};
constexpr int kFirstSize = 22, kLastSize = 26;

std::string nameOf(const char* family, const Face& face, Edge edge) {
  return std::string(family) + " " + face.name + ", outline " + std::to_string(edge.outline) + ", shadow " +
         std::to_string(edge.shadow);
}

}  // namespace

// Whatever the tab's face and the tags, the bitmap the pass writes holds the whole line with
// its outline and shadow: a tag that asks for a style the face already has is measured as it
// is drawn.
TEST(WholeLine, TheBitmapPassHoldsTheWholeDrawnLine) {
  for (const char* family : kFamilies) {
    ASSERT_EQ(QFontInfo(QFont(family)).family(), family) << "the table needs this family installed";
    for (const Face& face : kFaces) {
      for (const Edge edge : kEdges) {
        SCOPED_TRACE(nameOf(family, face, edge));
        test::TempProgramFolder dir;
        PassTab tab;
        tab.file = "/films/film.srt";
        tab.font.Name = family;
        tab.font.Size = kFirstSize;
        tab.font.Bold = face.bold;
        tab.font.Italic = face.italic;
        tab.fore = kFore;
        tab.outline = kOutline;
        tab.shadow = kShadow;
        tab.outlineWidth = edge.outline;
        tab.shadowBevel = edge.shadow;
        tab.fitFont = true;  // a row's fitted size is the size it is drawn in
        for (int size = kFirstSize; size <= kLastSize; ++size) {
          for (const char* line : kLines) {
            tab.rows.push_back({"00:00:01,000", "00:00:02,000", line, QString::number(size)});
          }
        }
        PassSettings settings;
        settings.drawingThreads = 1;
        ASSERT_TRUE(runBitmapPass({tab}, settings, dir.path()).ok);

        for (std::size_t j = 0; j < tab.rows.size(); ++j) {
          const PassRow& row = tab.rows[j];
          SCOPED_TRACE(row.text.toStdString() + " at " + row.tag.toStdString());
          const QImage bitmap(dir.file(bitmapFileName(0, int(j) + 1)));
          ASSERT_FALSE(bitmap.isNull());
          FontDescription font = tab.font;
          font.Size = row.tag.toDouble();
          const std::int32_t w = measuredWidth(font, row.text);
          const gdi::Rect rect = drawRectFor(edge.shadow, edge.outline, w, bitmap.height());
          expectWhole(bitmap,
                      inkWithRoom(font, row.text, bitmap.width(), bitmap.height(), rect, edge.outline, edge.shadow));
        }
      }
    }
  }
}

// The preview sizes its bitmap by the same measuring: it too holds the whole line.
TEST(WholeLine, ThePreviewHoldsTheWholeDrawnLine) {
  for (const char* family : kFamilies) {
    ASSERT_EQ(QFontInfo(QFont(family)).family(), family) << "the table needs this family installed";
    for (const Face& face : kFaces) {
      for (const Edge edge : kEdges) {
        SCOPED_TRACE(nameOf(family, face, edge));
        for (int size = kFirstSize; size <= kLastSize; ++size) {
          for (const char* line : kLines) {
            SCOPED_TRACE(std::string(line) + " at " + std::to_string(size));
            FontDescription font;
            font.Name = family;
            font.Size = size;
            font.Bold = face.bold;
            font.Italic = face.italic;
            PreviewLineStyle style;
            style.outlineWidth = edge.outline;
            style.shadowOffset = edge.shadow;
            const QString text = QString::fromUtf8(line);
            const QImage bitmap = previewOf(font, text, style);

            const std::int32_t w = measuredWidth(font, text);
            const std::int32_t o = edge.outline, b = edge.shadow;
            const gdi::Rect rect{b < 0 ? -b : 0, 0, 2 * o + std::abs(b) + w, bitmap.height() - 5};
            expectWhole(bitmap, inkWithRoom(font, text, bitmap.width(), bitmap.height(), rect, o, b));
          }
        }
      }
    }
  }
}

// A line drawn in its fitted size gets the bitmap of that size, tags and all: the preview
// shows it as the bitmap pass writes it, neither wider nor cut.
TEST(WholeLine, APreviewInAFittedSizeIsSizedForThatSize) {
  constexpr double kTabSize = 36, kFitted = 22;
  for (const char* line : kLines) {
    SCOPED_TRACE(line);
    const QString text = QString::fromUtf8(line);
    FontDescription tabFont;
    tabFont.Name = "Liberation Serif";
    tabFont.Size = kTabSize;
    PreviewLineStyle style;
    style.outlineWidth = 1;
    FontDescription fittedFont = tabFont;
    fittedFont.Size = kFitted;
    const QImage asTabSize = previewOf(fittedFont, text, style);
    style.fittedSize = kFitted;
    const QImage fitted = previewOf(tabFont, text, style);
    EXPECT_EQ(fitted.width(), asTabSize.width());
    EXPECT_TRUE(inkOf(fitted).pixels == inkOf(asTabSize).pixels);
  }
}
