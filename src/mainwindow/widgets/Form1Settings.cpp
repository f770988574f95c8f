/*
 * Moves the window's settings between the settings file and the live state: LoadValues at
 * start-up, SaveValues when the window unloads, LoadValuesForIndex for the style of one tab. Style
 * values go into Subtitles first and from there to the controls, and saving reads them back from
 * Subtitles, not from the controls. The language menu must be built before LoadValues runs,
 * because one of its entries is ticked there.
 */
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>

#include "common/widgets/WidgetLook.h"
#include "lang/LangDoc.h"
#include "lang/LanguageFiles.h"
#include "documents/SubtitleTabs.h"
#include "mainwindow/widgets/ControlValues.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/RenderStrip.h"
#include "settings/Options.h"
#include "settings/SettingsFile.h"
#include "settings/TabStyleSettings.h"

namespace kestrava {

void Form1::LoadValues() {
  SettingsFile file;
  LangFile = langBaseName(file.readText(keys::Lang));
  // Every option in one read: the creation method (and so BitmapWidth), the tool paths, the
  // script to run, the clean-up and loading choices, the console style ... Loading the
  // language and the tab's style below reads none of them.
  ProgramOptions = readOptions();
  Subtitles.UseRightToLeftLang = readRightToLeftFlags();
  Picture1->surface().setWidth(ProgramOptions.BitmapWidth);
  Picture1->showSurface();

  // A failed load returns before any caption changes; only the name falls back, so that the tick
  // below and the next SaveValues use the default language.
  if (!LoadNewLang(LangFile)) LangFile = QLatin1String(kDefaultLangFile);
  const QString name = languageOfBaseName(LangFile);
  // Entry 0 is the hidden one that buildLanguageMenu keeps, so the search starts at 1; without a
  // match nothing is ticked.
  for (size_t i = 1; i < mnuLangDef.size(); ++i) {
    if (mnuLangDef[i]->property("language").toString() == name) {
      mnuLangDef[i]->setChecked(true);
      break;
    }
  }

  LoadValuesForIndex(Subtitles.CurIdx);
  Picture1->surface().setBackColor(file.readColor(keys::BackColor));
  if (file.readBool(keys::Preview)) {
    mnuPreview->setChecked(false);
    mnuPreview_Click();
  }
  setSplitterTop(file.readNumber(keys::MiddlePos));
  // SaveValues stores the first tab's list font a second time under kNoTab. Read after
  // LoadValuesForIndex, that copy decides for tab 0, with the font already there as the fallback.
  TabStyle& first = Subtitles.tab(0).style;
  first.ListFont = fontFromSetting(readListFont(file, kNoTab), first.ListFont);
  showListFont(0);
  LoadCorrectValues();
}

void Form1::LoadValuesForIndex(int Index) {
  SettingsFile file;
  const TabStyleSetting style = readTabStyle(file, Index);
  const int i = Index;
  Subtitles.FitFont(i) = style.fitFont;
  Subtitles.VertPos(i) = style.vertPos;
  // The slider's range grows to hold the saved position, as setValue would cut it: with a maximum
  // of 100, a saved 130 raises the maximum to 130.
  if (Subtitles.VertPos(i) > Slider1->maximum()) Slider1->setMaximum(Subtitles.VertPos(i));
  setValueRunningHandler(Slider1, Subtitles.VertPos(i), [this] { Slider1_Change(); });
  // Here the range stays and the value gives way: in a range of 0 to 100, a saved 130 becomes 100.
  Subtitles.HorPos(i) = std::clamp(style.horPos, Slider2->minimum(), Slider2->maximum());
  setValueRunningHandler(Slider2, Subtitles.HorPos(i), [this] { Slider2_Change(); });
  Subtitles.InAlign(i) = style.inAlign;
  pressAlignment(Subtitles.InAlign(i));
  Subtitles.Language(i) = style.language;
  Subtitles.SubType(i) = style.subType;
  Subtitles.Colors(i)[1] = paletteEntry(style.fore);
  Subtitles.Colors(i)[2] = paletteEntry(style.outline);
  Subtitles.Colors(i)[3] = paletteEntry(style.shadow);
  showTabColors(i);
  Subtitles.OutlineWidth(i) = style.outlineWidth;
  Subtitles.ShadowBevel(i) = style.shadowBevel;
  setTextRunningHandler(txtShadowBevel, QString::number(Subtitles.ShadowBevel(i)), [this] { txtShadowBevel_Change(); });
  TabStyle& stored = Subtitles.tab(i).style;
  stored.Font = fontFromSetting(style.font, stored.Font);
  showTabFont(i);
  stored.ListFont = fontFromSetting(style.listFont, stored.ListFont);
  showListFont(i);
}

void Form1::SaveValues() {
  SettingsFile file;
  file.writeText(keys::Lang, languageOfBaseName(LangFile));
  saveRightToLeftFlags(Subtitles.UseRightToLeftLang);
  // x() and y() include the window frame while width() and height() leave it out, which matches
  // the move() and resize() that restore them in applyGeometryAtLoad.
  file.writeNumber(keys::MainX, x() * kTwipsPerPixel);
  file.writeNumber(keys::MainY, y() * kTwipsPerPixel);
  file.writeNumber(keys::MainWidth, width() * kTwipsPerPixel);
  file.writeNumber(keys::MainHeight, height() * kTwipsPerPixel);
  file.writeBool(keys::Preview, mnuPreview->isChecked());
  // The geometry is already kept in twips, so this value takes no factor.
  file.writeNumber(keys::MiddlePos, geom_.splitter.top);
  writeListFont(file, settingFromFont(Subtitles.tab(0).style.ListFont), kNoTab);
  for (int i = 0; i < tabCount(); ++i) {
    TabStyleSetting style;
    style.fitFont = Subtitles.FitFont(i);
    style.language = Subtitles.Language(i);
    style.subType = Subtitles.SubType(i);
    style.fore = entryColor(Subtitles.Colors(i)[1]);
    style.outline = entryColor(Subtitles.Colors(i)[2]);
    style.shadow = entryColor(Subtitles.Colors(i)[3]);
    style.outlineWidth = Subtitles.OutlineWidth(i);
    style.shadowBevel = Subtitles.ShadowBevel(i);
    style.font = settingFromFont(Subtitles.tab(i).style.Font);
    style.vertPos = Subtitles.VertPos(i);
    style.horPos = Subtitles.HorPos(i);
    style.inAlign = Subtitles.InAlign(i);
    style.listFont = settingFromFont(Subtitles.tab(i).style.ListFont);
    writeTabStyle(file, i, style);
  }
}

}  // namespace kestrava
