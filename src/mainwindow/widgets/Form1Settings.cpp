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
#include "mainwindow/SubtitleTabs.h"
#include "mainwindow/widgets/ControlValues.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/RenderStrip.h"
#include "settings/Options.h"
#include "settings/SettingsFile.h"
#include "settings/TabStyleSettings.h"

namespace kestrava {
namespace {

// A font's character set has no place in a QFont; the control keeps it beside its font.
constexpr char kCharset[] = "charset";

void applyFont(QWidget* control, const FontSetting& setting) {
  QFont font = control->font();
  font.setFamily(setting.name);
  if (setting.size > 0) font.setPointSizeF(setting.size);
  font.setBold(setting.bold);
  font.setItalic(setting.italic);
  control->setFont(font);
  control->setProperty(kCharset, setting.charset);
}

FontSetting fontOf(const QWidget* control) {
  const QFont font = control->font();
  FontSetting setting;
  setting.name = font.family();
  setting.size = font.pointSizeF();
  setting.bold = font.bold();
  setting.italic = font.italic();
  const QVariant charset = control->property(kCharset);
  setting.charset = charset.isValid() ? static_cast<std::uint8_t>(charset.toUInt()) : 1;
  return setting;
}

}  // namespace

FontDescription Form1::tabFont(int tab) const {
  const FontSetting setting = fontOf(lblFont[tab]);
  FontDescription font;
  font.Name = setting.name;
  font.Size = setting.size;
  font.Bold = setting.bold;
  font.Italic = setting.italic;
  font.Underline = lblFont[tab]->font().underline();
  font.Strikethrough = lblFont[tab]->font().strikeOut();
  font.Charset = setting.charset;
  return font;
}

void Form1::LoadValues() {
  SettingsFile file;
  LangFile = langBaseName(file.readText(keys::Lang));
  // Every option into its global in one read: the creation method (and so BitmapWidth), the
  // tool paths, the right-to-left flags, the script to run, the clean-up and loading choices,
  // the console style ... Loading the language and the tab's style below reads none of them.
  loadOptions();
  Picture1->surface().setWidth(BitmapWidth);
  Picture1->showSurface();

  if (!LoadNewLang(LangFile)) LangFile = QLatin1String(kDefaultLangFile);
  const QString name = languageOfBaseName(LangFile);
  for (size_t i = 1; i < mnuLangDef.size(); ++i) {
    if (mnuLangDef[i]->property("language").toString() == name) {
      mnuLangDef[i]->setChecked(true);
      break;
    }
  }

  LoadValuesForIndex(CurIdx);
  Picture1->surface().setBackColor(file.readColor(keys::BackColor));
  if (file.readBool(keys::Preview)) {
    mnuPreview->setChecked(false);
    mnuPreview_Click();
  }
  setSplitterTop(file.readNumber(keys::MiddlePos));
  const FontSetting listFont = readListFont(file, kNoTab);
  applyFont(ListView1[0], listFont);
  applyFont(ListView2[0], listFont);
  LoadCorrectValues();
}

void Form1::LoadValuesForIndex(int Index) {
  SettingsFile file;
  const TabStyleSetting style = readTabStyle(file, Index);
  const int i = Index;
  FitFont[i] = style.fitFont;
  VertPos[i] = style.vertPos;
  if (VertPos[i] > Slider1->maximum()) Slider1->setMaximum(VertPos[i]);
  setValueRunningHandler(Slider1, VertPos[i], [this] { Slider1_Change(); });
  HorPos[i] = std::clamp(style.horPos, Slider2->minimum(), Slider2->maximum());
  setValueRunningHandler(Slider2, HorPos[i], [this] { Slider2_Change(); });
  InAlign[i] = style.inAlign;
  pressAlignment(InAlign[i]);
  Language[i] = style.language;
  SubType[i] = style.subType;
  Colors[i][1] = paletteEntry(style.fore);
  Colors[i][2] = paletteEntry(style.outline);
  Colors[i][3] = paletteEntry(style.shadow);
  setShownColor(lblColor1[i], QPalette::Window, style.fore);
  setShownColor(lblColorOutline[i], QPalette::Window, style.outline);
  setShownColor(lblShadowColor[i], QPalette::Window, style.shadow);
  OutlineWidth[i] = style.outlineWidth;
  ShadowBevel[i] = style.shadowBevel;
  setTextRunningHandler(txtShadowBevel, QString::number(ShadowBevel[i]), [this] { txtShadowBevel_Change(); });
  applyFont(lblFont[i], style.font);
  applyFont(ListView1[i], style.listFont);
  applyFont(ListView2[i], style.listFont);
}

void Form1::SaveValues() {
  SettingsFile file;
  file.writeText(keys::Lang, languageOfBaseName(LangFile));
  saveRightToLeftFlags();
  file.writeNumber(keys::MainX, x() * kTwipsPerPixel);
  file.writeNumber(keys::MainY, y() * kTwipsPerPixel);
  file.writeNumber(keys::MainWidth, width() * kTwipsPerPixel);
  file.writeNumber(keys::MainHeight, height() * kTwipsPerPixel);
  file.writeBool(keys::Preview, mnuPreview->isChecked());
  file.writeNumber(keys::MiddlePos, geom_.splitter.top);
  writeListFont(file, fontOf(ListView1[0]), kNoTab);
  for (int i = 0; i < tabCount(); ++i) {
    TabStyleSetting style;
    style.fitFont = FitFont[i];
    style.language = Language[i];
    style.subType = SubType[i];
    style.fore = entryColor(Colors[i][1]);
    style.outline = entryColor(Colors[i][2]);
    style.shadow = entryColor(Colors[i][3]);
    style.outlineWidth = OutlineWidth[i];
    style.shadowBevel = ShadowBevel[i];
    style.font = fontOf(lblFont[i]);
    style.vertPos = VertPos[i];
    style.horPos = HorPos[i];
    style.inAlign = InAlign[i];
    style.listFont = fontOf(ListView1[i]);
    writeTabStyle(file, i, style);
  }
}

}  // namespace kestrava
