#include "platform/TextFile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QThread>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <uchardet.h>
#include <unistd.h>

#include "platform/PendingOutputName.h"

namespace kestrava {
namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five undefined bytes map to
// the C1 control of the same value, as Windows' own conversion does.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeWindows1252(QByteArrayView bytes) {
  QString text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    text.append(b >= 0x80 && b <= 0x9F ? QChar(kCp1252High[b - 0x80]) : QChar(b));
  }
  return text;
}

// The text of valid UTF-8 (a BOM dropped), or none.
std::optional<QString> decodeUtf8(QByteArrayView bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  if (utf8.hasError()) return std::nullopt;
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  return text;
}

// Qt's UTF-16 decoders pass a surrogate without its partner through (a file cut short, or one
// that is no UTF-16 at all); it is no character, and written out it would come back as another
// text. It becomes U+FFFD, as a bad UTF-8 sequence does, so every text read is whole Unicode.
QString withoutLoneSurrogates(QString text) {
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text.at(i);
    if (!c.isSurrogate()) continue;
    if (c.isHighSurrogate() && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
      ++i;
      continue;
    }
    text[i] = QChar::ReplacementCharacter;
  }
  return text;
}

struct ByteOrderMark {
  QByteArrayView bytes;
  QStringConverter::Encoding encoding;
};
// UTF-32 LE before UTF-16 LE, whose mark begins its own.
constexpr std::array<ByteOrderMark, 5> kByteOrderMarks = {{
    {QByteArrayView("\xFF\xFE\x00\x00", 4), QStringConverter::Utf32LE},
    {QByteArrayView("\x00\x00\xFE\xFF", 4), QStringConverter::Utf32BE},
    {QByteArrayView("\xEF\xBB\xBF", 3), QStringConverter::Utf8},
    {QByteArrayView("\xFF\xFE", 2), QStringConverter::Utf16LE},
    {QByteArrayView("\xFE\xFF", 2), QStringConverter::Utf16BE},
}};

// A DOS (OEM) or Mac code page: "IBM852", "CP437" ... "CP869" (CP874 is Windows' Thai as
// well), "MAC-CYRILLIC", "MACINTOSH", "x-mac-...".
bool isDosOrMacCodePage(const QByteArray& upper) {
  if (upper.startsWith("IBM") || upper.startsWith("MAC") || upper.startsWith("X-MAC")) return true;
  if (upper.size() != 5 || !upper.startsWith("CP")) return false;
  bool number = false;
  const int page = upper.mid(2).toInt(&number);
  return number && (page == 437 || (page >= 700 && page < 900 && page != 874));
}

// The code page a file is read in when the detector names `name`. Text files from outside are
// made on Windows, in its ANSI code page, not in a DOS or Mac one; when the detector names one
// of those, it has misread a Windows file (Windows-1252 text with "ö", "ø", "ã" comes out as
// IBM852 or MAC-CENTRALEUROPE, Windows-1251 text as MAC-CYRILLIC): a Cyrillic one is read as
// Windows-1251, any other as Windows-1252.
QByteArray windowsCodePageFor(const QByteArray& name) {
  const QByteArray upper = name.toUpper();
  if (!isDosOrMacCodePage(upper)) return name;
  const bool cyrillic = upper.contains("CYRILLIC") || upper.contains("UKRAINIAN") || upper.endsWith("855") ||
                        upper.endsWith("866");
  return cyrillic ? "WINDOWS-1251" : "WINDOWS-1252";
}

// The code page the detector names, as windowsCodePageFor takes it; "" when it names none. It
// decides long before the end of any subtitle file, so it reads the first megabyte only: a big
// file costs no more.
QByteArray detectedCodePage(QByteArrayView bytes) {
  constexpr qsizetype kDetectorBytes = 1 << 20;
  const uchardet_t detector = uchardet_new();
  if (!detector) return {};
  QByteArray name;
  if (uchardet_handle_data(detector, bytes.data(), static_cast<size_t>(std::min(bytes.size(), kDetectorBytes))) == 0) {
    uchardet_data_end(detector);
    name = uchardet_get_charset(detector);
  }
  uchardet_delete(detector);
  return windowsCodePageFor(name);
}

// Bytes in code page `name` through iconv; none when iconv does not know the name.
std::optional<QString> decodeWithIconv(QByteArrayView bytes, const QByteArray& name) {
  const iconv_t converter = iconv_open("UTF-8", name.constData());
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  QByteArray utf8;
  utf8.reserve(bytes.size() * 2);
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = static_cast<size_t>(bytes.size());
  std::array<char, 16384> block;
  // A null input flushes the state of a code page that shifts (ISO-2022-JP ...).
  bool flushed = false;
  while (!flushed) {
    char* out = block.data();
    size_t outLeft = block.size();
    const bool flushing = inLeft == 0;
    const size_t result = flushing ? iconv(converter, nullptr, nullptr, &out, &outLeft)
                                   : iconv(converter, &in, &inLeft, &out, &outLeft);
    utf8.append(block.data(), static_cast<qsizetype>(block.size() - outLeft));
    if (result != static_cast<size_t>(-1)) {
      flushed = flushing;
    } else if (errno != E2BIG) {
      // A byte the code page leaves undefined, or a sequence cut off at the end.
      if (flushing) break;
      utf8.append("\xEF\xBF\xBD");
      ++in;
      --inLeft;
    }
  }
  iconv_close(converter);
  return QString::fromUtf8(utf8);
}

}  // namespace

