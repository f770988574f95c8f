#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace kestrava {

// Text files from outside come in either encoding the original program met: valid UTF-8
// (a BOM is dropped) is read as UTF-8, anything else as Windows-1252.
QString decodeText(const QByteArray& bytes);
QByteArray encodeWindows1252(const QString& text, bool* lossless = nullptr);

// Splits at CR LF, LF or CR alike. A final line ending does not add an empty line.
QStringList splitLines(const QString& text);

// Reads a whole text file; nullopt when it cannot be opened.
std::optional<QString> readTextFile(const QString& path);

// Writes a file so that a failure half-way never leaves a partial file at `path`: the bytes
// go to a temporary file in the same folder, which then replaces the target.
// On failure returns false, leaves the old file (if any) untouched and sets `error`.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace kestrava
