#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "common/ColorRoutines.h"

namespace kestrava {

// The program's options, one global each, named after their settings keys. They hold the
// defaults until the settings are loaded (loadOptions) and change only when the options
// dialog is confirmed or a tool-path dialog remembers a path.
extern bool UseBmpToXSub;            // pack the bitmaps with bmptoxsub.exe, then DivXMux.exe
extern std::int32_t BitmapWidth;     // the canvas width: 720 with bmptoxsub.exe, else 640
extern QString DivXMuxPath;          // where the user found DivXMux.exe
extern QString bmpToxSubPath;        // where the user found bmptoxsub.exe
extern QString BatchToRun;           // the script run after each subtitle load
extern bool deleteTemp;              // after an awaited run, delete every file of "tmp"
extern bool deleteBmp;               // ... else the bitmaps
extern bool deleteOther;             // ... and/or the other files
extern bool ReplaceDivX;             // replace an existing output instead of adding "_"
extern std::int32_t FrameForPreview; // the video frame under the preview
extern std::int32_t ForceVideoHeight;  // 0 = off
extern bool UsePalMode1;
extern std::int32_t LoadSubManyTimes;  // tabs each opened subtitle file goes into; >= 1 once loaded
extern bool UnLoadSrt;               // opening an AVI closes all subtitle tabs first
extern bool LoadSrtAuto;             // opening an AVI loads its matching ".srt" files
extern bool LoadSrtAutoFolder;       // ... also from LoadSrtAutoFolderText
extern QString LoadSrtAutoFolderText;
extern bool LoadAviAuto;             // loading a subtitle file opens the AVI of its name
extern bool LoadAviAutoFolder;       // ... also from LoadAviAutoFolderText
extern QString LoadAviAutoFolderText;
extern bool ShowDos;                 // run the batch in a visible console
extern bool ShowDosPause;            // end the batch with a pause
extern bool WaitToEndDos;            // wait for the batch (result, opening, clean-up)
extern std::int32_t ShowDosCombo;    // the console's window style, 0 to 4
extern bool RunDivX;                 // open the output after creation
extern bool AutoShowAviInfo;         // show the stream panel after opening an AVI

// Right-to-left text per tab index; nine slots, 0 to 7 used.
inline constexpr int kRightToLeftSlots = 9;
extern std::array<bool, kRightToLeftSlots> UseRightToLeftLang;

// The canvas width that goes with the creation method.
constexpr std::int32_t bitmapWidthFor(bool useBmpToXSub) { return useBmpToXSub ? 720 : 640; }

// Sets the creation method and the canvas width that goes with it.
void setUseBmpToXSub(bool value);

// Every option back to the value a missing settings key gives (tests, and a fresh start).
void resetOptions();

// Reads every option from the settings file into its global (a missing key gives its
// default; "LoadSubManyTimes" below 1 becomes 1). Writes nothing.
void loadOptions();

// Writes the options the options dialog edits, key by key in the dialog's order, with the
// main window's subtitle background colour as "BackColor".
void saveOptions(OleColor backColor);

// Writes "UseRightToLeftLang0" to "UseRightToLeftLang7" from UseRightToLeftLang, all eight
// whatever the number of tabs (the main window's save).
void saveRightToLeftFlags();

}  // namespace kestrava
