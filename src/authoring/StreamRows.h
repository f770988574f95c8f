#pragma once

#include <QLocale>
#include <QString>
#include <vector>

#include "platform/avi/AviHeader.h"

namespace kestrava {

// The kinds a stream-panel row can have; the user may change a row to any of them.
inline const QString kKindVideo = QStringLiteral("Video");
inline const QString kKindAudio = QStringLiteral("Audio");
inline const QString kKindSubtitle = QStringLiteral("Subtitle");
inline const QString kKindUnknown = QStringLiteral("Unknown");

// One row of the stream panel: the kind (column 1) and the details line above the stream's
// own name (column 2 is details, CR LF, name).
struct StreamRow {
  QString kind;
  QString details;
  QString name;
  QString column2() const { return details + QStringLiteral("\r\n") + name; }
};

// "HH:MM:SS.mmm" with at least two digits of hours; the milliseconds are rounded half to
// even, and a fraction that rounds to 1000 carries into the seconds.
QString MakeTime(float Seconds);

// The video standard of a frame rate rounded to a whole number (halves to even): 25 is PAL on
// 576 lines, anything else NTSC on 480. `comboIndex` is its entry of the standard list.
struct VideoStandard {
  int lines = 480;
  QString system = QStringLiteral("NTSC");
  int comboIndex = 0;
};
VideoStandard videoStandardFor(double framesPerSecond);

// The file's frame rate; 0 when its rate or scale is 0 (a file may give none).
double fileFrameRate(const avi::FileHeader& header);

// The shortest decimal text of a value in the locale's decimal separator, no grouping
// (25, 23.976, 29.97, 48000).
QString shortestNumber(double value, const QLocale& locale);

// The rows of every stream in file order. `videoSystem` is the standard just set from the
// file's rate. A rate or scale of 0 (in the file or in a stream) gives no rate: it shows as
// 0 frames or samples a second and a length of 0, and every stream is still listed.
struct StreamListing {
  std::vector<StreamRow> rows;
};
StreamListing streamRows(const avi::FileHeader& header, const QString& videoSystem,
                         const QLocale& locale = QLocale());

}  // namespace kestrava
