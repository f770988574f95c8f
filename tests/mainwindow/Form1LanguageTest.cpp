#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "common/widgets/Info.h"
#include "common/widgets/LabelEx.h"
#include "lang/LangDoc.h"
#include "lang/widgets/ApplyLanguage.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/ModalDialogs.h"
#include "mainwindow/widgets/Form3.h"
#include "mainwindow/widgets/frmSelectSubs.h"
#include "mainwindow/widgets/frmWelcome.h"
#include "platform/UiService.h"

namespace kestrava {
namespace {

// Texts the windows compose or take from files; a language file holds no keys for them.
bool isData(const QString& key) {
  static const QRegularExpression data(
      "^(Form1|TabStrip1_.*|mnuLangDef_[1-9].*|mnuBatch_[1-9].*|lblUpdate|lblStatus[0-9]?|Label[56]|Slider[12]_ToolTipText|Text1|Text3|"
      "lbl(Font|Color1|ColorOutline|ShadowColor)_.*|ListView[12]_.*|Toolbar1_[0-9]+|Toolbar2_[0-9]+|"
      "positionBar_.*|Toolbar1_[0-9]+_ToolTipText|mnuSep.*|mnuforSelectedSubsSep)$");
  return data.match(key).hasMatch();
}

// The English file next to the program gives every text of the main window, the welcome
// dialog and the selection and position dialogs as the windows have it, so the program reads the same with and without it.
TEST(Form1Language, EnglishFileHoldsTheWindowTexts) {
  test::TempProgramFolder folder;
  ScriptedUi dialogs;
  const ModalRunner previous = setModalRunner([](QDialog&) { return 1; });
  Form1 form;
  form.Form_Load({}, folder.path());
  LanguageDocument english;
  ASSERT_TRUE(english.load(QStringLiteral(KESTRAVA_SOURCE_DIR "/lang/English.Kestrava.exe.xml")));
  frmWelcome welcome;
  frmSelectSubs select(&form, false);
  Form3 place(&form, false);
  QString listing;
  for (QWidget* window : {static_cast<QWidget*>(&form), static_cast<QWidget*>(&welcome),
                          static_cast<QWidget*>(&select), static_cast<QWidget*>(&place)}) {
    const QString section = window->objectName() + "_Design";
    listing += "<" + section + "\n";
    for (const LanguageText& t : collectLanguageTexts(window)) {
      if (window == &form && isData(t.key)) continue;
      if (window == &welcome && t.key.startsWith("OKButton_ToolTip")) continue;
      // The position's value, which the dialog shows before its texts are applied.
      if (window == &place && t.key == "lblPos") continue;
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

// The engraved labels and the stream panel are controls made of parts. A language reaches
// each by its own name; the names of their parts ("Label1" and "Label2" inside every engraved
// label, the grid's titles and editor) reach nothing, and the window's own "Combo1" is not the
// grid's editor.
TEST(Form1Language, ControlsMadeOfPartsAreTranslatedByTheirOwnNamesOnly) {
  test::TempProgramFolder folder;
  ScriptedUi dialogs;
  folder.write("Kestrava.ini", "[General]\r\nShowWelcome=0\r\n");
  folder.write("English.Kestrava.exe.xml",
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Kestrava>\n"
               "  <Form1_Design LabelEx1=\"Sprache:\" Label1=\"part\" Label2=\"part\" lblInfoTop1=\"part\" "
               "lblInfo1=\"part\" Combo1_ToolTipText=\"Breite\" Picture2=\"part\"/>\n</Kestrava>\n");
  Form1 form;
  form.Form_Load({}, folder.path());

  EXPECT_EQ(form.LabelEx1->Caption(), "Sprache:");
  EXPECT_EQ(form.LabelEx1->Label2()->text(), "Sprache:");
  EXPECT_EQ(form.LabelEx6->Caption(), "Type:");
  EXPECT_EQ(form.Text2->Caption(), "Fore color:");
  const QList<LabelEx*> labels = form.findChildren<LabelEx*>();
  EXPECT_GE(labels.size(), 12);
  for (const LabelEx* label : labels) {
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_NE(label->Label1()->text(), "part");
    EXPECT_EQ(label->Label2()->text(), label->Label1()->text());
  }
  EXPECT_EQ(form.Info1->lblInfoTop1()->text(), "Type");
  for (const QLabel* label : form.Info1->findChildren<QLabel*>()) EXPECT_NE(label->text(), "part");
  EXPECT_EQ(form.Combo1->toolTip(), "Breite");
  EXPECT_TRUE(form.Info1->Combo1()->toolTip().isEmpty());
  form.close();
}

}  // namespace
}  // namespace kestrava
