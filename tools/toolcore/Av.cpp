/*
 * Turns FFmpeg's error codes and local paths into the forms the tools pass on, and limits libav's
 * own logging to fatal messages.
 */
#include "toolcore/Av.h"

#include <QFileInfo>

namespace kestrava::tools {

QString avError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return QString::fromLocal8Bit(text);
}

QByteArray avFileUrl(const QString& path) {
  return "file:" + QFileInfo(path).absoluteFilePath().toLocal8Bit();
}

void quietLibav() { av_log_set_level(AV_LOG_FATAL); }

}  // namespace kestrava::tools
