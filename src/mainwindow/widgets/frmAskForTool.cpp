/*
 * Asks the user for the path of a missing tool, with one dialog class that is driven by a Design
 * record for each tool. The constructor builds the labels, links and buttons from the record, and
 * the two small subclasses at the end only choose which record to pass. Browsing fills the text
 * box, and OK checks the path before storing it in the dialog, in the running options and in the
 * settings file. Clicks on links arrive through eventFilter, which passes them to Label_Click.
 */
#include "mainwindow/widgets/frmAskForTool.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "common/DialogConvention.h"
#include "common/widgets/CdlgEx.h"
#include "common/widgets/WidgetLook.h"
#include "lang/Messages.h"
#include "lang/widgets/ApplyLanguage.h"
#include "mainwindow/widgets/Icons.h"
#include "mainwindow/widgets/ProgramLinks.h"
#include "platform/ProgramFolder.h"
#include "platform/UiService.h"
#include "settings/Options.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"

namespace kestrava {

// One record for each tool. The dialog keeps a reference to it, so a record must outlive the
// dialogs made from it; the static locals below do.
struct frmAskForTool::Design {
  const char* objectName;
  MessageOwner owner;
  const char* tool;
  const char* headline;
  const char* label4;
  // The links in their order: Label3, Label5 and, for DivXMux.exe, Label7.
  std::vector<const char*> links;
  // A pointer to the member of Options that holds this tool's path, so OKButton_Click can store it
  // without knowing which tool it serves.
  QString Options::*variable;
  const SettingKey* key;
  // Size in twips, which the constructor divides by 15 to get pixels.
  QSize clientTwips;
};

namespace {

const frmAskForTool::Design& divxMuxDesign();
const frmAskForTool::Design& bmpToXSubDesign();

}  // namespace

frmAskForTool::frmAskForTool(const Design& design, QWidget* parent) : QDialog(parent), design_(design) {
  setObjectName(QLatin1String(design.objectName));
  setWindowTitle("File not found");
  setWindowIcon(programIcon());
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // Cleared at the start, so every way of closing other than a completed OK leaves it false.
  DialogOK = false;

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(4);
  Label1 = plainLabel("Label1", QLatin1String(design.headline), this);
  Label1->setWordWrap(true);
  Text1 = new QLineEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Command1 = new QPushButton("...", this);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setFixedWidth(28);
  Command1->setAutoDefault(false);
  OKButton = new QPushButton("OK", this);
  OKButton->setObjectName(QStringLiteral("OKButton"));
  CancelButton = new QPushButton("Cancel", this);
  CancelButton->setObjectName(QStringLiteral("CancelButton"));
  // Enter presses OK, wherever the focus is; Esc closes the dialog as Cancel does.
  for (QPushButton* b : {OKButton, CancelButton}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(80);
  }
  OKButton->setDefault(true);
  // Makes a plain label act as a link: blue text, a hand cursor and this dialog as its event
  // filter. It must also be added to links_, because eventFilter reacts only to labels found
  // there.
  auto link = [this](const char* name, const char* url) {
    QLabel* label = plainLabel(name, QLatin1String(url), this);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(pal);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    links_.push_back(label);
    return label;
  };
  Label2 = plainLabel("Label2", "You can found this file at this link", this);
  // The first two links are required, as at() throws when the list is shorter.
  Label3 = link("Label3", design.links.at(0));
  Label4 = plainLabel("Label4", QLatin1String(design.label4), this);
  Label4->setWordWrap(true);
  Label5 = link("Label5", design.links.at(1));

  auto* path = new QHBoxLayout;
  path->setSpacing(4);
  path->addWidget(Text1, 1);
  path->addWidget(Command1);
  auto* left = new QVBoxLayout;
  left->setSpacing(4);
  left->addWidget(Label1);
  left->addLayout(path);
  left->addSpacing(6);
  for (QLabel* l : {Label2, Label3, Label4, Label5}) left->addWidget(l);
  // Label6 and Label7 exist only for a design with a third link and stay null otherwise, so check
  // them before use.
  if (design.links.size() > 2) {
    Label6 = plainLabel("Label6", "or just download the required DivXMux.exe file from my page", this);
    Label6->setWordWrap(true);
    Label7 = link("Label7", design.links.at(2));
    left->addWidget(Label6);
    left->addWidget(Label7);
  }
  left->addStretch(1);
  auto* right = new QVBoxLayout;
  right->setSpacing(6);
  right->addWidget(OKButton);
  right->addWidget(CancelButton);
  right->addStretch(1);
  grid->addLayout(left, 0, 0);
  grid->addLayout(right, 0, 1);
  grid->setColumnStretch(0, 1);

  connect(Command1, &QPushButton::clicked, this, &frmAskForTool::Command1_Click);
  connect(OKButton, &QPushButton::clicked, this, &frmAskForTool::OKButton_Click);
  connect(CancelButton, &QPushButton::clicked, this, &frmAskForTool::CancelButton_Click);
  // Applied once all the labels exist and before sizeHint is read, so the fixed size counts the
  // translated texts.
  kestrava::ApplyLanguage(this);
  // For DivXMux.exe, 6540 by 2775 twips become 436 by 185 pixels; for bmptoxsub.exe, 6525 by 2250
  // become 435 by 150.
  const QSize client(design.clientTwips.width() / 15, design.clientTwips.height() / 15);
  // The design size, grown where a font or a translation needs more room.
  setFixedSize(client.expandedTo(sizeHint()));
}

void frmAskForTool::Command1_Click() {
  // The tool's name fills both halves of the filter, for example "DivXMux.exe|DivXMux.exe".
  const QString tool = QLatin1String(design_.tool);
  // A cancelled browse leaves a typed path as it was.
  if (const auto chosen = showOpenExisting(this, QString(), tool + QLatin1Char('|') + tool, Text1->text())) {
    Text1->setText(*chosen);
  }
}

void frmAskForTool::OKButton_Click() {
  // Spaces around the path are dropped first, so a box holding only spaces counts as empty and
  // gets message 1.
  const QString p = Text1->text().trimmed();
  if (p.isEmpty()) {
    msgBox(GetModuleString(design_.owner, 1), QLatin1String(kAppTitle));
    return;
  }
  // A folder fails this test just as a missing file does. Both get message 2, and the dialog stays
  // open with the text kept.
  if (!QFileInfo(p).isFile()) {
    msgBox(GetModuleString(design_.owner, 2), QLatin1String(kAppTitle));
    return;
  }
  path_ = p;
  // Nothing is stored until both checks have passed. The option serves the current run, and the
  // settings file keeps the path for later ones.
  ProgramOptions.*design_.variable = p;
  SettingsFile().writeText(*design_.key, p);
  DialogOK = true;
  accept();
}

void frmAskForTool::CancelButton_Click() { reject(); }

void frmAskForTool::Label_Click(QLabel* label) {
  const QString caption = label->text().trimmed();
  // The trimmed caption must equal one of these constants exactly, including case; with any other
  // caption the click does nothing.
  for (const char* url : {kHomePageUrl, kDivXMuxUrl, kBmpToXSubUrl, kDivXMuxKitUrl, kBmpToXSubForumUrl}) {
    if (caption == QLatin1String(url)) {
      QDesktopServices::openUrl(QUrl(caption));
      return;
    }
  }
}

bool frmAskForTool::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    for (QLabel* l : links_) {
      // The cast is valid because the event type was checked above. A left-button release on a
      // link is consumed here, and everything else goes on to QDialog.
      if (watched == l && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label_Click(l);
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

namespace {

// Built on the first call and kept until the program ends, which keeps the dialog's reference
// valid. The values follow the order of the fields in Design.
const frmAskForTool::Design& divxMuxDesign() {
  static const frmAskForTool::Design d{"frmAskForDivXMux",
                                       MessageOwner::frmAskForDivXMux,
                                       "DivXMux.exe",
                                       "File DivXMux.exe not found. Please, set the path for this file",
                                       "Direct link",
                                       {kDivXMuxUrl, kDivXMuxKitUrl, kHomePageUrl},
                                       &Options::DivXMuxPath,
                                       &keys::DivXMuxPath,
                                       QSize(6540, 2775)};
  return d;
}

// Only two links are given, so this dialog has no Label6 or Label7.
const frmAskForTool::Design& bmpToXSubDesign() {
  static const frmAskForTool::Design d{"frmAskForbmptoxsub",
                                       MessageOwner::frmAskForbmptoxsub,
                                       "bmptoxsub.exe",
                                       "File bmptoxsub.exe not found. Please, set the path for this file",
                                       "A working copy for this file can be download from my site",
                                       {kBmpToXSubForumUrl, kHomePageUrl},
                                       &Options::bmpToxSubPath,
                                       &keys::bmpToxSubPath,
                                       QSize(6525, 2250)};
  return d;
}

}  // namespace

frmAskForDivXMux::frmAskForDivXMux(QWidget* parent) : frmAskForTool(divxMuxDesign(), parent) {}
frmAskForbmptoxsub::frmAskForbmptoxsub(QWidget* parent) : frmAskForTool(bmpToXSubDesign(), parent) {}

}  // namespace kestrava
