#pragma once

#include <QString>
#include <cstdint>

#include "common/cDIB.h"
#include "platform/avi/FrameGrabber.h"
#include "render/RenderSurface.h"

namespace kestrava {

// The size of the video frame under the preview: the right and bottom edges of the first
// video stream's frame rectangle, 0 until the preview has been switched on with a video
// loaded. Written only by the preview switch. Tests reset them.
extern std::int32_t FrameWidth;
extern std::int32_t FrameHeight;

// The one frame grabber of the preview: it keeps the loaded video open between grabs.
avi::FrameGrabber& previewGrabber();

// The index of the first stream of the kind `StreamType` names ("video" or "audio", any
// case), -1 when there is none or the file cannot be read. A video stream gives Start,
// Length, Width and Height (its frame rectangle's right and bottom edges, or the size of its
// picture format when the rectangle is empty); an audio stream only Start and Length; FPS
// (the file's rate, 0 when it has none) is written whenever the file could be read. An
// unreadable file says "Error geting info for file" with the path and writes nothing.
std::int32_t GetAviStreamInfo(const QString& FileName, const QString& StreamType, std::int32_t& Start,
                              std::int32_t& Length, float& FPS, std::int32_t& Width, std::int32_t& Height);

// Decodes frame `FrameNo` of the file's first video stream into `Dib` (a bitmap of its own
// when none is given) and paints it into `Pic`, which takes the frame's size. -1 takes the
// stream's first frame and writes its number back. Failures are told in the frame grab's
// messages: the file cannot be read or holds no video ("There was an error working with the
// file:"), no decoder, a frame number outside the stream ("Frame not found"), and a frame the
// decoder does not deliver, which is not told while `batchRunning`. A stream whose start or
// length is unknown gives no frame and no message. `Pic` is cleared first.
void GrabAviFrame(const QString& FileName, RenderSurface& Pic, std::int32_t& FrameNo, cDIB* Dib, bool batchRunning);

}  // namespace kestrava
