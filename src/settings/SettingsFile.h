#pragma once

#include <QString>
#include <QList>
#include <QStringView>
#include <cstdint>
#include <optional>

#include "common/ColorRoutines.h"
#include "common/clsIniFile.h"
#include "settings/SettingKeys.h"

namespace kestrava {

// The settings file "Kestrava.ini" in the program folder, section "General" (named after the
// application title, whatever the executable is called). Each read and write is one call to
// the file, so values written are seen at once by every other SettingsFile.
//
// Stored forms: booleans "-1" and "0" (writeFlag: "1" and "0", for the per-tab font flags),
// read as true when their number is not 0; whole numbers and colours as decimal text;
// numbers with a fraction with "." as decimal point; texts as they are, whole however long.
// A key present with an empty value reads as that empty text (false, 0), not as its default.
class SettingsFile {
 public:
  SettingsFile();

  static QString path();

  QString readText(const SettingKey& key, int tab = kNoTab);
  // Whether the file holds the key at all (with any value, an empty one too).
  bool holds(const SettingKey& key, int tab = kNoTab);
  bool readBool(const SettingKey& key, int tab = kNoTab);
  // Rounded half to even. A number beyond the signed 32-bit range gives the key's default.
  std::int32_t readWhole(const SettingKey& key, int tab = kNoTab);
  double readNumber(const SettingKey& key, int tab = kNoTab);
  // A number from `low` to `high`; outside them, the key's default.
  double readNumberWithin(const SettingKey& key, double low, double high, int tab = kNoTab);
  // A colour component or a character set: a whole number 0 to 255; outside it, the default.
  std::uint8_t readByte(const SettingKey& key, int tab = kNoTab);
  // "BackColor": red + 256 x green + 65536 x blue; a number outside 0 to 0xFFFFFF gives the
  // default.
  OleColor readColor(const SettingKey& key);

  // Each returns whether the value reached the file; callers may ignore it, as a failed
  // write is simply made again by the next save.
  bool writeText(const SettingKey& key, const QString& value, int tab = kNoTab);
  bool writeBool(const SettingKey& key, bool value, int tab = kNoTab);
  bool writeFlag(const SettingKey& key, bool value, int tab = kNoTab);
  bool writeWhole(const SettingKey& key, std::int64_t value, int tab = kNoTab);
  bool writeNumber(const SettingKey& key, double value, int tab = kNoTab);
  // A plain colour (a system colour is translated by the caller first).
  bool writeColor(const SettingKey& key, OleColor value);

  // Holds the writes that follow until commitWrites, which makes them in one replace of the
  // file, in the order they were made: values that belong together (the options) reach the
  // file all together or not at all. Reads meanwhile see the file without them.
  void holdWrites();
  // Writes the held values; false, with the reason in `error`, when none could be written.
  // Later writes go to the file at once again.
  bool commitWrites(QString* error = nullptr);

 private:
  std::int64_t readWholeWithin(const SettingKey& key, int tab, std::int64_t low, std::int64_t high);

  clsIniFile ini_;
  std::optional<QList<IniEntry>> held_;
};

// The lenient number reader for values of the settings file. Fractions written by the
// Windows program carry the user's decimal separator, so a "," stands for the decimal point
// when the text has no "." ("8,25" reads 8.25).
double readSettingNumber(QStringView text);
// A number as the settings file stores it: "." as decimal point, no exponent for the sizes
// and positions it holds, as few digits as give the value back ("8.25", "9000", "-1.5").
QString settingNumberText(double value);

}  // namespace kestrava
