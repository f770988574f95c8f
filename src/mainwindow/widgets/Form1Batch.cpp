#include <QLineEdit>

#include "authoring/BatchConversion.h"
#include "authoring/widgets/frmBatch.h"
#include "common/DialogConvention.h"
#include "documents/SubtitleDocuments.h"
#include "mainwindow/widgets/Form1.h"
#include "mainwindow/widgets/Icons.h"
#include "mainwindow/widgets/ModalDialogs.h"

namespace kestrava {

namespace {

// Batch conversion's steps for one film, as the main window runs them.
class Form1BatchHost : public BatchConversionHost {
 public:
  explicit Form1BatchHost(Form1& window) : w_(window) {}

  void closeSubtitles() override { w_.mnuCloseSrt_Click(); }
  bool openAviSilently(const QString& path) override {
    QString name = path;
    return w_.OpenAnAviFile(name, false, true);
  }
  QString firstTabFile() override { return Subtitles.SrtFiles(0); }
  QuietRoadRun makeDivXQuietly() override { return w_.MakeQuietDivX(); }

 private:
  Form1& w_;
};

}  // namespace

void Form1::mnuBatchConvert_Click() {
  DialogOK = false;
  BatchResult result;
  {
    // Loaded fresh for every run, so its list starts empty; unloaded before the results show.
    frmBatch dialog(Text1->text(), this);
    dialog.setWindowIcon(programIcon());
    runModal(dialog);
    if (!DialogOK) return;
    Form1BatchHost host(*this);
    result = runBatchConversion(dialog.list().entries(), host);
  }
  showBatchResult(result);
}

}  // namespace kestrava
