#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace kestrava::tools {

// An output file that appears at its name only when it is complete. The data goes to a
// temporary file beside the target (named as platform/PendingOutputName.h has it, so that the
// program can find what a tool that was killed outright left); commit() renames it over the
// target (replacing an old file). Until then any failure, an exception or a SIGINT, SIGTERM or
// SIGHUP, removes the temporary file and leaves an older file at the target name as it was: it
// may be the user's film from an earlier run, and the program tells a new output from an old
// one by the file's identity and time, not by its presence. An input of the run (see
// InputFile.h) is never replaced, and a target that is not a regular file is refused.
class PendingOutput {
 public:
  // `target` as given on the command line. Throws a ToolError when the folder cannot take it,
  // the name is empty, or it names an input or something other than a regular file. Inputs
  // known before the run starts should be noted first (noteInput).
  explicit PendingOutput(const QString& target);
  ~PendingOutput();
  PendingOutput(const PendingOutput&) = delete;
  PendingOutput& operator=(const PendingOutput&) = delete;

  const QString& target() const { return target_; }
  const QString& tempPath() const { return temp_; }
  // Writes the pieces one after another into the temporary file, from its start.
  void write(const std::vector<QByteArrayView>& pieces);
  // Sets about `bytes` aside on the disk for a large output before it is written piece by
  // piece: the file system then finds every piece's place at once instead of a page at a
  // time. What is not written is given back by commit(). Where the disk cannot set it aside,
  // nothing changes: the writing finds its room as it goes.
  void reserve(std::int64_t bytes);
  void commit();

 private:
  QString target_;
  QString temp_;
  bool committed_ = false;
  bool reserved_ = false;
};

}  // namespace kestrava::tools
