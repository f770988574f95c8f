/*
 * Turns typed settings into the text of the ini file and back. A read fetches the key's text or
 * its default, parses it as a number where needed, then rounds and checks the range for whole
 * numbers, bytes and colours. The typed writers format their value and end in writeText, which
 * either writes to the file at once or, after holdWrites, appends to a queue that commitWrites
 * hands over in one call. That queue is the only state kept here besides the ini object.
 */
#include "settings/SettingsFile.h"

#include <QLocale>
#include <cmath>
#include <limits>

#include "common/NumberText.h"
#include "common/PathHelpers.h"
#include "platform/ProgramFolder.h"

namespace kestrava {

QString settingKeyName(const SettingKey& key, int tab) {
  const QString name = QString::fromLatin1(key.name);
  // Tab 3 turns "FontNameL" into "FontNameL3". The index is not checked against kMaxSettingTabs,
  // so callers must keep it in range.
  return tab == kNoTab ? name : name + QString::number(tab);
}

double readSettingNumber(QStringView text) {
  // Text with a point is passed on unchanged, so a comma in "1,234.5" is not taken for the decimal
  // point.
  if (text.contains(u'.') || !text.contains(u',')) return readNumber(text);
  QString withPoint = text.toString();
  // Only the first comma is replaced: "1,2,3" goes on as "1.2,3".
  withPoint[withPoint.indexOf(u',')] = u'.';
  return readNumber(withPoint);
}

QString settingNumberText(double value) {
  // Infinity and NaN have no decimal form to store, so they are written as zero.
  if (!std::isfinite(value)) return QStringLiteral("0");
  QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
  // Negative zero formats as "-0"; this keeps the sign out of the file.
  if (text == u"-0") text = QStringLiteral("0");
  return text;
}

SettingsFile::SettingsFile() : ini_(path(), QStringLiteral("General")) {}

QString SettingsFile::path() {
  return joinPath(programFolder(), QString::fromUtf8(kAppTitle) + QStringLiteral(".ini"));
}

QString SettingsFile::readText(const SettingKey& key, int tab) {
  return ini_.GetString(settingKeyName(key, tab), QString::fromLatin1(key.defaultText));
}

bool SettingsFile::holds(const SettingKey& key, int tab) {
  // A value read from a line of the file never holds a line break.
  const QString absent = QStringLiteral("\n");
  return ini_.GetString(settingKeyName(key, tab), absent) != absent;
}

bool SettingsFile::readBool(const SettingKey& key, int tab) { return readNumber(key, tab) != 0.0; }

// The value rounded half to even; outside [low, high] the key's default.
std::int64_t SettingsFile::readWholeWithin(const SettingKey& key, int tab, std::int64_t low,
                                           std::int64_t high) {
  // Rounding comes before the range check: with a high of 255, 255.4 becomes 255 and is accepted,
  // while 255.5 becomes 256 and gives the default. The default itself is not checked, so a key's
  // default text must already fit the range of its reader.
  const std::int64_t value = roundHalfEven(readNumber(key, tab));
  if (value < low || value > high) return readInt32(QString::fromLatin1(key.defaultText));
  return value;
}

std::int32_t SettingsFile::readWhole(const SettingKey& key, int tab) {
  using Limits = std::numeric_limits<std::int32_t>;
  return static_cast<std::int32_t>(readWholeWithin(key, tab, Limits::min(), Limits::max()));
}

double SettingsFile::readNumber(const SettingKey& key, int tab) {
  return readSettingNumber(readText(key, tab));
}

double SettingsFile::readNumberWithin(const SettingKey& key, double low, double high, int tab) {
  const double value = readNumber(key, tab);
  // Both bounds are included and the value is compared unrounded. NaN fails both comparisons and
  // so falls to the default.
  if (value >= low && value <= high) return value;
  return readSettingNumber(QString::fromLatin1(key.defaultText));
}

std::uint8_t SettingsFile::readByte(const SettingKey& key, int tab) {
  return static_cast<std::uint8_t>(readWholeWithin(key, tab, 0, 255));
}

OleColor SettingsFile::readColor(const SettingKey& key) {
  return static_cast<OleColor>(readWholeWithin(key, kNoTab, 0, 0xFFFFFF));
}

bool SettingsFile::writeText(const SettingKey& key, const QString& value, int tab) {
  // While writes are held, true means only that the value was queued. A key written twice stays in
  // the queue twice, in order.
  if (held_) {
    held_->append({settingKeyName(key, tab), value});
    return true;
  }
  return ini_.PutString(settingKeyName(key, tab), value) != 0;
}

void SettingsFile::holdWrites() {
  // A second call keeps what is already queued instead of starting over.
  if (!held_) held_.emplace();
}

bool SettingsFile::commitWrites(QString* error) {
  const QList<IniEntry> entries = held_.value_or(QList<IniEntry>{});
  // Cleared before the outcome is known, so a failed commit also drops the values: to try again,
  // the caller has to hold and write them anew.
  held_.reset();
  return ini_.PutStrings(entries, error);
}

bool SettingsFile::writeBool(const SettingKey& key, bool value, int tab) {
  return writeText(key, value ? QStringLiteral("-1") : QStringLiteral("0"), tab);
}

bool SettingsFile::writeFlag(const SettingKey& key, bool value, int tab) {
  return writeText(key, value ? QStringLiteral("1") : QStringLiteral("0"), tab);
}

bool SettingsFile::writeWhole(const SettingKey& key, std::int64_t value, int tab) {
  return writeText(key, QString::number(value), tab);
}

bool SettingsFile::writeNumber(const SettingKey& key, double value, int tab) {
  return writeText(key, settingNumberText(value), tab);
}

// The value is stored unchecked, but readColor replaces anything above 0xFFFFFF with the default,
// so such a colour would not come back.
bool SettingsFile::writeColor(const SettingKey& key, OleColor value) {
  return writeText(key, QString::number(value));
}

}  // namespace kestrava
