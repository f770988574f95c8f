/*
 * Moves the program's options between the settings file and an Options value, and does the same
 * for the per-tab right-to-left flags. Reading fills a fresh value key by key and leaves the
 * global options alone, so a caller has to assign the result for it to take effect. Saving the
 * options queues the writes and makes them in one commit, while the flags are written one by one.
 * Text conversion, defaults and range checks are left to SettingsFile and the key table.
 */
#include "settings/Options.h"

#include <algorithm>

#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"

namespace kestrava {

Options ProgramOptions;

Options readOptions() {
  SettingsFile file;
  Options o;
  // Goes through the setter because the canvas width has no key of its own and must follow this
  // flag: a stored "0" gives 640, "-1" gives 720. Assigning the member directly would leave the
  // width at 720 in both cases.
  o.setUseBmpToXSub(file.readBool(keys::UseBmpToXSub));
  o.DivXMuxPath = file.readText(keys::DivXMuxPath);
  o.bmpToxSubPath = file.readText(keys::bmpToxSubPath);
  o.BatchToRun = file.readText(keys::BatchToRun);
  o.deleteTemp = file.readBool(keys::deleteTemp);
  o.deleteBmp = file.readBool(keys::deleteBmp);
  o.deleteOther = file.readBool(keys::deleteOther);
  o.ReplaceDivX = file.readBool(keys::ReplaceDivX);
  o.FrameForPreview = file.readWhole(keys::FrameForPreview);
  o.ForceVideoHeight = file.readWhole(keys::ForceVideoHeight);
  o.UsePalMode1 = file.readBool(keys::UsePalMode1);
  o.LoadSubManyTimes = std::max(1, file.readWhole(keys::LoadSubManyTimes));
  o.UnLoadSrt = file.readBool(keys::UnLoadSrt);
  o.LoadSrtAuto = file.readBool(keys::LoadSrtAuto);
  o.LoadSrtAutoFolder = file.readBool(keys::LoadSrtAutoFolder);
  o.LoadSrtAutoFolderText = file.readText(keys::LoadSrtAutoFolderText);
  o.LoadAviAuto = file.readBool(keys::LoadAviAuto);
  o.LoadAviAutoFolder = file.readBool(keys::LoadAviAutoFolder);
  o.LoadAviAutoFolderText = file.readText(keys::LoadAviAutoFolderText);
  o.ShowDos = file.readBool(keys::ShowDos);
  o.ShowDosPause = file.readBool(keys::ShowDosPause);
  o.WaitToEndDos = file.readBool(keys::WaitToEndDos);
  o.ShowDosCombo = file.readWhole(keys::ShowDosCombo);
  o.RunDivX = file.readBool(keys::RunDivX);
  o.AutoShowAviInfo = file.readBool(keys::AutoShowAviInfo);
  return o;
}

// The two tool paths are not among the keys written, so the file keeps the ones it has even when
// `o` holds others.
bool saveOptions(const Options& o, OleColor backColor, QString* error) {
  SettingsFile file;
  // Must come before the first write. From here each write only queues its value and returns true,
  // so the results below say nothing and the commit alone reports a failure.
  file.holdWrites();
  file.writeBool(keys::ReplaceDivX, o.ReplaceDivX);
  file.writeBool(keys::UseBmpToXSub, o.UseBmpToXSub);
  file.writeText(keys::BatchToRun, o.BatchToRun);
  file.writeBool(keys::deleteTemp, o.deleteTemp);
  file.writeBool(keys::deleteBmp, o.deleteBmp);
  file.writeBool(keys::deleteOther, o.deleteOther);
  file.writeBool(keys::UnLoadSrt, o.UnLoadSrt);
  file.writeBool(keys::LoadSrtAuto, o.LoadSrtAuto);
  file.writeBool(keys::LoadSrtAutoFolder, o.LoadSrtAutoFolder);
  file.writeText(keys::LoadSrtAutoFolderText, o.LoadSrtAutoFolderText);
  file.writeBool(keys::LoadAviAuto, o.LoadAviAuto);
  file.writeBool(keys::LoadAviAutoFolder, o.LoadAviAutoFolder);
  file.writeText(keys::LoadAviAutoFolderText, o.LoadAviAutoFolderText);
  file.writeColor(keys::BackColor, backColor);
  file.writeBool(keys::ShowDos, o.ShowDos);
  file.writeBool(keys::ShowDosPause, o.ShowDosPause);
  file.writeBool(keys::WaitToEndDos, o.WaitToEndDos);
  file.writeWhole(keys::ShowDosCombo, o.ShowDosCombo);
  file.writeBool(keys::RunDivX, o.RunDivX);
  file.writeBool(keys::AutoShowAviInfo, o.AutoShowAviInfo);
  file.writeWhole(keys::FrameForPreview, o.FrameForPreview);
  file.writeWhole(keys::ForceVideoHeight, o.ForceVideoHeight);
  file.writeBool(keys::UsePalMode1, o.UsePalMode1);
  file.writeWhole(keys::LoadSubManyTimes, o.LoadSubManyTimes);
  QString reason;
  if (file.commitWrites(&reason)) return true;
  if (error) *error = QStringLiteral("Can not write the settings file %1: %2.").arg(SettingsFile::path(), reason);
  return false;
}

RightToLeftFlags readRightToLeftFlags() {
  SettingsFile file;
  // The braces set all nine slots to false; the loop then fills indexes 0 to 7.
  RightToLeftFlags flags{};
  for (int i = 0; i < kMaxSettingTabs; ++i) flags[i] = file.readBool(keys::UseRightToLeftLang, i);
  return flags;
}

void saveRightToLeftFlags(const RightToLeftFlags& flags) {
  SettingsFile file;
  // Without a hold each flag is a separate write, and one that fails does not stop the rest.
  for (int i = 0; i < kMaxSettingTabs; ++i) file.writeBool(keys::UseRightToLeftLang, flags[i], i);
}

}  // namespace kestrava
