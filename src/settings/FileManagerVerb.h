#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "settings/RightClickVerb.h"

namespace kestrava {

// The entry as the file managers' own right-click actions, in the user's data folder. None of
// them is an application, so none can become what opens a film (a desktop entry with a MIME
// type in the applications folder would: GLib makes it the default wherever the user chose
// none). The files, below the data folder:
// - "kio/servicemenus/kestrava.CreateDivxWithSubs.desktop": a service menu of KDE's Dolphin,
//   for AVI video (video/x-msvideo and every other name the shared MIME database has had for
//   it, which it gives to ".avi" and ".divx" files alike). Executable, as Dolphin requires.
// - "file-manager/actions/kestrava.CreateDivxWithSubs.desktop": a FileManager-Actions action
//   for the same types, read by Caja (with caja-actions), PCManFM and PCManFM-Qt.
// - "nautilus/scripts/Create .divx with subs" and "nemo/scripts/Create .divx with subs": one
//   shell script in the Scripts menu of Nautilus and of Nemo, which offer a script for every
//   file; the script itself turns down what is not an AVI film, saying so.
// Thunar keeps its actions in a file of the user's own settings, which the program leaves
// alone; other file managers do not show the entry.
class FileManagerVerb : public RightClickVerb {
 public:
  explicit FileManagerVerb(QString dataFolder = userDataFolder(), QString programPath = runningProgramPath());

  // Whether every file of the entry is there, or the entry of an earlier version of the
  // program (oldEntryPath), which the next PutAtRightClick(true) turns into these files.
  bool IsAtRightClick() override;
  // Writes each file that is missing or holds anything else, each whole or not at all (a
  // temporary file in its folder, then a rename), making the folders that are missing; or
  // removes every one that is there. Either way the entry of an earlier version is removed,
  // and update-desktop-database, when it is installed, indexes its folder again. Every step
  // runs even when one before it failed; what failed is named, one line each.
  [[nodiscard]] QString PutAtRightClick(bool Wanted) override;

  // One file of the entry: its place, what it holds, and whether it must be executable.
  struct MenuFile {
    QString path;
    QByteArray text;
    bool executable = false;
  };
  // The files that start `programPath`, below `dataFolder`; nullopt for a program path that a
  // service menu's Exec value cannot carry (a control character, or "=", which no program path
  // in an Exec value may hold).
  static std::optional<std::vector<MenuFile>> menuFiles(const QString& dataFolder, const QString& programPath);
  // Where those files go, in the same order.
  QStringList entryPaths() const;
  // "applications/kestrava.CreateDivxWithSubs.desktop": the entry that earlier versions wrote.
  QString oldEntryPath() const;

  // "$XDG_DATA_HOME"; "~/.local/share" when that variable is unset, empty or not an absolute
  // path.
  static QString userDataFolder();
  // The service menu's Exec value: the program path quoted and escaped by freedesktop.org's
  // Desktop Entry rules for Exec, then " /auto %f".
  static std::optional<QString> serviceMenuExec(const QString& programPath);
  // The FileManager-Actions Exec value: the program path in single quotes for GLib's shell
  // parser, '%' doubled and the key-file escapes made, then " /auto %f".
  static std::optional<QString> fileManagerActionExec(const QString& programPath);
  // The Nautilus and Nemo script.
  static QByteArray scriptText(const QString& programPath);

 private:
  QString folder_;
  QString programPath_;
};

}  // namespace kestrava
