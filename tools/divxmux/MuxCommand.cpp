/*
 * Turns the muxer's command line into a list of stream sources and one output path, or throws a
 * ToolError with the command-line exit code. A cursor walks the arguments once, from left to
 * right; the main loop takes a switch, then has the cursor read that switch's operands in their
 * fixed order: number, name, file. Positions count from 1 in messages. Rules that need the whole
 * line, such as a missing video or an output that is also an input, are checked after the loop.
 */
#include "MuxCommand.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "toolcore/InputFile.h"
#include "toolcore/ToolError.h"
#include "toolcore/VisibleText.h"

namespace kestrava::tools {
namespace {

// Keeps a reference to the list, so the list must outlive the reader. take() does not check the
// end; callers test atEnd() first.
class ArgReader {
 public:
  explicit ArgReader(const QStringList& args) : args_(args) {}
  bool atEnd() const { return i_ >= args_.size(); }
  int position() const { return int(i_) + 1; }
  QString take() { return args_[i_++]; }

  QString where(int position) const { return QString("argument %1").arg(position); }

  QString need(const QString& sw, const QString& what) {
    if (atEnd()) {
      // Names the position just past the end: with three arguments, a missing operand is reported
      // at argument 4.
      throw ToolError(where(position()), QString("%1 needs %2").arg(sw, what), kExitCommandLine);
    }
    return take();
  }

  // A file name: refused when empty, before any work ("-o ''" must not mux a whole film).
  QString file(const QString& sw, const QString& what) {
    // Noted before need() moves the cursor, so that the error points at the empty argument itself.
    const int at = position();
    QString name = need(sw, what);
    if (name.isEmpty()) throw ToolError(where(at), QString("%1 needs %2, not an empty name").arg(sw, what), kExitCommandLine);
    return name;
  }

  QString name(const QString& sw) {
    const int at = position();
    QString text = need(sw, "a stream name in parentheses");
    if (!text.startsWith('(')) {
      throw ToolError(where(at), QString("%1 needs a stream name in parentheses, not %2").arg(sw, quoteShort(text)),
                      kExitCommandLine);
    }
    // Joins pieces with one blank until one ends in ")": "(My" and "Film)" give "My Film". "()" is
    // accepted as an empty name.
    while (!(text.size() >= 2 && text.endsWith(')'))) {
      if (atEnd()) {
        throw ToolError(where(at), QString("the stream name %1 has no closing parenthesis").arg(quoteShort(text)),
                        kExitCommandLine);
      }
      text += ' ' + take();
    }
    return text.mid(1, text.size() - 2);
  }

  int number(const QString& sw) {
    const int at = position();
    const QString text = need(sw, "a stream number such as #1");
    // At most four digits, so toInt() cannot overflow; "#0" matches but is refused by the test for
    // less than 1.
    static const QRegularExpression re(R"(^#(\d{1,4})$)");
    const auto m = re.match(text);
    if (!m.hasMatch() || m.captured(1).toInt() < 1) {
      throw ToolError(where(at), QString("%1 needs a stream number such as #1, not %2").arg(sw, quoteShort(text)),
                      kExitCommandLine);
    }
    return m.captured(1).toInt();
  }

 private:
  const QStringList& args_;
  qsizetype i_ = 0;
};

}  // namespace

MuxCommand parseMuxCommand(const QStringList& args) {
  MuxCommand cmd;
  ArgReader in(args);
  // Positions start at 1, so 0 means the switch has not been seen.
  int videoAt = 0, outputAt = 0;
  while (!in.atEnd()) {
    const int at = in.position();
    const QString arg = in.take();
    const QString sw = arg.toLower();
    MuxSource s;
    s.argument = at;
    if (sw == "-v") {
      if (videoAt) {
        throw ToolError(in.where(at), QString("a second -v; the video was already given as argument %1").arg(videoAt),
                        kExitCommandLine);
      }
      videoAt = at;
      s.kind = MuxSource::Kind::Video;
      s.name = in.name(arg);
      s.path = in.file(arg, "the AVI file after the stream name");
    } else if (sw == "-a") {
      s.kind = MuxSource::Kind::Audio;
      s.number = in.number(arg);
      s.name = in.name(arg);
      s.path = in.file(arg, "the AVI file after the stream name");
    } else if (sw == "-s") {
      // `at` counts from 1, so as an index from 0 it is the argument after the switch: for "-s" at
      // args[0], `at` is 1.
      if (!in.atEnd() && args[at].startsWith('#')) {
        s.kind = MuxSource::Kind::Subtitle;
        s.number = in.number(arg);
        s.name = in.name(arg);
        s.path = in.file(arg, "the AVI file after the stream name");
      } else {
        s.kind = MuxSource::Kind::NewSubtitle;
        s.name = in.name(arg);
        s.path = in.file(arg, "a \".xsub\", \".idx\" or linker file after the stream name");
      }
    } else if (sw == "-o") {
      if (outputAt) {
        throw ToolError(in.where(at), QString("a second -o; the output was already given as argument %1").arg(outputAt),
                        kExitCommandLine);
      }
      outputAt = at;
      cmd.output = in.file(arg, "the output file");
      // The output is not a source, so it must skip the push_back below.
      continue;
    } else if (arg.startsWith('-')) {
      throw ToolError(in.where(at), QString("unknown switch %1").arg(quoteShort(arg)), kExitCommandLine);
    } else {
      throw ToolError(in.where(at), QString("unexpected argument %1 (switches are -v, -a, -s and -o)").arg(quoteShort(arg)),
                      kExitCommandLine);
    }
    cmd.sources.push_back(s);
  }
  if (!videoAt) throw ToolError({}, "no video stream: the command line needs -v (name) \"file.avi\"", kExitCommandLine);
  if (!outputAt) throw ToolError({}, "no output: the command line needs -o \"file.divx\"", kExitCommandLine);
  // Compared only now because -o may stand before the inputs.
  for (const MuxSource& s : cmd.sources) {
    if (sameFile(s.path, cmd.output)) {
      throw ToolError(QString("argument %1").arg(s.argument), "the output would replace this input file",
                      kExitCommandLine);
    }
  }
  return cmd;
}

}  // namespace kestrava::tools
