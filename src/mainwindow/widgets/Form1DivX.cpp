/*
 * Runs the making of the final film from the main window, once from the menu and once per film for
 * batch conversion. Each run gathers the window's state into a snapshot, wraps the window in an
 * adapter for questions, status and waits, and hands both to a DivXRoad that does the work. The
 * road calls back through the adapter while it runs, so the window must outlive the run. The batch
 * form also collects the road's outcome for its caller.
 */
#include <QDesktopServices>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QUrl>

#include "authoring/AuthoringState.h"
#include "authoring/BatchConversion.h"
#include "authoring/DivXRoad.h"
#include "common/DialogConvention.h"
#include "common/widgets/Info.h"
#include "lang/Messages.h"
#include "documents/SubtitleDocuments.h"
#include "mainwindow/widgets/BatchWaitDialog.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/ModalDialogs.h"
#include "mainwindow/widgets/RenderStrip.h"
#include "mainwindow/widgets/frmAskForTool.h"
#include "platform/ProgramFolder.h"
#include "platform/UiService.h"
#include "settings/Options.h"

namespace kestrava {

namespace {

// The road's questions, messages, dialogs and status as the main window shows them.
class Form1RoadUi : public RoadUi {
 public:
  explicit Form1RoadUi(Form1& window) : w_(window) {}

  // Details, when there are any, follow the looked-up text after a blank line; the return value is
  // the button the user chose.
  MsgResult message(int number, const QString& english, MsgButtons buttons, const QString& details) override {
    QString text = GetModuleString(MessageOwner::Form1, number, english);
    if (!details.isEmpty()) text += QStringLiteral("\n\n") + details;
    return msgBox(text, QLatin1String(kAppTitle), buttons);
  }
  void problem(const QString& text) override { msgBox(text, QLatin1String(kAppTitle)); }
  bool askToolPath(ToolKind tool, QString& path) override {
    // The flag is shared with other dialogs, so it is cleared first: a true left by an earlier one
    // would make a dismissed dialog count as accepted. On refusal the caller's path stays as it
    // was.
    DialogOK = false;
    std::unique_ptr<frmAskForTool> dialog;
    if (tool == ToolKind::DivXMux) {
      dialog = std::make_unique<frmAskForDivXMux>(&w_);
    } else {
      dialog = std::make_unique<frmAskForbmptoxsub>(&w_);
    }
    runModal(*dialog);
    if (!DialogOK) return false;
    path = dialog->path();
    return true;
  }
  void status(const QString& text) override {
    // The window handles no events during the pass; the label is redrawn at once.
    w_.lblStatus->setText(text);
    w_.lblStatus->repaint();
  }
  QString creatingBitmapsText() override { return w_.lblCreateBitmaps->text(); }
  WaitOutcome runAndWait(const BatchLaunch& launch) override {
    BatchWaitDialog wait(launch, &w_);
    // A batch that never started is told apart from one the user cancelled, so the cancel state is
    // asked only after a start.
    if (!wait.runBatch()) return WaitOutcome::NotStarted;
    return wait.cancelled() ? WaitOutcome::Cancelled : WaitOutcome::Finished;
  }
  void openOutput(const QString& path) override { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }
  bool waitForTempFolder(const QString& text, const std::function<bool()>& tryLock) override {
    // A modal wait: the window keeps repainting and takes no other command meanwhile, and
    // Cancel (or Escape) gives this run up.
    QProgressDialog wait(&w_);
    wait.setObjectName(QStringLiteral("TempFolderWait"));
    auto* label = new QLabel(&wait);
    label->setTextFormat(Qt::PlainText);  // a folder's name is shown as it is
    label->setText(text);
    wait.setLabel(label);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &wait);
    cancel->setAutoDefault(false);  // Enter must not give up a run by accident
    wait.setCancelButton(cancel);
    // An empty range gives a busy bar, as the length of the wait is unknown.
    wait.setRange(0, 0);
    wait.setWindowTitle(QLatin1String(kAppTitle));
    wait.setAutoClose(false);
    wait.setAutoReset(false);
    bool taken = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
      if (tryLock()) {
        taken = true;
        wait.accept();
      }
    });
    // The first try comes 200 ms after the start, then about five a second, run by the dialog's
    // own event loop. Only a successful try sets the result; Cancel leaves it false.
    poll.start(200);
    runModal(wait);
    return taken;
  }

 private:
  Form1& w_;
};

}  // namespace

RoadSnapshot Form1::roadSnapshot() {
  RoadSnapshot s;
  s.programFolder = programFolder();
  s.aviFile = AviFile;
  s.videoLines = VideoLines;
  s.videoSystem = VideoSystem;
  s.background = Picture1->surface().BackColor();
  s.tabs = passTabsFrom(Subtitles, Slider2->minimum(), Slider2->maximum());
  // Lines and columns count from 1, so the last line is LineCount() itself; column 1 holds the
  // stream's kind.
  for (std::int32_t r = 1; r <= Info1->LineCount(); ++r) s.rows.push_back({Info1->Caption(r, 1), Info1->Caption(r, 2)});
  s.options = ProgramOptions;
  return s;
}

bool Form1::MakeFinalDivX(bool& Quiet) {
  Form1RoadUi ui(*this);
  DivXRoad road(roadSnapshot(), ui);
  return road.MakeFinalDivX(Quiet);
}

QuietRoadRun Form1::MakeQuietDivX() {
  Form1RoadUi ui(*this);
  DivXRoad road(roadSnapshot(), ui);
  QuietRoadRun run;
  run.made = road.MakeFinalDivX(true);
  // These are read after the run, since they describe how it ended.
  run.cancelled = road.waitCancelled();
  run.output = road.outputPath();
  run.refusal = road.refusal();
  return run;
}

void Form1::mnuMakeDivX_Click() {
  // A named variable is needed because the parameter is a non-const reference.
  bool quiet = false;
  MakeFinalDivX(quiet);
}

}  // namespace kestrava
