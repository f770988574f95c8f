/*
 * Builds the about box in code and handles its two kinds of action: opening a web page and
 * starting a system tool. The constructor makes the widgets first, lays them out, connects the
 * buttons, and only then fills in the texts and fits the window to them. A link is an ordinary
 * label whose tooltip holds its address; the dialog filters the label's events and reads the
 * address back from the tooltip on a click.
 */
#include "mainwindow/widgets/frmAbout.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include "common/widgets/WidgetLook.h"
#include "documents/SubtitleTabs.h"
#include "mainwindow/widgets/Icons.h"
#include "mainwindow/widgets/ProgramLinks.h"
#include "platform/ProgramFolder.h"
#include "platform/UiService.h"

namespace kestrava {

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAbout"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // The design font of the program's windows, as the main window has it.
  setFont(designFont());

  picIcon = new QLabel(this);
  picIcon->setObjectName(QStringLiteral("picIcon"));
  picIcon->setFixedSize(44, 44);
  lblTitle = plainLabel("lblTitle", QString(), this);
  QFont bold = lblTitle->font();
  bold.setBold(true);
  // The title is 1.3 times the inherited size: a 10 point font gives 13 points. The factor works
  // on a size in points, so the design font has to be set in points.
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  lblTitle->setFont(bold);
  lblVersion = plainLabel("lblVersion", QString(), this);
  // Makes a label that looks and acts like a link. The tooltip is more than a hint here:
  // eventFilter opens whatever address it holds, so changing the tooltip changes the target.
  auto link = [this](const char* name, const QString& caption, const char* url) {
    QLabel* label = plainLabel(name, caption, this);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(pal);
    QFont f = label->font();
    f.setUnderline(true);
    label->setFont(f);
    label->setToolTip(QLatin1String(url));
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    return label;
  };
  Label4 = link("Label4", "Homepage", kHomePageUrl);
  lblDescription = plainLabel("lblDescription", QString(), this);
  Label1 = plainLabel("Label1", QString(), this);
  Info2 = link("Info2", "DivXMux", kDivXMuxUrl);
  Label3 = plainLabel("Label3", "and", this);
  Info1 = link("Info1", "BmpToxSub", kBmpToXSubUrl);
  lblDisclaimer = plainLabel("lblDisclaimer", "Warning:", this);
  QFont warn = lblDisclaimer->font();
  warn.setBold(true);
  lblDisclaimer->setFont(warn);
  Label2 = plainLabel("Label2",
                      "This program is given as it is, without any warranty. Keep a copy of your videos "
                      "and subtitles; use the files it makes at your own risk.",
                      this);
  Label2->setWordWrap(true);
  cmdOK = new QPushButton("OK", this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdSysInfo = new QPushButton("&System  Info ", this);
  cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));

  auto* top = new QHBoxLayout;
  top->addWidget(picIcon, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->addWidget(lblTitle);
  texts->addWidget(lblVersion);
  texts->addWidget(Label4);
  texts->addWidget(lblDescription);
  auto* needs = new QHBoxLayout;
  for (QLabel* l : {Label1, Info2, Label3, Info1}) needs->addWidget(l);
  needs->addStretch(1);
  texts->addLayout(needs);
  top->addLayout(texts, 1);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  auto* bottom = new QGridLayout;
  bottom->addWidget(lblDisclaimer, 0, 0, Qt::AlignTop);
  // The warning spans both rows, so OK and the system button stack beside it.
  bottom->addWidget(Label2, 0, 1, 2, 1);
  bottom->addWidget(cmdOK, 0, 2);
  bottom->addWidget(cmdSysInfo, 1, 2);
  bottom->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(line);
  layout->addLayout(bottom);

  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
  // The title, version and description labels were created empty. They need their texts before the
  // window is fitted, or the fit would measure blank labels.
  ApplyCaptions();
  // This label is filled here and not in ApplyCaptions, so a later call of that method leaves it
  // alone. The size below is the twips divided by 15: 5610 / 15 = 374 and 3195 / 15 = 213.
  Label1->setText(QLatin1String(kAppTitle) + QStringLiteral(" needs"));
  // 5610 by 3195 twips, or more when the texts need it.
  fitToTexts(this, QSize(374, 213));
}

void frmAbout::ApplyCaptions() {
  setWindowTitle(QStringLiteral("About ") + QLatin1String(kAppTitle));
  lblVersion->setText(QStringLiteral("Version ") + programVersion());
  lblTitle->setText(QLatin1String(kAppTitle));
  lblDescription->setText(QStringLiteral("Add subtitles to avi files\nby Fenwold"));
  // The pixmap size matches the fixed 44 by 44 of the label; change both together.
  picIcon->setPixmap(programIcon().pixmap(44, 44));
}

QStringList frmAbout::systemInformationTools() {
  return {"hardinfo2", "hardinfo", "kinfocenter", "gnome-system-monitor", "xfce4-taskmanager"};
}

// Tries the tools in list order and stops at the first that starts. A tool that is not on the
// path, or is found but fails to start, passes the turn to the next; the message appears only when
// the whole list is used up.
void frmAbout::StartSysInfo() {
  for (const QString& tool : systemInformationTools()) {
    const QString path = QStandardPaths::findExecutable(tool);
    if (!path.isEmpty() && QProcess::startDetached(path, {})) return;
  }
  msgBox("System Information Is Unavailable At This Time", QLatin1String(kAppTitle));
}

// The filter is installed only on the link labels, so a QLabel arriving here is a link. Its mouse
// release is consumed even when the tooltip holds no web address; other events take the normal
// route.
bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (auto* label = qobject_cast<QLabel*>(watched)) {
      // Only the addresses the program holds are opened.
      const QUrl url(label->toolTip());
      if (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")) {
        QDesktopServices::openUrl(url);
      }
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace kestrava
