#pragma once

namespace kestrava {

// The web addresses the program itself links to. Links open only these, never a text from a
// language file. The tools ship with the program, so their links lead to our own pages.
inline constexpr const char* kHomePageUrl = "https://kestrava.example.org/";
inline constexpr const char* kDivXMuxUrl = "https://kestrava.example.org/tools.html#divxmux";
inline constexpr const char* kBmpToXSubUrl = "https://kestrava.example.org/tools.html#bmptoxsub";
// The tool-path dialogs: where each tool can be had, and the development kit that holds
// DivXMux.exe (ours, as the tools ship with the program), and a page about bmptoxsub.exe.
inline constexpr const char* kDivXMuxKitUrl = "https://kestrava.example.org/downloads/kestrava-tools.zip";
inline constexpr const char* kBmpToXSubForumUrl = "https://kestrava.example.org/forum/bmptoxsub";

}  // namespace kestrava