QString decodeText(const QByteArray& bytes) {
  if (std::optional<QString> text = decodeUtf8(bytes)) return *text;
  return decodeWindows1252(bytes);
}

QString decodeDetectedText(const QByteArray& bytes) {
  for (const ByteOrderMark& mark : kByteOrderMarks) {
    if (bytes.startsWith(mark.bytes)) {
      QStringDecoder decoder(mark.encoding, QStringDecoder::Flag::Stateless);
      return withoutLoneSurrogates(decoder(QByteArrayView(bytes).sliced(mark.bytes.size())));
    }
  }
  if (std::optional<QString> text = decodeUtf8(bytes)) return *text;
  // Films and pictures are full of NUL bytes, which no 8-bit text holds; the detector would
  // only spend its time on them, and the reader refuses them all the same.
  if (bytes.contains('\0')) return decodeWindows1252(bytes);
  return decodeCodePage(bytes, detectedCodePage(bytes));
}

QString decodeCodePage(const QByteArray& bytes, const QByteArray& name) {
  const QByteArray upper = name.toUpper();
  if (upper.isEmpty() || upper == "ASCII" || upper == "ISO-8859-1" || upper == "WINDOWS-1252") {
    return decodeWindows1252(bytes);
  }
  QStringDecoder named(name.constData(), QStringDecoder::Flag::Stateless);
  if (named.isValid()) return withoutLoneSurrogates(named(bytes));
  if (std::optional<QString> text = decodeWithIconv(bytes, name)) return *text;
  return decodeWindows1252(bytes);
}

QByteArray encodeWindows1252(const QString& text, bool* lossless) {
  QByteArray out;
  out.reserve(text.size());
  bool ok = true;
  for (QChar ch : text) {
    char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out.append(static_cast<char>(u));
      continue;
    }
    int found = -1;
    for (int i = 0; i < 32; ++i) {
      if (kCp1252High[i] == u) found = i;
    }
    if (found >= 0) {
      out.append(static_cast<char>(0x80 + found));
    } else {
      out.append('?');
      ok = false;
    }
  }
  if (lossless) *lossless = ok;
  return out;
}

QStringList splitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    QChar c = text.at(i);
    if (c == u'\r' || c == u'\n') {
      lines.append(text.mid(start, i - start));
      if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
      start = i + 1;
    }
  }
  if (start < n) lines.append(text.mid(start));
  return lines;
}

std::optional<QString> readTextFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  return decodeText(file.readAll());
}

namespace {

// Which the written file is: the file a symbolic link leads to, so the link stays a link.
QString fileBehindLinks(const QString& path) {
  QFileInfo info(path);
  for (int depth = 0; depth < 128 && info.isSymLink(); ++depth) info.setFile(info.symLinkTarget());
  return info.isSymLink() ? path : info.filePath();
}

// Takes the pending file of a write for this process, waiting while another program writes
// the same file. Locks go with their process, so one killed on its way holds none.
bool lockPendingFile(int fd) {
  QDeadlineTimer deadline(std::chrono::seconds(10));
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (deadline.hasExpired()) return false;
    QThread::msleep(2);
  }
  return true;
}

bool writeAll(int fd, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

}  // namespace

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error, Durability durability) {
  auto failed = [error](const QString& reason) {
    if (error) *error = reason;
    return false;
  };
  auto systemError = [&failed] { return failed(QString::fromLocal8Bit(std::strerror(errno))); };
  const QFileInfo existing(path);
  if (existing.exists() && !existing.isWritable()) return failed(QStringLiteral("Existing file %1 is not writable").arg(path));
  if (existing.isDir()) return failed(QStringLiteral("Filename refers to a directory"));
  const QByteArray target = QFile::encodeName(fileBehindLinks(path));
  // One pending file per target, not a new name for every write: a write killed on its way
  // (the program ended outright, the machine off) leaves only that one file, which the next
  // write takes up instead of a new one beside it each time.
  const QByteArray pending = QFile::encodeName(pendingWriteName(QFile::decodeName(target)));
  int fd = -1;
  for (int attempt = 0;; ++attempt) {
    fd = ::open(pending.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return systemError();
    if (!lockPendingFile(fd)) {
      ::close(fd);
      return failed(QStringLiteral("another program is writing it"));
    }
    // While this one waited for the lock, the other writer may have put the file it held in
    // place: the name then names another file, or none.
    struct stat held {}, named {};
    const bool same = ::fstat(fd, &held) == 0 && ::lstat(pending.constData(), &named) == 0 &&
                      held.st_dev == named.st_dev && held.st_ino == named.st_ino;
    if (same && S_ISREG(held.st_mode) && held.st_nlink == 1) break;
    // A pending file of ours is a regular file of one name: anything else at its name (a
    // second name of another file, which would be written over) is put out of the way.
    if (same) ::unlink(pending.constData());
    ::close(fd);
    if (attempt == 100) return failed(QStringLiteral("another program is writing it"));
  }
  // The finished file keeps the mode of the file it replaces, given before the first byte; a
  // new file keeps the usual mode it was made with.
  struct stat old {};
  const bool replaces = ::stat(target.constData(), &old) == 0;
  if ((replaces && ::fchmod(fd, old.st_mode & 07777) != 0) || ::ftruncate(fd, 0) != 0 || !writeAll(fd, bytes) ||
      (durability == Durability::Durable && ::fsync(fd) != 0) ||
      ::rename(pending.constData(), target.constData()) != 0) {
    const int reason = errno;
    ::unlink(pending.constData());
    ::close(fd);
    errno = reason;
    return systemError();
  }
  ::close(fd);
  return true;
}

}  // namespace kestrava
