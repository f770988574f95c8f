#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <variant>
#include <vector>

namespace kestrava {

// Root keys, by the values the system gives their handles.
inline constexpr std::uint32_t kHkeyClassesRoot = 0x80000000u;
inline constexpr std::uint32_t kHkeyCurrentUser = 0x80000001u;
inline constexpr std::uint32_t kHkeyLocalMachine = 0x80000002u;
inline constexpr std::uint32_t kHkeyUsers = 0x80000003u;
inline constexpr std::uint32_t kHkeyCurrentConfig = 0x80000005u;

// Value types as the registry stores them; every other type is read as binary.
inline constexpr std::int32_t kRegSz = 1;
inline constexpr std::int32_t kRegExpandSz = 2;
inline constexpr std::int32_t kRegBinary = 3;
inline constexpr std::int32_t kRegDword = 4;
inline constexpr std::int32_t kRegDwordBigEndian = 5;
inline constexpr std::int32_t kRegMultiSz = 7;

// Result codes of the registry calls (the system's numbers).
inline constexpr long kRegOk = 0;
inline constexpr long kRegNotFound = 2;
inline constexpr long kRegAccessDenied = 5;
inline constexpr long kRegInvalidHandle = 6;
inline constexpr long kRegInvalidData = 13;
inline constexpr long kRegBadPath = 161;
inline constexpr long kRegMoreData = 234;

// The error numbers the class raises: the object-error base plus 18001 and 18003.
inline constexpr std::int32_t kRegErrInvalidKeyName = static_cast<std::int32_t>(0x80044651u);
inline constexpr std::int32_t kRegErrComponentFailure = static_cast<std::int32_t>(0x80044653u);

// A value crossing the class's interface: nothing (an omitted default), text, a 32-bit
// number, or bytes.
using RegistryValue = std::variant<std::monostate, QString, std::int32_t, QByteArray>;

// A failure the class raises to its caller, with the number, source and description callers
// show or test.
class RegistryError : public std::runtime_error {
 public:
  RegistryError(std::int32_t number, QString source, QString description);
  std::int32_t number() const { return number_; }
  const QString& source() const { return source_; }
  const QString& description() const { return description_; }

 private:
  std::int32_t number_;
  QString source_;
  QString description_;
};

// The stored form of one value: its type and its bytes. Text types hold UTF-8 with the
// terminating NUL; numbers four bytes in the machine's order.
struct RegistryData {
  std::int32_t type = 0;
  QByteArray bytes;
};

// The registry the class works on. Keys are paths of names joined by "\" below a root key
// (empty names the root itself); key and value names are matched without regard to case.
// Each call stands in for one registry function and returns its result code (0 success).
// On Windows the system registry would be a second implementation.
class RegistryBackend {
 public:
  virtual ~RegistryBackend() = default;
  // Creates the key and every missing key above it, or opens it when it exists.
  virtual long createKey(std::uint32_t root, const QString& path) = 0;
  // Whether the key can be opened with the given access (the class's masks).
  virtual long openKey(std::uint32_t root, const QString& path, std::uint32_t access) = 0;
  // Deletes one key; fails while it still has subkeys.
  virtual long deleteKey(std::uint32_t root, const QString& path) = 0;
  virtual long deleteValue(std::uint32_t root, const QString& path, const QString& name) = 0;
  virtual long subKeys(std::uint32_t root, const QString& path, QStringList& names) = 0;
  // Value names in the order they were first written; the default value has the empty name.
  virtual long valueNames(std::uint32_t root, const QString& path, QStringList& names) = 0;
  virtual long queryValue(std::uint32_t root, const QString& path, const QString& name,
                          RegistryData& data) = 0;
  // Writes into an existing key.
  virtual long setValue(std::uint32_t root, const QString& path, const QString& name,
                        const RegistryData& data) = 0;
};

// A registry held in memory: tests, and the program on systems without a registry. Subkeys
// are listed in the order of their lower-case names, as the system lists them.
class InMemoryRegistry : public RegistryBackend {
 public:
  long createKey(std::uint32_t root, const QString& path) override;
  long openKey(std::uint32_t root, const QString& path, std::uint32_t access) override;
  long deleteKey(std::uint32_t root, const QString& path) override;
  long deleteValue(std::uint32_t root, const QString& path, const QString& name) override;
  long subKeys(std::uint32_t root, const QString& path, QStringList& names) override;
  long valueNames(std::uint32_t root, const QString& path, QStringList& names) override;
  long queryValue(std::uint32_t root, const QString& path, const QString& name,
                  RegistryData& data) override;
  long setValue(std::uint32_t root, const QString& path, const QString& name,
                const RegistryData& data) override;

