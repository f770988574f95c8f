#pragma once

namespace kestrava {

// The web addresses the program itself links to. Links open only these, never a text from a
// language file. The tools ship with the program, so their links lead to our own pages.
inline constexpr const char* kHomePageUrl = "https://kestrava.example.org/";
inline constexpr const char* kDivXMuxUrl = "https://kestrava.example.org/tools.html#divxmux";
inline constexpr const char* kBmpToXSubUrl = "https://kestrava.example.org/tools.html#bmptoxsub";

}  // namespace kestrava
