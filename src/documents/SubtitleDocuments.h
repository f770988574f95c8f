#pragma once

// The subtitle tabs as data: every tab's file, its rows and its style, and which tab is
// active. Nothing here needs a window: the main window's lists, labels and toolbars only show
// and edit this record, and `SubtitleRenderHost` answers from it.
//
// How to read it from outside the window (the DivX road, batch conversion, "/auto", the
// preview): take a copy, `const SubtitleDocuments tabs = Subtitles;`, and work from the copy,
// so nothing the user does meanwhile moves rows or styles under the job. A tab's rows are in
// file order; read a row's override tag with readLineTag (LineTag.h), never by hand;
// `TabsRenderHost` renders a copy's lines with its styles and no window.

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "common/ColorRoutines.h"
#include "common/RightToLeftFlags.h"
#include "platform/gdi/FontDescription.h"
#include "platform/gdi/GdiTypes.h"
#include "render/SubtitleRenderHost.h"

namespace kestrava {

inline constexpr int kMaxSubtitleTabs = 8;

// A tab's colours as entries of a bitmap's colour table: entry 1 is the fore, 2 the outline,
// 3 the shadow colour; entry 0 is not read (the background is the setting "BackColor"), and
// no entry's reserved byte is written.
using TabColors = std::array<gdi::RgbQuad, 4>;

gdi::RgbQuad paletteEntry(OleColor color);
OleColor entryColor(const gdi::RgbQuad& entry);

// One line of a subtitle file as the line lists show it.
struct SubtitleRow {
  // The running number, 1 for the first row read. In a tab's outside list it is the number
  // of the row of all lines that the outside row copies.
  std::int32_t number = 0;
  QString show;  // time text, "00:00:01,000"
  QString hide;
  QString text;  // the cue's lines joined by CR LF, tags left as typed
  // The line override tag; empty when read. Written through SubtitleTab::setTag, so that the
  // row's outside copy carries the same tag.
  QString tag;
  friend bool operator==(const SubtitleRow&, const SubtitleRow&) = default;
};

enum class SubtitleKind {
  None,    // an empty tab
  SubRip,  // rows read from the file
  Idx,     // handed to the muxer unchanged; one placeholder row
};

// A tab's style. A default-made style is what a new tab starts with before its settings are
// read.
struct TabStyle {
  FontDescription Font;  // the subtitle font (shown by lblFont)
  TabColors Colors{{{}, {255, 255, 255, 0}, {0, 0, 0, 0}, {70, 70, 70, 0}}};
  std::int32_t OutlineWidth = 1;  // 0 to 4
  std::int32_t ShadowBevel = 0;   // signed pixels
  std::int32_t InAlign = 1;       // 0 left, 1 centre, other right
  std::int32_t VertPos = 40;
  std::int32_t HorPos = 0;
  bool FitFont = true;
  QString Language = QStringLiteral("en ENGLISH");  // an item of the language list
  std::int32_t SubType = 2;                         // 1 to 17
  // The font of the tab's two line lists.
  FontDescription ListFont{QStringLiteral("MS Sans Serif"), 8};
  friend bool operator==(const TabStyle&, const TabStyle&) = default;
};

struct SubtitleTab {
  QString SrtFile;                   // "" = empty tab
  std::vector<SubtitleRow> rows;     // every line (ListView1)
  // The lines outside the safe viewing area (ListView2), copies of rows in their order.
  std::vector<SubtitleRow> outside;
  TabStyle style;

  // The one writer of override tags: row `row` of `rows` and its outside copy take `tag`, so a
  // line previews and renders the same from either list, whoever wrote the tag.
  void setTag(std::size_t row, const QString& tag);

  SubtitleKind kind() const;
  bool isIdx() const { return kind() == SubtitleKind::Idx; }
};

// All subtitle tabs, at least one, at most kMaxSubtitleTabs.
struct SubtitleDocuments {
  std::vector<SubtitleTab> tabs{1};
  std::int16_t CurIdx = 0;  // the active tab
  // Right-to-left text per tab index. Unlike the rest of a tab's style these flags outlive
  // their tabs: all eight are read at start-up and saved at the end, open or not.
  RightToLeftFlags UseRightToLeftLang{};

  int count() const { return static_cast<int>(tabs.size()); }
  SubtitleTab& tab(int i) { return tabs.at(i); }
  const SubtitleTab& tab(int i) const { return tabs.at(i); }
  SubtitleTab& active() { return tab(CurIdx); }
  const SubtitleTab& active() const { return tab(CurIdx); }

  // The per-tab values by tab index.
  QString& SrtFiles(int i) { return tab(i).SrtFile; }
  bool& FitFont(int i) { return tab(i).style.FitFont; }
  std::int32_t& OutlineWidth(int i) { return tab(i).style.OutlineWidth; }
  std::int32_t& ShadowBevel(int i) { return tab(i).style.ShadowBevel; }
  TabColors& Colors(int i) { return tab(i).style.Colors; }
  QString& Language(int i) { return tab(i).style.Language; }
  std::int32_t& SubType(int i) { return tab(i).style.SubType; }
  std::int32_t& VertPos(int i) { return tab(i).style.VertPos; }
  std::int32_t& HorPos(int i) { return tab(i).style.HorPos; }
  std::int32_t& InAlign(int i) { return tab(i).style.InAlign; }

  // Grows (or shrinks) to `count` tabs, keeping those there are; new tabs are empty, with the
  // default style.
  void resize(int count);
  // Closing all tabs: tab 0 is left, its style kept, its file and rows forgotten.
  void keepFirstTabOnly();
};

// The program's subtitle tabs. Tests reset them with `Subtitles = SubtitleDocuments{}`.
extern SubtitleDocuments Subtitles;

// Renders from a record without a window: the tabs' fonts and colours come from their
// styles; the render surface is placed nowhere.
class TabsRenderHost : public SubtitleRenderHost {
 public:
  explicit TabsRenderHost(const SubtitleDocuments& tabs) : tabs_(tabs) {}
  int activeTab() const override { return tabs_.CurIdx; }
  FontDescription tabFont(int tab) const override { return tabs_.tab(tab).style.Font; }
  OleColor tabForeColor(int tab) const override { return entryColor(tabs_.tab(tab).style.Colors[1]); }
  OleColor tabOutlineColor(int tab) const override { return entryColor(tabs_.tab(tab).style.Colors[2]); }
  OleColor tabShadowColor(int tab) const override { return entryColor(tabs_.tab(tab).style.Colors[3]); }
  void placeRenderSurface(std::int32_t) override {}
  void Form_Resize() override {}

 private:
  const SubtitleDocuments& tabs_;
};

}  // namespace kestrava
