// Test stand-in for a second program on the same program folder: runs one DivX road, as
// batch conversion runs it (quiet, no window), and prints what the road tells its user, one
// line each, as it happens: "status: ...", "waiting: ...", "problem: ...", "message N", and
// at the end "refused: ..." when it refused to go on.
// Arguments: the program folder, the AVI, its SubRip file and the texts of its subtitle lines
// (one line each, shown one after another). Exits 0 when the road made the DivX.
#include <QGuiApplication>
#include <cstdio>

#include "authoring/DivXRoad.h"
#include "authoring/StreamRows.h"
#include "documents/SubRipReader.h"
#include "platform/avi/AviHeader.h"

using namespace kestrava;

namespace {

void say(const char* kind, const QString& text) {
  std::printf("%s: %s\n", kind, qPrintable(text));
  std::fflush(stdout);
}

class PrintingUi : public RoadUi {
 public:
  MsgResult message(int number, const QString&, MsgButtons, const QString&) override {
    say("message", QString::number(number));
    return MsgResult::Yes;
  }
  void problem(const QString& text) override { say("problem", text); }
  bool askToolPath(ToolKind, QString&) override { return false; }
  void status(const QString& text) override { say("status", text); }
  QString creatingBitmapsText() override { return QStringLiteral("Creating Bitmaps... "); }
  WaitOutcome runAndWait(const BatchLaunch& launch) override { return runBatchBlocking(launch); }
  void openOutput(const QString&) override {}
  bool waitForTempFolder(const QString& text, const std::function<bool()>& tryLock) override {
    say("waiting", text);
    return waitForTempFolderBlocking(tryLock);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);  // the pass draws with the system's fonts
  const QStringList args = app.arguments();
  if (args.size() < 5) return 2;
  RoadSnapshot s;
  s.programFolder = args[1];
  s.aviFile = args[2];
  const avi::HeaderResult header = avi::readAviHeader(s.aviFile);
  if (!header.header) return 3;
  for (const StreamRow& r : streamRows(*header.header, s.videoSystem).rows) s.rows.push_back({r.kind, r.column2()});
  PassTab tab;
  tab.file = args[3];
  tab.font.Name = QStringLiteral("Liberation Sans");
  tab.font.Size = 20;
  for (qsizetype i = 4; i < args.size(); ++i) {
    const double show = 0.2 * double(i - 4);
    tab.rows.push_back({timeText(show), timeText(show + 0.15), args[i], QString()});
  }
  s.tabs.push_back(tab);
  s.options.ShowDos = false;
  s.options.ReplaceDivX = true;
  PrintingUi ui;
  DivXRoad road(s, ui);
  const bool made = road.MakeFinalDivX(true);
  // A quiet road shows no refusal; it keeps it for batch conversion's results.
  if (!road.refusal().isEmpty()) say("refused", road.refusal());
  return made ? 0 : 1;
}
