#pragma once

#include <QString>

namespace kestrava {

// The program is one portable folder: the executable, our tools, the settings file, the
// language files, the ".kvx" scripts and "tmp" all live in it. Everything that needs that
// folder asks here, so tests can point the whole program at a temporary folder.
QString programFolder();
void setProgramFolder(const QString& folder);

// The executable's name as the system names it in file names ("Kestrava.ini",
// "English.Kestrava.exe.xml"): the same on every platform, however the executable is named.
inline constexpr const char* kExeName = "Kestrava";
inline constexpr const char* kAppTitle = "Kestrava";

// The running executable's own file name without its extension: a copy renamed "Kestrava 2"
// says "Kestrava 2". kExeName when no application object exists to ask.
QString runningProgramName();

}  // namespace kestrava
