/*
 * Shows the folder picker again and again with one reused request until the user cancels or names
 * an existing directory; without kBifValidate the first choice ends the loop either way.
 */
#include "common/widgets/BrowseForFolder.h"

#include "platform/UiService.h"

#include <QApplication>
#include <QFileInfo>

namespace kestrava {

QString BrowseForFolder(const QString& StartPath, std::int32_t Flags, QWidget* hWndOwner,
                        const QString& Title) {
  FolderDialogRequest request;
  request.title = Title;
  request.startFolder = StartPath;
  request.owner = hWndOwner;
  request.statusFollows = (Flags & kBifStatusText) != 0;
  for (;;) {
    const FolderDialogResult result = ui().folderDialog(request);
    if (!result.accepted || result.folder.isEmpty()) return QString();
    if (QFileInfo(result.folder).isDir()) return result.folder;
    // A bad choice returns the same empty string as a cancel, so callers cannot tell them apart.
    if (!(Flags & kBifValidate)) return QString();
    QApplication::beep();
    if (Flags & kBifStatusText) request.status = QStringLiteral("Bad Directory");
  }
}

}  // namespace kestrava
