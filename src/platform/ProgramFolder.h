#pragma once

#include <QString>

namespace kestrava {

// The program is one portable folder: the executable, our tools, the settings file, the
// language files, the ".kvx" scripts and "tmp" all live in it. Everything that needs that
// folder asks here, so tests can point the whole program at a temporary folder.
QString programFolder();
void setProgramFolder(const QString& folder);

// The executable's name as the system names it in file names ("Kestrava.ini",
// "English.Kestrava.exe.xml"): the same on every platform.
inline constexpr const char* kExeName = "Kestrava";
inline constexpr const char* kAppTitle = "Kestrava";

}  // namespace kestrava
