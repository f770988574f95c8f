/*
 * Condenses a batch log into a few short lines for the user, with reportLine trimming each line
 * the two detail functions pick.
 */
#include "authoring/BatchReport.h"

#include <QStringList>

namespace kestrava {

namespace {

constexpr qsizetype kReportLineHead = 50;
const QString kCut = QStringLiteral(" ... ");

}  // namespace

QString reportLine(const QString& line) {
  const QString text = line.trimmed();
  if (text.size() <= kReportLineChars) return text;
  // The tail gets 160 - 50 - 5 = 105 characters, so a cut line is exactly 160 long.
  return text.left(kReportLineHead) + kCut + text.right(kReportLineChars - kReportLineHead - kCut.size());
}

QString failureDetails(const BatchLog& log) {
  QStringList shown;
  // Walks back from the newest line; blank lines do not use up the limit, and prepending restores
  // the printed order.
  for (qsizetype i = log.lines.size() - 1; i >= 0 && shown.size() < kReportFailureLines; --i) {
    if (!log.lines[i].trimmed().isEmpty()) shown.prepend(reportLine(log.lines[i]));
  }
  return shown.join(u'\n');
}

QString warningDetails(const BatchLog& log) {
  const QStringList warnings = log.warnings();
  QStringList shown;
  for (qsizetype i = 0; i < warnings.size() && shown.size() < kReportWarningLines; ++i) {
    shown << reportLine(warnings[i]);
  }
  // With 12 warnings counted and 5 shown, the last line reads "and 7 more".
  const qint64 more = log.warningCount() - shown.size();
  if (more > 0) shown << QStringLiteral("and %1 more").arg(more);
  return shown.join(u'\n');
}

}  // namespace kestrava
