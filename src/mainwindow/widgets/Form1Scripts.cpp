#include "mainwindow/widgets/Form1.h"

namespace kestrava {

// The batch command scripts' runner comes with the scripts; until then a script named to run
// after each load does nothing.
void Form1::RunBatch(const QString& FileName) { (void)FileName; }

}  // namespace kestrava
