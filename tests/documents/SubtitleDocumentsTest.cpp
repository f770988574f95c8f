#include <gtest/gtest.h>

#include <set>

#include "common/cDIB.h"
#include "documents/SubtitleDocuments.h"
#include "render/FormattedText.h"
#include "render/RenderSurface.h"
#include "render/SubtitlePalette.h"

namespace kestrava {
namespace {

// Two tabs built as data alone, with no window anywhere: the renderer draws a line of the
// second one in that tab's style.
TEST(SubtitleDocuments, TwoTabsRenderTheirLinesWithoutAWindow) {
  SubtitleDocuments tabs;
  tabs.resize(2);
  tabs.SrtFiles(0) = "/films/a.srt";
  tabs.SrtFiles(1) = "/films/b.srt";
  tabs.tab(0).rows.push_back({1, "00:00:01,000", "00:00:02,000", "First", ""});
  tabs.tab(1).rows.push_back({1, "00:00:03,000", "00:00:04,000", "Second <i>tab</i>", ""});
  TabStyle& style = tabs.tab(1).style;
  style.Font = FontDescription{QStringLiteral("Liberation Serif"), 30};
  style.Colors[1] = paletteEntry(rgbColor(255, 0, 0));
  style.Colors[2] = paletteEntry(rgbColor(255, 255, 0));
  style.Colors[3] = paletteEntry(rgbColor(0, 255, 0));
  style.OutlineWidth = 2;
  style.ShadowBevel = 3;

  const SubtitleDocuments snapshot = tabs;  // what a job outside the window works from
  TabsRenderHost host(snapshot);
  RenderSurface surface;
  surface.setWidth(640);
  cDIB dib;
  SetDibProp(host, surface, dib, false, 1, 2);
  EXPECT_EQ(surface.Font(), style.Font);
  EXPECT_EQ(dib.Width(), 640);
  std::vector<RgbQuad> palette(16);
  dib.GetPalette(palette);
  EXPECT_EQ(palette[1], style.Colors[1]);
  EXPECT_EQ(palette[2], style.Colors[2]);
  EXPECT_EQ(palette[3], style.Colors[3]);

  const SubtitleRow& row = snapshot.tab(1).rows[0];
  const gdi::Rect rect{0, 0, dib.Width(), surface.Height() - 5};
  DrawFormattedText(dib, row.text, rect, surface, style.OutlineWidth, host.tabOutlineColor(1),
                    style.InAlign, false, style.ShadowBevel, host.tabShadowColor(1));
  std::set<std::uint32_t> seen;
  for (int y = 0; y < dib.Height(); ++y) {
    for (int x = 0; x < dib.Width(); ++x) seen.insert(dib.hdc()->surface().pixel(x, y));
  }
  EXPECT_EQ(seen, (std::set<std::uint32_t>{0, 1, 2, 3})) << "background, text, outline and shadow";

  // Tab 0 keeps its own style: the default new-tab look.
  SetDibProp(host, surface, dib, false, 0, 2);
  dib.GetPalette(palette);
  EXPECT_EQ(palette[1], (RgbQuad{255, 255, 255, 0}));
  EXPECT_EQ(surface.Font().Name, "Arial");
}

// A tag written to a row is written to its outside copy too, whoever writes it.
TEST(SubtitleDocuments, TheOutsideCopyOfARowTakesItsTag) {
  SubtitleTab tab;
  for (std::int32_t n = 1; n <= 3; ++n) tab.rows.push_back({n, "00:00:01,000", "00:00:02,000", "x", ""});
  tab.outside = {tab.rows[0], tab.rows[2]};
  tab.setTag(2, "9|r");
  tab.setTag(1, "|l");
  tab.setTag(0, "|120c");
  EXPECT_EQ(tab.rows[0].tag, "|120c");
  EXPECT_EQ(tab.rows[1].tag, "|l");
  EXPECT_EQ(tab.rows[2].tag, "9|r");
  ASSERT_EQ(tab.outside.size(), 2u);
  EXPECT_EQ(tab.outside[0].tag, "|120c");
  EXPECT_EQ(tab.outside[1].tag, "9|r");
}

}  // namespace
}  // namespace kestrava
