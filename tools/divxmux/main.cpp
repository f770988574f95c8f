// DivXMux.exe -v (name) "in.avi" [-a #n (name) "in.avi"] [-s #n (name) "in.divx"]
//             [-s (name) source] -o "out.divx"
//
// Copies the video, audio and XSUB streams named and adds a new XSUB stream for every
// "-s (name) source", the source being a ".xsub" stream, a linker file with its bitmaps or a
// VobSub ".idx" with its ".sub". tools/README.md describes the options.

#include <QCoreApplication>

#include "AviMux.h"
#include "MuxCommand.h"
#include "toolcore/Av.h"
#include "toolcore/ToolError.h"

using namespace kestrava::tools;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  quietLibav();
  const QString tool = "DivXMux.exe";
  return runTool(tool, [&] {
    muxAvi(parseMuxCommand(QCoreApplication::arguments().mid(1)), tool);
    return kExitOk;
  });
}
