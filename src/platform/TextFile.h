#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace kestrava {

// Text files from outside come in either encoding the original program met: valid UTF-8
// (a BOM is dropped) is read as UTF-8, anything else as Windows-1252.
QString decodeText(const QByteArray& bytes);

// Text made on another machine in that machine's own code page, which nothing in the file
// names (subtitle files): a byte-order mark decides (UTF-8, UTF-16 LE/BE, UTF-32 LE/BE; the
// mark is dropped); else valid UTF-8 is UTF-8; else the code page a charset detector (uchardet)
// names, read with `decodeCodePage`; a DOS or Mac code page named is read as Windows-1251 when
// it is a Cyrillic one, else as Windows-1252 (such files are made on Windows). Bytes holding
// NUL are no 8-bit text and are read as Windows-1252 unasked.
QString decodeDetectedText(const QByteArray& bytes);

// Bytes in the code page `name` ("WINDOWS-1251", "GB18030" ...): through Qt's converter when it
// knows the name, else through iconv; Windows-1252 when neither knows it, and for "", "ASCII"
// and "ISO-8859-1" (what Windows files so named hold). A byte the code page leaves undefined
// becomes U+FFFD.
QString decodeCodePage(const QByteArray& bytes, const QByteArray& name);
QByteArray encodeWindows1252(const QString& text, bool* lossless = nullptr);

// Splits at CR LF, LF or CR alike. A final line ending does not add an empty line.
QStringList splitLines(const QString& text);

// Reads a whole text file; nullopt when it cannot be opened.
std::optional<QString> readTextFile(const QString& path);

// Writes a file so that a failure half-way never leaves a partial file at `path`: the bytes
// go to the file's one pending file in the same folder (pendingWriteName), which then replaces
// the target. The file a symbolic link leads to is written, and a replaced file's mode is kept;
// a file that exists and cannot be written is refused. Two programs writing one file take turns.
// A write killed on its way leaves only that pending file, and the next write takes it up.
// On failure returns false, leaves the old file (if any) untouched and sets `error`.
//
// `Durable`: the bytes reach the disk before the file takes the name, so a power loss leaves
// the old file or the new one (settings, documents). `Scratch`: a file of one run that the run
// itself reads a moment later (the batch file, its log, a bitmap for the tools), which a power
// loss ends anyway; readers still never see half a file, and nothing waits for the disk.
enum class Durability { Durable, Scratch };
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr,
                         Durability durability = Durability::Durable);

}  // namespace kestrava
