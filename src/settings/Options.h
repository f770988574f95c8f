#pragma once

#include <QString>
#include <cstdint>

#include "common/ColorRoutines.h"
#include "common/RightToLeftFlags.h"

namespace kestrava {

// The canvas width that goes with the creation method.
constexpr std::int32_t bitmapWidthFor(bool useBmpToXSub) { return useBmpToXSub ? 720 : 640; }

// The program's options as one value, each member named after its settings key. A
// default-made value holds what a missing key gives. The options in force are
// `ProgramOptions`; the road, batch conversion and the dialogs read a copy of it
// (`const Options options = ProgramOptions;`), so nothing changes under a running job.
struct Options {
  bool UseBmpToXSub = true;                         // pack the bitmaps with bmptoxsub.exe, then DivXMux.exe
  std::int32_t BitmapWidth = bitmapWidthFor(true);  // the canvas width: 720 with bmptoxsub.exe, else 640
  QString DivXMuxPath;                              // where the user found DivXMux.exe
  QString bmpToxSubPath;                            // where the user found bmptoxsub.exe
  QString BatchToRun;                               // the script run after each subtitle load
  bool deleteTemp = true;                           // after an awaited run, delete every file of "tmp"
  bool deleteBmp = false;                           // ... else the bitmaps
  bool deleteOther = false;                         // ... and/or the other files
  bool ReplaceDivX = false;                         // replace an existing output instead of adding "_"
  std::int32_t FrameForPreview = 50;                // the video frame under the preview
  std::int32_t ForceVideoHeight = 0;                // 0 = off
  bool UsePalMode1 = false;
  std::int32_t LoadSubManyTimes = 1;                // tabs each opened subtitle file goes into; >= 1 once read
  bool UnLoadSrt = true;                            // opening an AVI closes all subtitle tabs first
  bool LoadSrtAuto = true;                          // opening an AVI loads its matching ".srt" files
  bool LoadSrtAutoFolder = false;                   // ... also from LoadSrtAutoFolderText
  QString LoadSrtAutoFolderText;
  bool LoadAviAuto = true;                          // loading a subtitle file opens the AVI of its name
  bool LoadAviAutoFolder = false;                   // ... also from LoadAviAutoFolderText
  QString LoadAviAutoFolderText;
  bool ShowDos = true;                              // run the batch in a visible console
  bool ShowDosPause = true;                         // end the batch with a pause
  bool WaitToEndDos = true;                         // wait for the batch (result, opening, clean-up)
  std::int32_t ShowDosCombo = 0;                    // the console's window style, 0 to 4
  bool RunDivX = false;                             // open the output after creation
  bool AutoShowAviInfo = false;                     // show the stream panel after opening an AVI

  // Sets the creation method and the canvas width that goes with it.
  void setUseBmpToXSub(bool value) {
    UseBmpToXSub = value;
    BitmapWidth = bitmapWidthFor(value);
  }

  friend bool operator==(const Options&, const Options&) = default;
};

// The options in force. They hold the defaults until the settings are read (readOptions) and
// change only when the options dialog is confirmed or a tool-path dialog remembers a path.
// Tests reset them with `ProgramOptions = Options{}`.
extern Options ProgramOptions;

// Every option from the settings file (a missing key gives its default; "LoadSubManyTimes"
// below 1 becomes 1). Writes nothing.
Options readOptions();

// Writes the options the options dialog edits, in the dialog's order, with the main window's
// subtitle background colour as "BackColor": all of them in one replace of the settings file,
// so a failure leaves the file as it was. On failure returns false with "Can not write the
// settings file <path>: <reason>." in `error`.
bool saveOptions(const Options& options, OleColor backColor, QString* error = nullptr);

// "UseRightToLeftLang0" to "UseRightToLeftLang7" (the ninth slot stays off).
RightToLeftFlags readRightToLeftFlags();
// Writes all eight keys whatever the number of tabs (the main window's save).
void saveRightToLeftFlags(const RightToLeftFlags& flags);

}  // namespace kestrava
