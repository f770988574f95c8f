#include "settings/Options.h"

#include <algorithm>

#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"

namespace kestrava {

// The values a missing settings key gives; resetOptions sets the same again.
bool UseBmpToXSub = true;
std::int32_t BitmapWidth = bitmapWidthFor(true);
QString DivXMuxPath;
QString bmpToxSubPath;
QString BatchToRun;
bool deleteTemp = true;
bool deleteBmp = false;
bool deleteOther = false;
bool ReplaceDivX = false;
std::int32_t FrameForPreview = 50;
std::int32_t ForceVideoHeight = 0;
bool UsePalMode1 = false;
std::int32_t LoadSubManyTimes = 1;
bool UnLoadSrt = true;
bool LoadSrtAuto = true;
bool LoadSrtAutoFolder = false;
QString LoadSrtAutoFolderText;
bool LoadAviAuto = true;
bool LoadAviAutoFolder = false;
QString LoadAviAutoFolderText;
bool ShowDos = true;
bool ShowDosPause = true;
bool WaitToEndDos = true;
std::int32_t ShowDosCombo = 0;
bool RunDivX = false;
bool AutoShowAviInfo = false;
std::array<bool, kRightToLeftSlots> UseRightToLeftLang{};

void setUseBmpToXSub(bool value) {
  UseBmpToXSub = value;
  BitmapWidth = bitmapWidthFor(value);
}

void resetOptions() {
  setUseBmpToXSub(true);
  DivXMuxPath.clear();
  bmpToxSubPath.clear();
  BatchToRun.clear();
  deleteTemp = true;
  deleteBmp = false;
  deleteOther = false;
  ReplaceDivX = false;
  FrameForPreview = 50;
  ForceVideoHeight = 0;
  UsePalMode1 = false;
  LoadSubManyTimes = 1;
  UnLoadSrt = true;
  LoadSrtAuto = true;
  LoadSrtAutoFolder = false;
  LoadSrtAutoFolderText.clear();
  LoadAviAuto = true;
  LoadAviAutoFolder = false;
  LoadAviAutoFolderText.clear();
  ShowDos = true;
  ShowDosPause = true;
  WaitToEndDos = true;
  ShowDosCombo = 0;
  RunDivX = false;
  AutoShowAviInfo = false;
  UseRightToLeftLang.fill(false);
}

void loadOptions() {
  SettingsFile file;
  setUseBmpToXSub(file.readBool(keys::UseBmpToXSub));
  DivXMuxPath = file.readText(keys::DivXMuxPath);
  bmpToxSubPath = file.readText(keys::bmpToxSubPath);
  for (int i = 0; i < kMaxSettingTabs; ++i) UseRightToLeftLang[i] = file.readBool(keys::UseRightToLeftLang, i);
  BatchToRun = file.readText(keys::BatchToRun);
  deleteTemp = file.readBool(keys::deleteTemp);
  deleteBmp = file.readBool(keys::deleteBmp);
  deleteOther = file.readBool(keys::deleteOther);
  ReplaceDivX = file.readBool(keys::ReplaceDivX);
  FrameForPreview = file.readWhole(keys::FrameForPreview);
  ForceVideoHeight = file.readWhole(keys::ForceVideoHeight);
  UsePalMode1 = file.readBool(keys::UsePalMode1);
  LoadSubManyTimes = std::max(1, file.readWhole(keys::LoadSubManyTimes));
  UnLoadSrt = file.readBool(keys::UnLoadSrt);
  LoadSrtAuto = file.readBool(keys::LoadSrtAuto);
  LoadSrtAutoFolder = file.readBool(keys::LoadSrtAutoFolder);
  LoadSrtAutoFolderText = file.readText(keys::LoadSrtAutoFolderText);
  LoadAviAuto = file.readBool(keys::LoadAviAuto);
  LoadAviAutoFolder = file.readBool(keys::LoadAviAutoFolder);
  LoadAviAutoFolderText = file.readText(keys::LoadAviAutoFolderText);
  ShowDos = file.readBool(keys::ShowDos);
  ShowDosPause = file.readBool(keys::ShowDosPause);
  WaitToEndDos = file.readBool(keys::WaitToEndDos);
  ShowDosCombo = file.readWhole(keys::ShowDosCombo);
  RunDivX = file.readBool(keys::RunDivX);
  AutoShowAviInfo = file.readBool(keys::AutoShowAviInfo);
}

void saveOptions(OleColor backColor) {
  SettingsFile file;
  file.writeBool(keys::ReplaceDivX, ReplaceDivX);
  file.writeBool(keys::UseBmpToXSub, UseBmpToXSub);
  file.writeText(keys::BatchToRun, BatchToRun);
  file.writeBool(keys::deleteTemp, deleteTemp);
  file.writeBool(keys::deleteBmp, deleteBmp);
  file.writeBool(keys::deleteOther, deleteOther);
  file.writeBool(keys::UnLoadSrt, UnLoadSrt);
  file.writeBool(keys::LoadSrtAuto, LoadSrtAuto);
  file.writeBool(keys::LoadSrtAutoFolder, LoadSrtAutoFolder);
  file.writeText(keys::LoadSrtAutoFolderText, LoadSrtAutoFolderText);
  file.writeBool(keys::LoadAviAuto, LoadAviAuto);
  file.writeBool(keys::LoadAviAutoFolder, LoadAviAutoFolder);
  file.writeText(keys::LoadAviAutoFolderText, LoadAviAutoFolderText);
  file.writeColor(keys::BackColor, backColor);
  file.writeBool(keys::ShowDos, ShowDos);
  file.writeBool(keys::ShowDosPause, ShowDosPause);
  file.writeBool(keys::WaitToEndDos, WaitToEndDos);
  file.writeWhole(keys::ShowDosCombo, ShowDosCombo);
  file.writeBool(keys::RunDivX, RunDivX);
  file.writeBool(keys::AutoShowAviInfo, AutoShowAviInfo);
  file.writeWhole(keys::FrameForPreview, FrameForPreview);
  file.writeWhole(keys::ForceVideoHeight, ForceVideoHeight);
  file.writeBool(keys::UsePalMode1, UsePalMode1);
  file.writeWhole(keys::LoadSubManyTimes, LoadSubManyTimes);
}

void saveRightToLeftFlags() {
  SettingsFile file;
  for (int i = 0; i < kMaxSettingTabs; ++i) file.writeBool(keys::UseRightToLeftLang, UseRightToLeftLang[i], i);
}

}  // namespace kestrava
