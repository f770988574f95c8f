#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "lang/LangDoc.h"
#include "lang/widgets/ApplyLanguage.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/ModalDialogs.h"
#include "mainwindow/widgets/frmWelcome.h"
#include "platform/UiService.h"

namespace kestrava {
namespace {

// Texts the windows compose or take from files; a language file holds no keys for them.
bool isData(const QString& key) {
  static const QRegularExpression data(
      "^(Form1|TabStrip1_.*|mnuLangDef_[1-9].*|mnuBatch_[1-9].*|lblUpdate|lblStatus[0-9]?|Label5|Text1|Text3|"
      "lbl(Font|Color1|ColorOutline|ShadowColor)_.*|ListView[12]_.*|Toolbar1_[0-9]+|Toolbar2_[0-9]+|"
      "positionBar_.*|Toolbar1_[0-9]+_ToolTipText|mnuSep.*|mnuforSelectedSubsSep|"
      // The engraved labels' two inner captions follow the label's own caption.
      "Label[12](_ToolTipText)?)$");
  return data.match(key).hasMatch();
}

// The English file next to the program gives every text of the main window and the welcome
// dialog as the windows have it, so the program reads the same with and without it.
TEST(Form1Language, EnglishFileHoldsTheWindowTexts) {
  test::TempProgramFolder folder;
  ScriptedUi dialogs;
  const ModalRunner previous = setModalRunner([](QDialog&) { return 1; });
  Form1 form;
  form.Form_Load({}, folder.path());
  LanguageDocument english;
  ASSERT_TRUE(english.load(QStringLiteral(KESTRAVA_SOURCE_DIR "/lang/English.Kestrava.exe.xml")));
  frmWelcome welcome;
  QString listing;
  for (QWidget* window : {static_cast<QWidget*>(&form), static_cast<QWidget*>(&welcome)}) {
    const QString section = window->objectName() + "_Design";
    listing += "<" + section + "\n";
    for (const LanguageText& t : collectLanguageTexts(window)) {
      if (window == &form && isData(t.key)) continue;
      if (window == &welcome && t.key.startsWith("OKButton_ToolTip")) continue;
      listing += QString("\t\t%1=\"%2\"\n").arg(t.key, t.text.toHtmlEscaped());
      const auto text = english.text(section, t.key);
      if (text) {
        EXPECT_EQ(*text, t.text) << t.key.toStdString();
      } else {
        EXPECT_TRUE(t.text.isEmpty()) << section.toStdString() << " lacks " << t.key.toStdString();
      }
    }
  }
  QFile out(test::testOutputDir() + "/design-sections.txt");
  if (out.open(QIODevice::WriteOnly)) out.write(listing.toUtf8());
  form.close();
  setModalRunner(previous);
}

}  // namespace
}  // namespace kestrava
