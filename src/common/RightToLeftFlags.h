#pragma once

#include <array>

namespace kestrava {

// Right-to-left text per tab index: nine slots, of which 0 to 7 have settings keys. The
// subtitle documents hold them and the settings read and write them; neither builds on the
// other, so the type lies below both.
inline constexpr int kRightToLeftSlots = 9;
using RightToLeftFlags = std::array<bool, kRightToLeftSlots>;

}  // namespace kestrava
