// bmptoxsub.exe linkerfile.txt out.xsub [PALMODE1]
//
// Reads a linker file in the bmptoxsub layout and the bitmaps it names, and writes one XSUB
// packet per entry into a ".xsub" stream (tools/README.md has the format).

#include <QCoreApplication>
#include <QStringList>

#include "toolcore/InputFile.h"
#include "toolcore/LinkerFile.h"
#include "toolcore/LinkerPictures.h"
#include "toolcore/PendingOutput.h"
#include "toolcore/ToolError.h"
#include "toolcore/VisibleText.h"
#include "toolcore/XsubContainer.h"

using namespace kestrava::tools;

namespace {

const QString kTool = "bmptoxsub.exe";

struct Options {
  QString linker;
  QString output;
  bool palMode1 = false;
};

Options parseArguments(const QStringList& args) {
  Options o;
  QStringList files;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    const QString where = QString("argument %1").arg(i + 1);
    if (a.compare("PALMODE1", Qt::CaseInsensitive) == 0) {
      o.palMode1 = true;
    } else if (a.compare("PALMODE2", Qt::CaseInsensitive) == 0) {
      o.palMode1 = false;  // the default, named for symmetry
    } else if (a.startsWith('-') || files.size() == 2) {
      throw ToolError(where, QString("unknown switch %1 (only PALMODE1 and PALMODE2 are known)").arg(quoteShort(a)),
                      kExitCommandLine);
    } else if (a.isEmpty()) {
      throw ToolError(where, "the file name is empty", kExitCommandLine);
    } else {
      files << a;
    }
  }
  if (files.size() != 2) {
    throw ToolError({}, "usage: bmptoxsub.exe linkerfile.txt out.xsub [PALMODE1]", kExitCommandLine);
  }
  o.linker = files[0];
  o.output = files[1];
  if (sameFile(o.linker, o.output)) {
    throw ToolError("argument 2", "the output would replace the linker file", kExitCommandLine);
  }
  return o;
}

int run(const QStringList& args) {
  const Options o = parseArguments(args);
  // Everything this run will read is known before the output is touched.
  noteInput(o.linker);
  noteLinkerBitmaps(o.linker, LinkerLayout::BmpToXSub);
  PendingOutput output(o.output);
  const LinkerFile linker = readBmpToXSubLinker(o.linker, kTool);
  const int width = kFrameWidth;
  const int height = frameHeight(linker.standard);
  std::function<void(SubPicture&)> adjust;
  if (o.palMode1 && linker.standard == VideoStandard::Pal) adjust = moveIntoNtscBand;
  XsubStream stream;
  stream.frameWidth = width;
  stream.frameHeight = height;
  stream.packets = packLinkerPictures(linker, width, height, kTool, adjust);
  QByteArray framing;
  output.write(xsubStreamPieces(stream, framing));
  output.commit();
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return runTool(kTool, [] { return run(QCoreApplication::arguments().mid(1)); });
}
