#pragma once

#include <QString>

namespace kestrava {

// Path splitting as the program has always done it, on text only (no file system access).
// Both "/" and "\" count as separators, so paths from old settings files and from Linux
// dialogs split alike.

// The text after the last separator; the whole path when there is none.
QString GetFileNameOnly(const QString& path);
// The text before the last separator, without it; the whole path when there is none.
QString GetPathOnly(const QString& path);
// The text before the last "." anywhere in the path, without it (a dot in a folder name
// counts when the file name has none); the whole path when there is no ".".
QString RemoveExt(const QString& path);

// Whether the path names a VobSub index: it ends in ".idx", in any case. A tab of such a file
// goes to the muxer unchanged, and its style controls are off.
bool isIdxPath(const QString& path);
// Whether the path names an AVI film: it ends in ".avi", in any case.
bool isAviPath(const QString& path);

// Joins a folder and a name with "/" (the folder's own trailing separator is not doubled).
QString joinPath(const QString& folder, const QString& name);

}  // namespace kestrava
