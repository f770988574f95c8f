#pragma once

#include <QString>
#include <cstdint>
#include <vector>

namespace kestrava::tools {

// The time base of an XSUB stream's header: a microsecond. libavformat's AVI reader stamps a
// stream's chunks by counting them in the time base the header gives, and libavcodec's XSUB
// decoder takes that stamp for microseconds when it counts a picture's start from it (the
// packet's times are absolute in its own header); players built on FFmpeg show the picture
// at the stamp plus that start. Only when the header's time base is a microsecond do the two
// cancel, and every picture is shown at its header's time however many chunks come before it.
inline constexpr std::uint32_t kXsubScale = 1;
inline constexpr std::uint32_t kXsubRate = 1000000;

// libavformat writes a subtitle stream's header with the handler "DXSB", the codec's tag, and
// with dwScale and dwRate 0; some DivX players only take the stream with the handler "divx",
// and FFmpeg's readers need the time base above. Sets those three fields of the stream headers
// `streams` (indexes in file order), in place. A ToolError when the header list is not as
// expected.
void setSubtitleStreamHeaders(const QString& path, const std::vector<int>& streams, const QString& where);

// The number of stream lists in an AVI's header list; -1 when it has none that can be read.
int countStreamHeaders(const QString& path);

}  // namespace kestrava::tools
