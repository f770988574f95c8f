#include "mainwindow/widgets/Form1.h"

namespace kestrava {

// Opening a video comes with the DivX road; until then no AVI is ever loaded.
bool Form1::OpenAnAviFile(QString& FileName, bool NoSubs, bool Silent) {
  (void)FileName;
  (void)NoSubs;
  (void)Silent;
  return false;
}

}  // namespace kestrava
