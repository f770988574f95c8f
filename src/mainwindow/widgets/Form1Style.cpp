/*
 * Lets the user change the colours and the font of the active tab. Each command opens a dialog on
 * the stored value, writes an accepted choice to the tab's style and then refreshes the controls
 * and the selected line; a cancelled dialog changes nothing. The menu commands run the label
 * handlers, so both take the same path.
 */
#include <QAction>
#include <QLabel>
#include <QToolBar>

#include "common/NumberText.h"
#include "common/widgets/CdlgEx.h"
#include "common/widgets/LabelEx.h"
#include "documents/SubtitleTabs.h"
#include "mainwindow/widgets/Form1.h"

namespace kestrava {

// The three colour labels' clicks differ only in the entry of `Colors` and the button.
void Form1::chooseTabColor(int entry, const char* buttonKey) {
  const int t = Subtitles.CurIdx;
  const std::optional<std::uint32_t> chosen = showColorFrom(this, entryColor(Subtitles.Colors(t)[entry]));
  if (!chosen) return;
  Subtitles.Colors(t)[entry] = paletteEntry(*chosen);
  showTabColors(t);
  // The button pictures are made from all three colours together, but only the changed entry's
  // tooltip needs new text.
  const TabColors& colors = Subtitles.Colors(t);
  CreateColorButtons(entryColor(colors[1]), entryColor(colors[2]), entryColor(colors[3]));
  toolbarButton(Toolbar1, QLatin1String(buttonKey))->setToolTip(rgbTooltip(colors[entry]));
  RefreshSelectedLine();
}

void Form1::lblColor1_Click() { chooseTabColor(1, "color"); }
void Form1::lblColorOutline_Click() { chooseTabColor(2, "outcolor"); }
void Form1::lblShadowColor_Click() { chooseTabColor(3, "shadowcolor"); }

void Form1::lblFont_Click() {
  const int t = Subtitles.CurIdx;
  // A reference into the tab's style: the assignments after the dialog change the stored font at
  // once, so the cancel must return before the first of them.
  FontDescription& font = Subtitles.tab(t).style.Font;
  CdlgEx dialog;
  dialog.setFontName(font.Name);
  dialog.setFontBold(font.Bold);
  dialog.setFontItalic(font.Italic);
  dialog.setFontSize(clampToInt32(roundHalfEven(font.Size)));
  dialog.setFontCharset(static_cast<std::uint8_t>(font.Charset));
  dialog.setCancelError(true);
  dialog.sethOwner(this);
  try {
    dialog.ShowFont();
  } catch (const DialogCancelled&) {
    return;
  }
  font.Name = dialog.FontName();
  font.Bold = dialog.FontBold();
  font.Italic = dialog.FontItalic();
  // A size of zero or less from the dialog leaves the stored size as it was.
  if (dialog.FontSize() > 0) font.Size = dialog.FontSize();
  font.Charset = dialog.FontCharset();
  showTabFont(t);
  lblFont[t]->setText(font.Name);
  showFontDescription(font);

  // The bitmap takes the new font before the lines are checked again, and the count text is built
  // last, after that check.
  SetDibProp(true, t, 2);
  ReCheckSrt();
  RefreshSelectedLine();
  lblStatus2->setText(outsideCountText());
  lblStatus2_Change();
}

void Form1::mnuFont_Click() { lblFont_Click(); }
void Form1::mnuForeColor_Click() { lblColor1_Click(); }
void Form1::mnuOutlineColor_Click() { lblColorOutline_Click(); }
void Form1::mnuShadowColor_Click() { lblShadowColor_Click(); }

}  // namespace kestrava
