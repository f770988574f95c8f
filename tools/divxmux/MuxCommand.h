#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace kestrava::tools {

// One stream the muxer line asks for, in the order the line gives them.
struct MuxSource {
  enum class Kind { Video, Audio, Subtitle, NewSubtitle };
  Kind kind = Kind::Video;
  int number = 0;    // Audio and Subtitle: the n-th stream of that kind in the file, from 1
  QString name;      // the text inside the parentheses; the output stream's name
  QString path;      // AVI for Video, Audio and Subtitle; ".xsub", ".idx" or linker file otherwise
  int argument = 0;  // position of the switch on the command line, from 1, for messages
};

struct MuxCommand {
  std::vector<MuxSource> sources;
  QString output;
};

// -v (name) "avi"   -a #n (name) "avi"   -s #n (name) "avi"   -s (name) source   -o "out"
// in any mix and order. A name in parentheses may arrive as one argument (our batch runner
// keeps "(...)" whole) or split at its blanks (cmd.exe does); both read the same.
// Throws a ToolError (kExitCommandLine) for anything else.
MuxCommand parseMuxCommand(const QStringList& args);

}  // namespace kestrava::tools
