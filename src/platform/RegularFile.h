#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace kestrava {

// What reading a file the user named gives: its bytes, or why it was not read.
struct RegularFileRead {
  std::optional<QByteArray> bytes;
  // Why the file was not read, to follow the file's name in a message: "it does not exist",
  // "it is a folder", "it is a FIFO, not a regular file", "it is larger than 4 MB", or the
  // system's reason ("Permission denied").
  QString problem;
};

// Reads a whole file, but only a regular file of at most `maxBytes`: a FIFO would wait for a
// writer for ever and a device might never end, so neither is ever opened for a blocking read.
// The kind is checked before the file is opened and again on the opened file, so a name
// swapped for a FIFO in between is still refused.
RegularFileRead readRegularFile(const QString& path, qint64 maxBytes);

}  // namespace kestrava