 private:
  struct Key {
    QString name;
    std::map<QString, Key> children;  // by lower-case name
    std::vector<std::pair<QString, RegistryData>> values;
  };
  // The key at `path`, or nullptr; `result` says why not (bad handle, bad path, missing).
  Key* find(std::uint32_t root, const QString& path, long& result);
  std::map<std::uint32_t, Key> roots_;
};

// The registry the program uses when a RegistryClass is made without one: on this platform
// a process-wide in-memory registry. Tests may install their own (not owned; nullptr goes
// back to the process-wide one).
RegistryBackend& registryBackend();
void setRegistryBackend(RegistryBackend* backend);

// Reads and writes the registry below one root key. Each call opens what it needs and
// closes it again; nothing is cached. An empty key name in CreateKey, DeleteKey and
// SetValue raises kRegErrInvalidKeyName; any other failure inside raises
// kRegErrComponentFailure; registry failures themselves give false, 0, an empty list or the
// default.
class RegistryClass {
 public:
  RegistryClass();  // over registryBackend()
  explicit RegistryClass(RegistryBackend& backend);

  void Init(std::uint32_t hRoot) { root_ = hRoot; }
  std::uint32_t RootKey() const { return root_; }
  void setRootKey(std::uint32_t hRoot) { root_ = hRoot; }

  bool CreateKey(const QString& KeyName);
  bool DeleteKey(const QString& KeyName, bool Recursive);
  bool DeleteValue(const QString& KeyName, const QString& ValueName);
  // The names of the key's direct subkeys (the list is emptied first); the count.
  std::int32_t GetAllSubKeys(const QString& KeyName, QStringList& SubKeys);
  std::int32_t GetAllValueNames(const QString& KeyName, QStringList& ValueNames);
  // The value as its stored type: text for 1, 2 (environment references expanded) and 7
  // (NUL-separated, the list's last NUL dropped), a number for 4 and 5, bytes otherwise;
  // Default when the key or the value is missing. ValueName "" reads the default value.
  RegistryValue GetValue(const QString& KeyName, const QString& ValueName,
                         const RegistryValue& Default = {});
  bool KeyExists(const QString& KeyName);
  // Types 1 and 2 store text, as type 2 exactly when it holds "%...%"; 3 bytes; 4 and 5 a
  // number (as type 4). Any other type, or a value of the wrong kind, writes nothing.
  bool SetValue(const QString& KeyName, const QString& ValueName, const RegistryValue& Value,
                std::int32_t ValueType);
  // The stored type, or 0 for a missing key or value.
  std::int32_t ValueType(const QString& KeyName, const QString& ValueName);

  // "<executable name>.CRegistry", the source of every error the class raises.
  static QString errorSource();

 private:
  using ListCall = long (RegistryBackend::*)(std::uint32_t, const QString&, QStringList&);
  long DeleteKeyTree(const QString& KeyName);
  std::int32_t listNames(const QString& KeyName, std::uint32_t access, ListCall list,
                         QStringList& names);
  [[noreturn]] static void raiseInvalidKeyName();
  template <typename F>
  auto guarded(F&& body) -> decltype(body());

  RegistryBackend* backend_;
  std::uint32_t root_ = kHkeyClassesRoot;
};

}  // namespace kestrava
