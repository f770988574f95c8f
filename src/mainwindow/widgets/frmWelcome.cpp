/*
 * Shows a fixed page of help text with one OK button. The constructor does all the work: it adds
 * the paragraphs to a vertical layout from top to bottom, then the button, then applies the
 * language and fits the window to the result. Nothing is stored or returned beyond the usual
 * dialog result, so the opener has only to show it.
 */
#include "mainwindow/widgets/frmWelcome.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/widgets/WidgetLook.h"
#include "lang/widgets/ApplyLanguage.h"
#include "mainwindow/widgets/Icons.h"

namespace kestrava {

frmWelcome::frmWelcome(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmWelcome"));
  setWindowTitle("Welcome to the program");
  setWindowIcon(programIcon());
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // The design font of the program's windows, as the main window has it.
  setFont(designFont());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 14, 16, 12);
  layout->setSpacing(8);
  // Creates a paragraph and adds it to the layout at once, so the order of the calls is the order
  // on screen. The object name identifies the label, so keep it when moving a paragraph.
  auto label = [&](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QLatin1String(name));
    // Plain text is set explicitly because a paragraph such as the one with "<New>" holds angle
    // brackets, which Qt's automatic detection could take for markup.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    layout->addWidget(l);
    return l;
  };
  Label1 = label("Label1",
                 "Program needs 2 files. DivXMux.exe and bmpToxSub.exe. Where to find them? Program will ask "
                 "you for these files and give you links to download them.");
  Label2 = label("Label2", "What to do");
  // The heading starts from the label's own font, so it keeps the dialog's family and size and
  // adds only bold and underline.
  QFont heading = Label2->font();
  heading.setBold(true);
  heading.setUnderline(true);
  Label2->setFont(heading);
  Label3 = label("Label3",
                 "First open the avi file (menu File - Open avi). Program will show you a frame (picture) "
                 "from this file at main window. You can set what frame to show at dialog Options.");
  Label4 = label("Label4",
                 "After load your .srt or idx file (menu File - Open srt/idx). If you want to load an other "
                 "srt/idx file, first click at tab <New> to tell the program that you want to use one more "
                 "subtitle.");
  Label5 = label("Label5",
                 "For every subtitle file (srt) you load can set different settings. Font, color, outline "
                 "width and color, shadow color and bevel, the language and type that subtitle is.");
  // Label9 stands between Label5 and Label6 because it carries on the text about subtitle
  // settings; the numbers do not give the reading order.
  Label9 = label("Label9",
                 "Also, inside alignment for subtitles with 2 lines and vertical position. These last settings "
                 "can be set globally or only for some subtitles (lines). Just select the lines you want and "
                 "right click. A menu will pop up. Select there the \"Set pos and alignment...\"");
  Label6 = label("Label6", "If you click on a subtitle line you can see a preview of this line.");
  Label7 = label("Label7",
                 "You can check the dialog Options (menu File - Options). The settings there are easy to "
                 "understand. Also, most of the menu commands can be used with the toolbar buttons.");
  Label8 = label("Label8", "At the end go to menu Subtitles - \"Create DivX\" or use the button at toolbar.");
  Label10 = label("Label10", "You can reopen this window if you go to menu Help - \"Welcome dialog...\"");
  layout->addStretch(1);
  auto* buttons = new QHBoxLayout;
  OKButton = new QPushButton("OK", this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  // The default button: Enter closes the dialog as Esc does.
  OKButton->setDefault(true);
  OKButton->setMinimumWidth(90);
  buttons->addStretch(1);
  buttons->addWidget(OKButton);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  // Puts the focus on the button from the start, so the space bar closes the guide as well.
  OKButton->setFocus();
  // Has to follow the creation of all labels and the button, and come before the fit, since a
  // translation can change how much room the texts take. The design size in pixels is the twips
  // divided by 15: 7530 / 15 = 502 and 5115 / 15 = 341.
  kestrava::ApplyLanguage(this);
  // 7530 by 5115 twips, or more when the language's texts need it.
  fitToTexts(this, QSize(502, 341));
}

}  // namespace kestrava
