#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "common/RegistryClass.h"

namespace kestrava {

// The file manager's menu entry for AVI films, which starts this program with "/auto" and the
// film: it opens the film, makes its ".divx" and ends. The options dialog shows whether it is
// there (IsAtRightClick) and puts it there or takes it away (PutAtRightClick). Every call reads
// the system afresh; the program keeps no state of its own for it.
inline constexpr const char* kVerbName = "Create .divx with subs";

class RightClickVerb {
 public:
  virtual ~RightClickVerb() = default;

  // Whether the entry is there.
  virtual bool IsAtRightClick() = 0;
  // Adds the entry when Wanted and it is missing, removes it when not Wanted and it is there.
  // An entry that is there but starts another program path (the program was moved) is written
  // again. Returns "" when the entry is now as wanted, else what went wrong, in words to show
  // the user.
  [[nodiscard]] virtual QString PutAtRightClick(bool Wanted) = 0;
};

// The path of the running program, which the entry starts.
QString runningProgramPath();

// The entry as the Windows registry holds it, under HKEY_CLASSES_ROOT: the key
// "<ProgID>\shell\Create .divx with subs" of the class that ".avi" names (".avi\shell\..." when
// it names none), with "command" below it whose default value starts the program. A class
// named by ".avi" that has no key of its own gets no entry.
class RegistryVerb : public RightClickVerb {
 public:
  explicit RegistryVerb(RegistryBackend& backend = registryBackend(),
                        QString programPath = runningProgramPath());

  bool IsAtRightClick() override;
  [[nodiscard]] QString PutAtRightClick(bool Wanted) override;

  // The command: the program's folder, "\", its name without extension and ".exe", all in
  // double quotes, then " /auto %1". "%1" stays unquoted: the start-up takes everything after
  // "/auto" as the film's path, blanks included.
  QString commandText() const;

 private:
  // "<ProgID>\shell" or ".avi\shell"; nullopt when ".avi" is missing or names a class that has
  // no key.
  std::optional<QString> verbBase(RegistryClass& reg);

  RegistryBackend* backend_;
  QString programPath_;
};

// The entry as this platform keeps it: the file managers' right-click actions on Linux
// (FileManagerVerb), the registry on Windows.
std::unique_ptr<RightClickVerb> platformRightClickVerb();

}  // namespace kestrava
