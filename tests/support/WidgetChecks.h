#pragma once

#include <QString>

class QWidget;

namespace kestrava::test {

// Every label, button and frame title below `root` (the whole window when none) shows its
// whole text inside `window`: a label that wraps is as tall as its text needs at its width, any
// other is as large as its text; a button is as wide as its caption; a frame as wide as its
// title. Laid out as it is shown now: call it with the part in question shown.
void expectTextsWhole(QWidget* window, QWidget* root = nullptr);

// Saves what the window shows as "<name>.png" in the test's output folder (testOutputDir);
// the path, or an empty text when it could not be saved.
QString saveScreenshot(QWidget& window, const QString& name);

}  // namespace kestrava::test
