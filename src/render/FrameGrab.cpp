/*
 * Describes a stream of an AVI file from its header alone, and decodes single frames for painting.
 * GetAviStreamInfo reads the header anew at each call and keeps nothing. GrabAviFrame goes through
 * the shared previewGrabber(), which holds the decoded picture as a packed DIB after a grab; the
 * picture is then made into a cDIB and painted on a surface of its size. A failed grab leaves that
 * surface cleared.
 */
#include "render/FrameGrab.h"

#include "lang/Messages.h"
#include "platform/UiService.h"
#include "platform/avi/AviHeader.h"

namespace kestrava {

std::int32_t FrameWidth = 0;
std::int32_t FrameHeight = 0;

// Made at the first call and shared from then on, so the packed DIB that GrabAviFrame reads is the
// one its own grab() left.
avi::FrameGrabber& previewGrabber() {
  static avi::FrameGrabber grabber;
  return grabber;
}

namespace {

// The picture size a stream's format gives (a BITMAPINFOHEADER: width at 4, height at 8).
bool formatSize(const QByteArray& format, std::int32_t& width, std::int32_t& height) {
  // The last byte read is at 8 + 3, so 12 bytes are enough.
  if (format.size() < 12) return false;
  // Each byte goes through uint8_t first, or one from 0x80 up could be sign-extended and spoil the
  // higher bytes. The bytes 80 02 00 00 give 640.
  const auto le32 = [&](int at) {
    return static_cast<std::int32_t>(static_cast<std::uint8_t>(format[at]) |
                                     (static_cast<std::uint8_t>(format[at + 1]) << 8) |
                                     (static_cast<std::uint8_t>(format[at + 2]) << 16) |
                                     (static_cast<std::uint32_t>(static_cast<std::uint8_t>(format[at + 3])) << 24));
  };
  width = le32(4);
  height = le32(8);
  if (height < 0) height = -height;  // a top-down format
  return width > 0 && height > 0;
}

}  // namespace

std::int32_t GetAviStreamInfo(const QString& FileName, const QString& StreamType, std::int32_t& Start,
                              std::int32_t& Length, float& FPS, std::int32_t& Width, std::int32_t& Height) {
  const avi::HeaderResult read = avi::readAviHeader(FileName);
  if (!read.header) {
    msgBox(QStringLiteral("Error geting info for file") + QStringLiteral("\r\n") + FileName, QString());
    return -1;
  }
  const avi::FileHeader& file = *read.header;
  // A file without a rate has no frame rate to give.
  FPS = file.dwScale != 0 ? static_cast<float>(static_cast<double>(file.dwRate) / file.dwScale) : 0.0f;

  const QString kind = StreamType.toLower();
  // The index counts streams of every kind: with audio at 0 and video at 1, asking for video gives
  // 1.
  for (std::size_t i = 0; i < file.streams.size(); ++i) {
    const avi::StreamHeader& s = file.streams[i];
    if (s.fccType.is("vids") && kind == QLatin1String("video")) {
      Start = static_cast<std::int32_t>(s.dwStart);
      Length = static_cast<std::int32_t>(s.dwLength);
      // formatSize writes both sizes before it tests them, so its failure has to set both back to
      // 0.
      std::int32_t w = s.rcFrame.right, h = s.rcFrame.bottom;
      // Some writers leave the rectangle empty; the picture then has its format's size.
      if ((w <= 0 || h <= 0) && !formatSize(s.format, w, h)) w = h = 0;
      Width = w;
      Height = h;
      return static_cast<std::int32_t>(i);
    }
    if (s.fccType.is("auds") && kind == QLatin1String("audio")) {
      Start = static_cast<std::int32_t>(s.dwStart);
      Length = static_cast<std::int32_t>(s.dwLength);
      return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

void GrabAviFrame(const QString& FileName, RenderSurface& Pic, std::int32_t& FrameNo, cDIB* Dib, bool batchRunning) {
  Pic.Cls();
  // grab() works on a copy, so a failed grab leaves the caller's number as it was.
  std::int32_t frame = FrameNo;
  const avi::GrabStatus status = previewGrabber().grab(FileName, frame);
  switch (status) {
    case avi::GrabStatus::Ok: break;
    case avi::GrabStatus::NoFrameCount: return;
    case avi::GrabStatus::NoDecoder:
      msgBox(GetModuleString(MessageOwner::Module1, 1), QString(), MsgButtons::Ok, MsgIcon::Information);
      return;
    case avi::GrabStatus::FrameNotFound:
      msgBox(GetModuleString(MessageOwner::Module1, 2), QString());
      return;
    case avi::GrabStatus::NotDelivered:
      if (!batchRunning) {
        msgBox(GetModuleString(MessageOwner::Module1, 3) + FileName + QStringLiteral("'"), QString());
      }
      return;
    case avi::GrabStatus::FileError:
      msgBox(GetModuleString(MessageOwner::Module1, 4) + QStringLiteral("\r\n") + FileName, QString(), MsgButtons::Ok,
             MsgIcon::Information);
      return;
  }
  // -1 stood for the first frame: the caller learns its number.
  FrameNo = frame;

  cDIB temporary;
  cDIB& target = Dib ? *Dib : temporary;
  const std::vector<std::uint8_t>& packed = previewGrabber().packedDib();
  // FrameNo is already written here: if the packed DIB cannot be taken over, the caller has the
  // new number and a cleared surface.
  if (!target.CreateFromPackedDIBPointer(packed.data(), packed.size())) return;
  Pic.setWidth(target.Width());
  Pic.setHeight(target.Height());
  if (gdi::DeviceContext* dc = Pic.hdc()) target.Paint(dc, 0, 0);
}

}  // namespace kestrava
