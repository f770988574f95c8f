#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "settings/RightClickVerb.h"

namespace kestrava {

// The entry as a freedesktop desktop entry "Create .divx with subs" in the user's applications
// folder, offered by file managers for AVI video: the MIME type video/x-msvideo and its
// aliases, which the shared MIME database gives to ".avi" and ".divx" files alike. It is not
// listed in the application menus, only among the programs that open such a file.
class DesktopEntryVerb : public RightClickVerb {
 public:
  explicit DesktopEntryVerb(QString applicationsFolder = desktopApplicationsFolder(),
                            QString programPath = runningProgramPath());

  // Whether the entry's file is there.
  bool IsAtRightClick() override;
  // Writes the entry whole or not at all (a temporary file in the same folder, then a rename),
  // or removes it; then lets update-desktop-database index the folder again, when it is
  // installed. The folder is made when it is missing.
  [[nodiscard]] QString PutAtRightClick(bool Wanted) override;

  QString entryPath() const;

  // "$XDG_DATA_HOME/applications"; "~/.local/share/applications" when that variable is unset,
  // empty or not an absolute path.
  static QString desktopApplicationsFolder();
  // The file name of the entry in that folder.
  static QString entryFileName();
  // The entry's Exec value: the program path quoted and escaped, then " /auto %f"; nullopt for
  // a path that a desktop entry cannot carry (a control character, or "=", which no program
  // path in an Exec value may hold).
  static std::optional<QString> execValue(const QString& programPath);
  // The whole entry as written, or nullopt as execValue.
  static std::optional<QByteArray> entryText(const QString& programPath);

 private:
  QString folder_;
  QString programPath_;
};

}  // namespace kestrava
