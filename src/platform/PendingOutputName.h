#pragma once

#include <QString>
#include <QStringList>

namespace kestrava {

// The temporary file our tools write an output into before they rename it over the output:
// a hidden file beside it, ".<name>.XXXXXX.part", where QTemporaryFile puts six random
// letters for the X's. A file name holds at most 255 bytes; for an output whose name leaves
// no room for that, the temporary name keeps the start of the name that fits and a short hash
// of the whole name, so that two long names that start alike still get names of their own:
// ".<start>~<8 hex digits>.XXXXXX.part". The tools make these names and the DivX road removes
// what a tool ended outright left for its output, so both take the shape from here.

// The one file that writes of `path` in one step (writeFileAtomically) go through before they
// rename it over `path`: ".<name>.part" beside it, a long name shortened as above. A write
// killed on its way leaves it behind, and the next write of that file takes it up again.
QString pendingWriteName(const QString& path);

// The QTemporaryFile template for `outputPath`, in the output's folder.
QString pendingOutputTemplate(const QString& outputPath);
// Whether `entryName` (a file name without folder) is a temporary file made for `outputPath`.
bool isPendingOutputOf(const QString& entryName, const QString& outputPath);
// Removes the temporary files beside `outputPath` that were made for it; the paths of those
// that could not be removed.
QStringList removePendingOutputs(const QString& outputPath);

}  // namespace kestrava
