// Test stand-in for a program that is killed while it saves: saves one of two sets of values
// as the program saves them, once or over and over, so a test can kill it at any moment and
// look at what it left.
//
//   kestrava_saveloop settings <program folder> 0|1|loop
//     The main window's settings (Form1::SaveValues, the window made but never shown) and the
//     options (saveOptions), every value set A (0) or set B (1).
//   kestrava_saveloop language <program folder> <file> 0|1|loop
//     The language editor's save of <file>, a language file of the folder, its creator text A
//     or B.
//
// "loop" saves B, A, B ... for ever, printing "ready" before the first save and "saved" after
// each. Exits 2 on
// wrong arguments, 3 when the editor does not take the file.
#include <QApplication>
#include <QDialog>
#include <QTabBar>
#include <cstdio>

#include "lang/LangDoc.h"
#include "lang/LanguageEditor.h"
#include "lang/LanguageFiles.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/ModalDialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/UiService.h"
#include "settings/Options.h"

using namespace kestrava;

namespace {

// The tabs the window holds open while it saves.
constexpr int kTabs = 3;

void setWindowValues(Form1& form, int set) {
  const bool b = set == 1;
  LangFile = langBaseName(b ? QStringLiteral("Deutsch") : QStringLiteral("English"));
  for (bool& flag : Subtitles.UseRightToLeftLang) flag = b;
  form.move(b ? 120 : 10, b ? 140 : 20);
  form.resize(b ? 900 : 800, b ? 700 : 600);
  form.mnuPreview->setChecked(b);
  for (int i = 0; i < kTabs; ++i) {
    Subtitles.FitFont(i) = !b;
    Subtitles.Language(i) = b ? QStringLiteral("fr FRENCH") : QStringLiteral("en ENGLISH");
    Subtitles.SubType(i) = b ? 3 + i : 2;
    Subtitles.Colors(i)[1] = paletteEntry(b ? rgbColor(250, 240, 10 + i) : rgbColor(255, 255, 255));
    Subtitles.Colors(i)[2] = paletteEntry(b ? rgbColor(1, 2, 3 + i) : rgbColor(0, 0, 0));
    Subtitles.Colors(i)[3] = paletteEntry(b ? rgbColor(9, 8, 7 + i) : rgbColor(70, 70, 70));
    Subtitles.OutlineWidth(i) = b ? 3 : 1;
    Subtitles.ShadowBevel(i) = b ? -2 - i : 0;
    Subtitles.VertPos(i) = b ? 60 + i : 40;
    Subtitles.HorPos(i) = b ? 5 + i : 0;
    Subtitles.InAlign(i) = b ? 2 : 1;
    TabStyle& style = Subtitles.tab(i).style;
    style.Font = FontDescription{b ? QStringLiteral("Times New Roman") : QStringLiteral("Arial"), b ? 30.0 + i : 22.0};
    style.Font.Bold = b;
    style.ListFont = FontDescription{b ? QStringLiteral("Courier New") : QStringLiteral("MS Sans Serif"), b ? 11.0 : 8.0};
  }
}

Options options(int set) {
  const bool b = set == 1;
  Options o;
  o.setUseBmpToXSub(!b);
  o.BatchToRun = b ? QStringLiteral("after load.kvx") : QString();
  o.deleteTemp = !b;
  o.deleteBmp = b;
  o.deleteOther = b;
  o.ReplaceDivX = b;
  o.FrameForPreview = b ? 120 : 50;
  o.ForceVideoHeight = b ? 480 : 0;
  o.UsePalMode1 = b;
  o.LoadSubManyTimes = b ? 2 : 1;
  o.UnLoadSrt = !b;
  o.LoadSrtAuto = !b;
  o.LoadSrtAutoFolder = b;
  o.LoadSrtAutoFolderText = b ? QStringLiteral("/films/subtitles [de]") : QString();
  o.LoadAviAuto = !b;
  o.LoadAviAutoFolder = b;
  o.LoadAviAutoFolderText = b ? QStringLiteral("/films") : QString();
  o.ShowDos = !b;
  o.ShowDosPause = !b;
  o.WaitToEndDos = !b;
  o.ShowDosCombo = b ? 3 : 0;
  o.RunDivX = b;
  o.AutoShowAviInfo = b;
  return o;
}

void saveSettings(Form1& form, int set) {
  setWindowValues(form, set);
  form.SaveValues();
  saveOptions(options(set), set == 1 ? 0x123456 : 0x654321);
}

void saveLanguage(LanguageEditor& editor, int set) {
  // Long enough that a save takes a while to write.
  editor.txtCreator = QString(200000, set == 1 ? u'B' : u'A');
  editor.Command1_Click();
}

// Runs `save` once with the set named, or for ever with "loop".
template <typename Save>
int run(const QString& which, Save save) {
  if (which == u"0" || which == u"1") {
    save(which.toInt());
    return 0;
  }
  if (which != u"loop") return 2;
  std::puts("ready");
  std::fflush(stdout);
  for (int n = 1;; ++n) {
    save(n % 2);
    std::puts("saved");
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 4) return 2;
  setProgramFolder(args[2]);
  ScriptedUi ui;  // every question answered, every message kept
  setModalRunner([](QDialog&) { return static_cast<int>(QDialog::Accepted); });

  if (args[1] == u"settings") {
    Form1 form;
    form.Form_Load({}, args[2]);
    for (int i = 1; i < kTabs; ++i) {
      Subtitles.SrtFiles(Subtitles.CurIdx) = QStringLiteral("%1/film%2.srt").arg(args[2]).arg(i);
      form.selectStripTab(form.TabStrip1->count() - 1);
    }
    return run(args[3], [&form](int set) { saveSettings(form, set); });
  }
  if (args[1] == u"language" && args.size() == 5) {
    LanguageEditor editor(QStringLiteral("3.5.0"));
    editor.Form_Load();
    const int index = static_cast<int>(editor.Combo2.entries.indexOf(args[3]));
    if (index < 0) return 3;
    editor.Combo2_Click(index);
    if (editor.m_NewFile != args[3]) return 3;
    return run(args[4], [&editor](int set) { saveLanguage(editor, set); });
  }
  return 2;
}
