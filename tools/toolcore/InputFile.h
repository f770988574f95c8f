#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace kestrava::tools {

// Every file a run reads is one of its inputs, and no output may replace one: not the files
// named on the command line, and not those found through them (the bitmaps of a linker file,
// the ".sub" of an ".idx"). Files are told apart by identity (device and inode), so a second
// name, a link or "../tmp/x" is the same file. Inputs must be regular files: a FIFO would
// block for ever and a device may never end. Every read has a bound, so a wrong file gives a
// message instead of filling memory.

// Bounds of what a tool reads. A linker file holds a line per subtitle; a subtitle bitmap is
// at most a frame; a subtitle stream is a few megabytes for a whole film.
inline constexpr std::int64_t kMaxTextFile = 64LL << 20;
inline constexpr std::int64_t kMaxBitmapFile = 64LL << 20;
inline constexpr std::int64_t kMaxSubtitleStream = 4LL << 30;
// Files that are read a piece at a time (AVIs) only need to end.
inline constexpr std::int64_t kNoSizeBound = -1;

// Checks that `path` is a regular file no larger than `maxBytes` and counts it as an input.
// A ToolError about `where` (the path when empty) otherwise; `what` names the file's role
// ("the bitmap"). Returns its size. For files that libavformat opens itself.
std::int64_t checkInput(const QString& path, const QString& what, const QString& where, std::int64_t maxBytes);

// Opens `path` for reading with the same checks; the caller closes the descriptor. A FIFO is
// opened without waiting for a writer, so it is refused instead of blocking.
int openInput(const QString& path, const QString& what, const QString& where, std::int64_t maxBytes,
              std::int64_t* size = nullptr);

// Reads a whole input file with the same checks.
QByteArray readInputFile(const QString& path, const QString& what, const QString& where, std::int64_t maxBytes);

// Counts a file the run is going to read as an input before any work starts, so that the
// output is refused before anything is changed. A file that does not exist is skipped (its
// read fails later with its own message).
void noteInput(const QString& path);

// True when both paths name one existing file.
bool sameFile(const QString& a, const QString& b);

// For the output: true when `path` names an existing file that is an input of this run.
bool isInput(const QString& path);

// Called by the output when its target is known (empty when there is none yet): an input
// found later with the target's identity is refused as "the output would replace it".
void watchOutputTarget(const QString& target);

}  // namespace kestrava::tools
