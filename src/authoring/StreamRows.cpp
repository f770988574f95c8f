/*
 * Turns a parsed AVI header into the rows of the stream panel. streamRows sorts each stream into a
 * kind by its type and name, then builds the details text from the helpers for rates, lengths and
 * numbers. The video standard is passed in, so it has to be settled from the file's rate
 * beforehand.
 */
#include "authoring/StreamRows.h"

#include <cmath>

#include "common/NumberText.h"

namespace kestrava {

QString MakeTime(float Seconds) {
  std::int64_t whole = static_cast<std::int64_t>(Seconds);
  const float fraction = Seconds - static_cast<float>(whole);
  std::int64_t ms = roundHalfEven(static_cast<double>(fraction * 1000.0f));
  // The carry comes before the split into hours, minutes and seconds, so it can run through all of
  // them: 59.9996 gives 00:01:00.000.
  if (ms >= 1000) {
    whole += 1;
    ms -= 1000;
  }
  const std::int64_t h = whole / 3600, m = (whole % 3600) / 60, s = whole % 60;
  return QStringLiteral("%1:%2:%3.%4")
      .arg(h, 2, 10, QLatin1Char('0'))
      .arg(m, 2, 10, QLatin1Char('0'))
      .arg(s, 2, 10, QLatin1Char('0'))
      .arg(ms, 3, 10, QLatin1Char('0'));
}

VideoStandard videoStandardFor(double framesPerSecond) {
  // 24.6 rounds to 25 and is PAL; 23.976 rounds to 24 and, like a missing rate of 0, gets the NTSC
  // defaults.
  if (roundHalfEven(framesPerSecond) == 25) return VideoStandard{576, QStringLiteral("PAL"), 1};
  return VideoStandard{};
}

namespace {

// Units a second of a rate given as rate / scale; 0 when either is 0.
double perSecond(std::uint32_t rate, std::uint32_t scale) {
  if (rate == 0 || scale == 0) return 0;
  return double(rate) / double(scale);
}

}  // namespace

double fileFrameRate(const avi::FileHeader& header) { return perSecond(header.dwRate, header.dwScale); }

QString shortestNumber(double value, const QLocale& locale) {
  QLocale l = locale;
  l.setNumberOptions(QLocale::OmitGroupSeparator);
  return l.toString(value, 'f', QLocale::FloatingPointShortest);
}

namespace {

bool isSubtitleName(const QString& name) {
  return name.left(8).toUpper() == QLatin1String("SUBTITLE");
}

double lengthSeconds(const avi::StreamHeader& s) {
  const double rate = perSecond(s.dwRate, s.dwScale);
  // 1500 units at 25 a second last 60 seconds; the zero check avoids a division by zero.
  return rate == 0 ? 0 : double(s.dwLength) / rate;
}

// A stream of compressed audio counts its rate in packets (MP3: 44100 / 1152 = 38.28 a
// second); the stream's format (WAVEFORMATEX) holds the sample rate itself. Without one the
// rate of the stream header is the sample rate, as it is for PCM.
double samplesPerSecond(const avi::StreamHeader& s) {
  if (s.format.size() >= 8) {
    // The sample rate is the little-endian 32-bit number at bytes 4 to 7, which is why at least 8
    // bytes are required. Assembling it by byte avoids any dependence on alignment or host byte
    // order.
    const auto* b = reinterpret_cast<const unsigned char*>(s.format.constData()) + 4;
    const std::uint32_t rate = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                               std::uint32_t(b[3]) << 24;
    if (rate != 0) return rate;
  }
  return perSecond(s.dwRate, s.dwScale);
}

}  // namespace

StreamListing streamRows(const avi::FileHeader& header, const QString& videoSystem, const QLocale& locale) {
  StreamListing listing;
  const double fps = fileFrameRate(header);
  for (const avi::StreamHeader& s : header.streams) {
    StreamRow row;
    row.name = s.name;
    const QString size = QStringLiteral("%1 x %2 - ").arg(s.rcFrame.right).arg(s.rcFrame.bottom);
    // Has to be tested before the plain video case, since subtitle streams carry the video type
    // too and only the name sets them apart. Their length is shown as the raw count, not as a
    // time.
    if (s.fccType.is("vids") && isSubtitleName(s.name)) {
      row.kind = kKindSubtitle;
      row.details = size + QStringLiteral("Lenght: %1").arg(s.dwLength);
    } else if (s.fccType.is("vids") || s.fccType.is("auds")) {
      const QString length = MakeTime(static_cast<float>(lengthSeconds(s)));
      if (s.fccType.is("vids")) {
        row.kind = kKindVideo;
        // The rate comes from the file header, while the length uses the stream's own rate.
        // Rounding to three decimals first turns 24000/1001 into 23.976 rather than a long
        // fraction.
        row.details = size + videoSystem + QStringLiteral(" - ") +
                      shortestNumber(std::round(fps * 1000.0) / 1000.0, locale) +
                      QStringLiteral(" fps, Length: ") + length;
      } else {
        row.kind = kKindAudio;
        row.details = QStringLiteral("SamplesPerSec: ") + shortestNumber(samplesPerSecond(s), locale) +
                      QStringLiteral(", Length: ") + length;
      }
    } else {
      row.kind = kKindUnknown;
    }
    listing.rows.push_back(std::move(row));
  }
  return listing;
}

}  // namespace kestrava
