#pragma once

// The big film of the benchmarks: a noisy test picture at 720x576 and 25 fps, mpeg4 at about
// 7 Mbit/s with a key frame every second, and a tone as mp3: about 536 MB for 600 seconds.
// Made with the ffmpeg command line; false when ffmpeg fails.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace kestrava::bench {

inline bool makeBenchFilm(const QString& path, int seconds) {
  const QString d = QString::number(seconds);
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start("ffmpeg", {"-v", "error", "-y", "-threads", "4", "-f", "lavfi", "-i",
                     "testsrc2=size=720x576:rate=25:duration=" + d + ",noise=alls=12:allf=t", "-f", "lavfi", "-i",
                     "sine=frequency=440:sample_rate=44100:duration=" + d, "-c:v", "mpeg4", "-b:v", "7M", "-maxrate",
                     "8M", "-bufsize", "4M", "-g", "25", "-c:a", "libmp3lame", "-b:a", "128k", "-f", "avi", path});
  return p.waitForStarted(-1) && p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace kestrava::bench
