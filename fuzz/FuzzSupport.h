#pragma once

// What every harness shares: raw bytes as Qt types, a scratch folder for the readers that take
// a path, and the check that turns a broken property into a crash, so libFuzzer reports it and
// keeps the input like any other crash.

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace kestrava::fuzz {

inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A file of this process's own scratch folder (below TMPDIR, which scripts/fuzz points at a
// folder in memory). The folder goes when the process ends normally.
QString scratchPath(const QString& name);
// Writes `bytes` there whole (replacing what was there) and returns the path.
QString writeScratch(const QString& name, const QByteArray& bytes);

// The input split at its first `count - 1` bytes of value `separator` (a harness that needs
// several texts, say a section, a key and a file, takes them so); missing parts are empty.
QList<QByteArray> splitInput(const QByteArray& input, char separator, int count);

// The text with every character outside printable ASCII written as \uXXXX, for reports.
QString visible(const QString& text);

[[noreturn]] void broken(const char* file, int line, const char* condition, const QString& detail);

}  // namespace kestrava::fuzz

// A property of the reader's output that must hold for every input.
#define FUZZ_CHECK(condition, detail)                                          \
  do {                                                                         \
    if (!(condition)) ::kestrava::fuzz::broken(__FILE__, __LINE__, #condition, (detail)); \
  } while (0)
