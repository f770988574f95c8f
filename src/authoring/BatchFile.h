#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "authoring/PathStyle.h"

namespace kestrava {

inline const QString kBatchFileName = QStringLiteral("divxmux.bat");
inline const QString kDivXMuxExe = QStringLiteral("DivXMux.exe");
inline const QString kBmpToXSubExe = QStringLiteral("bmptoxsub.exe");

// A stream-panel row as the batch writer reads it back: its kind and its column 2.
struct PanelRow {
  QString kind;
  QString column2;
};

// A subtitle tab as the batch writer needs it.
struct BatchTab {
  int index = 0;
  QString file;      // "" for an empty tab
  QString language;  // "en ENGLISH"
  std::int32_t subType = 2;
};

struct BatchPlan {
  QString programFolder;
  QString aviFile;
  std::vector<PanelRow> rows;
  std::vector<BatchTab> tabs;
  bool useBmpToXSub = true;
  bool usePalMode1 = false;
  bool pause = false;  // not quiet, console shown, pause asked for
  QString outputPath;
  PathStyle style;
};

// Names from outside (stream names, language codes) lose control characters and every
// character a command interpreter gives a meaning: " ( ) & | < > ^ % !
QString cleanName(const QString& name);
// A path that holds a double quote or a control character cannot be written into the batch
// file safely; the road refuses it.
bool isSafePath(const QString& path);
// A film's path must not hold a backslash either: the path helpers split at it as at "/", so
// the film's output, and the subtitle files that match it, would be taken from another folder.
bool isSafeFilmPath(const QString& path);
// What the user is told of a refused path: the path, and what in it is refused.
QString unsafePathText(const QString& path);

// The code of a tab's language text: trimmed, up to its first blank, cleaned; "en" when
// nothing is left ("fr FRENCH" and "fr" give "fr").
QString languageCode(const QString& language);

bool isDivXPath(const QString& path);

// The rows of kind "Unknown".
int unknownRowCount(const std::vector<PanelRow>& rows);

// The output beside the AVI: its name without the last extension and ".divx". Without
// replacing, "_" goes on the name while such a file exists; with replacing, a ".divx" input
// gets ".divx.divx" so it is never its own output.
QString outputPathFor(const QString& aviFile, bool replace, const PathStyle& style,
                      const std::function<bool(const QString&)>& exists);

// The packing lines' ".xsub" streams of a plan ("aXsub0.xsub", ...), stale copies of which
// go before the batch is written.
QStringList packedStreamNames(const BatchPlan& plan);

// "divxmux.bat", every line ended by CR LF.
QByteArray batchText(const BatchPlan& plan);

}  // namespace kestrava
