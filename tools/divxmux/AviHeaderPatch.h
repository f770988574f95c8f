#pragma once

#include <QString>
#include <vector>

namespace kestrava::tools {

// libavformat writes a subtitle stream's header with the handler "DXSB", the codec's tag;
// some DivX players only take the stream with the handler "divx". Sets the fccHandler of the
// stream headers `streams` (indexes in file order) to "divx", in place. A ToolError when the
// header list is not as expected.
void setSubtitleHandlers(const QString& path, const std::vector<int>& streams, const QString& where);

// The number of stream lists in an AVI's header list; -1 when it has none that can be read.
int countStreamHeaders(const QString& path);

}  // namespace kestrava::tools
