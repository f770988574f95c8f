#pragma once

#include <QString>

#include "platform/BatchLog.h"

namespace kestrava {

// What the run's final message adds after "Creation Finished!" or "Creation failed": the
// tools' own words from the runner's log, a few lines, each short enough to read.
inline constexpr int kReportFailureLines = 3;
inline constexpr int kReportWarningLines = 5;
inline constexpr int kReportLineChars = 160;

// A line of at most kReportLineChars characters: a longer one loses its middle, since a
// tool's line names the program first and ends with the reason, and a long path between them
// matters least.
QString reportLine(const QString& line);

// The last lines the tools printed, for a failed run: the tool's own reason is the last of
// them. "" when they printed nothing.
QString failureDetails(const BatchLog& log);

// The warnings of a good run, each about something the tools left out: the first few, then
// "and N more". "" when there were none.
QString warningDetails(const BatchLog& log);

}  // namespace kestrava
