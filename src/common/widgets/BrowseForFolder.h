#pragma once

#include <QString>
#include <cstdint>

class QWidget;

namespace kestrava {

// Browse flags, by the system's values: a status line that follows the selection, the
// validation of a typed folder name, the newer dialog style.
inline constexpr std::int32_t kBifStatusText = 0x4;
inline constexpr std::int32_t kBifValidate = 0x20;
inline constexpr std::int32_t kBifNewDialogStyle = 0x40;

// Shows the folder picker owned by hWndOwner with StartPath selected (passed on as it is,
// empty included) and returns the chosen folder's path, or "" when the user cancels or the
// choice is not a folder of the file system. With kBifValidate a choice that is not an
// existing folder beeps, says "Bad Directory" on the status line (kBifStatusText) and keeps
// the picker open. It raises nothing.
QString BrowseForFolder(const QString& StartPath, std::int32_t Flags, QWidget* hWndOwner,
                        const QString& Title = QString());

}  // namespace kestrava
