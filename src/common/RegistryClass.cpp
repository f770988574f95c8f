/*
 * Reads and writes registry-style keys and typed values through a replaceable backend, with an
 * in-memory tree as the default. RegistryClass converts between RegistryValue and stored bytes and
 * turns backend result codes into booleans, counts or defaults, while the backend does the finding
 * and storing. Objects made without an explicit backend take the one installed at that moment, so
 * setRegistryBackend has to run before they are constructed. Objects on the default tree share its
 * contents for the life of the process.
 */
#include "common/RegistryClass.h"

#include "common/NamedEntries.h"
#include "platform/ProgramFolder.h"

#include <QtEndian>

namespace kestrava {
namespace {

// Access the class asks for when it opens a key: query values, enumerate subkeys, and
// everything needed to change a key.
constexpr std::uint32_t kKeyQueryValue = 0x1;
constexpr std::uint32_t kKeyEnumerateSubKeys = 0x8;
constexpr std::uint32_t kKeyChange = 0x3F;

// Seven consecutive handles are accepted; the in-memory registry answers kRegInvalidHandle for
// others.
bool isRootKey(std::uint32_t root) { return root >= 0x80000000u && root <= 0x80000006u; }

// %NAME% becomes the environment variable NAME where it is set; anything else, an unset
// name and a lone "%" included, stays as written.
QString ExpandEnvString(const QString& text) {
  // With HOME set to "/h" and x unset, "5%x%HOME%" first copies "5" and "%x", resumes at the
  // second "%", and ends as "5%x/h". Inserted text is not scanned again, so a value holding "%"
  // cannot start another expansion.
  QString out;
  qsizetype i = 0;
  while (i < text.size()) {
    const qsizetype open = text.indexOf(u'%', i);
    if (open < 0) break;
    const qsizetype close = text.indexOf(u'%', open + 1);
    if (close < 0) break;
    out += text.mid(i, open - i);
    const QString name = text.mid(open + 1, close - open - 1);
    if (!name.isEmpty() && qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
      out += qEnvironmentVariable(name.toLocal8Bit().constData());
      i = close + 1;
    } else {
      // The closing "%" may open the next reference.
      out += text.mid(open, close - open);
      i = close;
    }
  }
  // Both breaks leave i at the first character not yet copied, so the tail is appended here.
  out += text.mid(i);
  return out;
}

std::uint32_t SwapDword(std::uint32_t value) { return qbswap(value); }

// A text is stored as expandable when a second "%" stands at least two places after the
// first one, so "%a%" is and "%%" or "100%" is not.
bool holdsEnvReference(const QString& text) {
  const qsizetype first = text.indexOf(u'%');
  return first >= 0 && text.indexOf(u'%', first + 2) >= 0;
}

// Numbers become decimal text and bytes are read as UTF-8; a value holding none of the three types
// gives an empty text.
QString valueAsText(const RegistryValue& value) {
  if (const auto* text = std::get_if<QString>(&value)) return *text;
  if (const auto* number = std::get_if<std::int32_t>(&value)) return QString::number(*number);
  if (const auto* bytes = std::get_if<QByteArray>(&value)) return QString::fromUtf8(*bytes);
  return QString();
}

// Text as stored: its bytes and the terminating NUL read back without that NUL (the stored
// size less one), whatever NULs it holds inside.
QString storedText(const QByteArray& bytes) {
  // The last byte is dropped without a look at it, and the lower bound of 0 keeps empty data from
  // asking for a negative length.
  return QString::fromUtf8(bytes.left(std::max<qsizetype>(bytes.size() - 1, 0)));
}

std::uint32_t storedDword(const QByteArray& bytes) {
  // Data shorter than four bytes is filled with zeros at the high end, so the bytes 34 12 read as
  // 0x1234; bytes after the fourth are ignored.
  QByteArray four = bytes.left(4);
  four.resize(4, '\0');
  return qFromLittleEndian<std::uint32_t>(four.constData());
}

}  // namespace

// The base class is initialised before the members, so the description is copied into it before
// being moved from.
RegistryError::RegistryError(std::int32_t number, QString source, QString description)
    : std::runtime_error(description.toStdString()),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)) {}

// ---- the in-memory registry ----

InMemoryRegistry::Key* InMemoryRegistry::find(std::uint32_t root, const QString& path,
                                               long& result) {
  // On failure the result is null and `result` holds the reason; an empty path means the root
  // itself. The pointer leads into the tree and must not be used after its key is erased.
  if (!isRootKey(root)) {
    result = kRegInvalidHandle;
    return nullptr;
  }
  Key* key = &roots_[root];
  if (path.isEmpty()) {
    result = kRegOk;
    return key;
  }
  for (const QString& name : path.split(u'\\')) {
    // A leading, trailing or doubled backslash yields an empty name, which is a bad path and not a
    // key that was not found.
    if (name.isEmpty()) {
      result = kRegBadPath;
      return nullptr;
    }
    // Children are filed under their lower-case names, which makes the lookup ignore case; the
    // spelling to show is kept in Key::name.
    auto it = key->children.find(name.toLower());
    if (it == key->children.end()) {
      result = kRegNotFound;
      return nullptr;
    }
    key = &it->second;
  }
  result = kRegOk;
  return key;
}

long InMemoryRegistry::createKey(std::uint32_t root, const QString& path) {
  if (!isRootKey(root)) return kRegInvalidHandle;
  const QStringList names = path.isEmpty() ? QStringList() : path.split(u'\\');
  // All names are checked before the first key is made, so a bad path leaves no part of itself
  // behind.
  for (const QString& name : names)
    if (name.isEmpty()) return kRegBadPath;
  Key* key = &roots_[root];
  for (const QString& name : names) {
    Key& child = key->children[name.toLower()];
    // Key names are never empty here, so an empty one marks a child just inserted. An existing key
    // keeps the spelling it was first created with.
    if (child.name.isEmpty()) child.name = name;
    key = &child;
  }
  return kRegOk;
}

// The access mask is ignored in memory: opening only tests that the key exists, and there is no
// handle to close.
long InMemoryRegistry::openKey(std::uint32_t root, const QString& path, std::uint32_t) {
  long result = kRegOk;
  find(root, path, result);
  return result;
}

long InMemoryRegistry::deleteKey(std::uint32_t root, const QString& path) {
  long result = kRegOk;
  Key* key = find(root, path, result);
  if (!key) return result;
  // A root, or a key that still has subkeys, is refused; DeleteKeyTree therefore has to empty a
  // key from below.
  if (path.isEmpty() || !key->children.empty()) return kRegAccessDenied;
  const qsizetype cut = path.lastIndexOf(u'\\');
  // The parent is sure to be found, as the lookup of the full path has just passed through it. For
  // "A\B\C" it is "A\B", and the child erased is "c".
  Key* parent = find(root, cut < 0 ? QString() : path.left(cut), result);
  parent->children.erase((cut < 0 ? path : path.mid(cut + 1)).toLower());
  return kRegOk;
}

long InMemoryRegistry::deleteValue(std::uint32_t root, const QString& path,
                                   const QString& name) {
  long result = kRegOk;
  Key* key = find(root, path, result);
  if (!key) return result;
  const auto it = findNamed(key->values, name);
  if (it == key->values.end()) return kRegNotFound;
  key->values.erase(it);
  return kRegOk;
}

long InMemoryRegistry::subKeys(std::uint32_t root, const QString& path, QStringList& names) {
  long result = kRegOk;
  Key* key = find(root, path, result);
  if (!key) return result;
  // Names are appended in their original spelling, not in the lower-case form used for lookup.
  for (const auto& [lower, child] : key->children) names << child.name;
  return kRegOk;
}

long InMemoryRegistry::valueNames(std::uint32_t root, const QString& path, QStringList& names) {
  long result = kRegOk;
  Key* key = find(root, path, result);
  if (!key) return result;
  for (const auto& [name, data] : key->values) names << name;
  return kRegOk;
}

long InMemoryRegistry::queryValue(std::uint32_t root, const QString& path, const QString& name,
                                  RegistryData& data) {
  long result = kRegOk;
  Key* key = find(root, path, result);
  if (!key) return result;
  const auto it = findNamed(key->values, name);
  if (it == key->values.end()) return kRegNotFound;
  // The data is written only on success; a missing key or value leaves the caller's record
  // untouched.
  data = it->second;
  return kRegOk;
}

long InMemoryRegistry::setValue(std::uint32_t root, const QString& path, const QString& name,
                                const RegistryData& data) {
  long result = kRegOk;
  // Unlike createKey this makes no keys, so RegistryClass::SetValue creates the key first.
  Key* key = find(root, path, result);
  if (!key) return result;
  // An existing value keeps its place and the spelling of its name; only its data is replaced.
  if (const auto it = findNamed(key->values, name); it != key->values.end()) {
    it->second = data;
  } else {
    key->values.emplace_back(name, data);
  }
  return kRegOk;
}

namespace {

// Returning a reference to the static pointer lets the setter and registryBackend share one slot,
// which is null until a backend is installed.
RegistryBackend*& installedBackend() {
  static RegistryBackend* backend = nullptr;
  return backend;
}

}  // namespace

RegistryBackend& registryBackend() {
  static InMemoryRegistry processRegistry;
  return installedBackend() ? *installedBackend() : processRegistry;
}

// The pointer is stored without taking ownership, so the backend must outlive its use; null brings
// the in-memory registry back.
void setRegistryBackend(RegistryBackend* backend) { installedBackend() = backend; }

// ---- the class ----

RegistryClass::RegistryClass() : backend_(&registryBackend()) {}

RegistryClass::RegistryClass(RegistryBackend& backend) : backend_(&backend) {}

QString RegistryClass::errorSource() {
  return QString::fromUtf8(kExeName) + QStringLiteral(".CRegistry");
}

void RegistryClass::raiseInvalidKeyName() {
  throw RegistryError(kRegErrInvalidKeyName, errorSource(), QStringLiteral("Invalid KeyName value"));
}

// Any failure inside a member other than the class's own errors reaches the caller as the
// one component failure.
template <typename F>
auto RegistryClass::guarded(F&& body) -> decltype(body()) {
  try {
    return body();
  } catch (const RegistryError&) {
    // The class's own errors pass unchanged, which also lets guarded members call one another
    // without wrapping an error twice.
    throw;
  } catch (...) {
    throw RegistryError(kRegErrComponentFailure, errorSource(),
                        QStringLiteral("CRegistry component failure"));
  }
}

bool RegistryClass::CreateKey(const QString& KeyName) {
  if (KeyName.isEmpty()) raiseInvalidKeyName();
  return guarded([&] { return backend_->createKey(root_, KeyName) == kRegOk; });
}

bool RegistryClass::DeleteKey(const QString& KeyName, bool Recursive) {
  if (KeyName.isEmpty()) raiseInvalidKeyName();
  return guarded([&] {
    // A key that does not exist gives false in both forms, because the backend's delete reports it
    // as not found.
    return (Recursive ? DeleteKeyTree(KeyName) : backend_->deleteKey(root_, KeyName)) == kRegOk;
  });
}

// Depth first: the whole list of subkeys is read before any is deleted, and the first
// failure leaves the key and what is left below it in place.
long RegistryClass::DeleteKeyTree(const QString& KeyName) {
  QStringList subKeys;
  // With subkeys B and C under A, the calls delete A\B, then A\C, then A. A key whose list cannot
  // be read looks empty here, and the backend's own delete then decides.
  GetAllSubKeys(KeyName, subKeys);
  for (const QString& sub : subKeys) {
    const long result = DeleteKeyTree(KeyName + u'\\' + sub);
    if (result != kRegOk) return result;
  }
  return backend_->deleteKey(root_, KeyName);
}

bool RegistryClass::DeleteValue(const QString& KeyName, const QString& ValueName) {
  return guarded([&] {
    // An empty KeyName is not rejected here, unlike in the members that create or delete keys.
    if (backend_->openKey(root_, KeyName, kKeyChange) != kRegOk) return false;
    return backend_->deleteValue(root_, KeyName, ValueName) == kRegOk;
  });
}

// The list is emptied first; a key that cannot be opened lists nothing.
std::int32_t RegistryClass::listNames(const QString& KeyName, std::uint32_t access,
                                      ListCall list, QStringList& names) {
  names.clear();
  return guarded([&] {
    if (backend_->openKey(root_, KeyName, access) != kRegOk) return 0;
    // The names are gathered in a local list, so a listing that fails halfway hands the caller
    // none of them. A result of 0 can thus mean an empty key or a failure.
    QStringList listed;
    if ((backend_->*list)(root_, KeyName, listed) == kRegOk) names = listed;
    return static_cast<std::int32_t>(names.size());
  });
}

std::int32_t RegistryClass::GetAllSubKeys(const QString& KeyName, QStringList& SubKeys) {
  return listNames(KeyName, kKeyEnumerateSubKeys, &RegistryBackend::subKeys, SubKeys);
}

std::int32_t RegistryClass::GetAllValueNames(const QString& KeyName, QStringList& ValueNames) {
  return listNames(KeyName, kKeyQueryValue, &RegistryBackend::valueNames, ValueNames);
}

RegistryValue RegistryClass::GetValue(const QString& KeyName, const QString& ValueName,
                                      const RegistryValue& Default) {
  return guarded([&]() -> RegistryValue {
    if (backend_->openKey(root_, KeyName, kKeyQueryValue) != kRegOk) return Default;
    RegistryData data;
    const long result = backend_->queryValue(root_, KeyName, ValueName, data);
    // Default stands for a missing key, a missing value or a failed read; kRegMoreData is let
    // through, and whatever data arrived is converted.
    if (result != kRegOk && result != kRegMoreData) return Default;
    switch (data.type) {
      case kRegSz:
      // A multi-string comes back as one text with its inner NULs still in it.
      case kRegMultiSz: return storedText(data.bytes);
      case kRegExpandSz: return ExpandEnvString(storedText(data.bytes));
      // The number comes back signed, so a stored 0xFFFFFFFF reads as -1.
      case kRegDword: return static_cast<std::int32_t>(storedDword(data.bytes));
      case kRegDwordBigEndian:
        // The bytes 00 00 00 05 are first read as 0x05000000, and the swap makes them 5.
        return static_cast<std::int32_t>(SwapDword(storedDword(data.bytes)));
      default: return data.bytes;
    }
  });
}

bool RegistryClass::KeyExists(const QString& KeyName) {
  // A key counts as existing when the backend opens it for querying values.
  return guarded([&] { return backend_->openKey(root_, KeyName, kKeyQueryValue) == kRegOk; });
}

bool RegistryClass::SetValue(const QString& KeyName, const QString& ValueName,
                             const RegistryValue& Value, std::int32_t ValueType) {
  if (KeyName.isEmpty()) raiseInvalidKeyName();
  return guarded([&] {
    // The key is made before the value is looked at, so it exists afterwards even when the value's
    // type is refused.
    if (backend_->createKey(root_, KeyName) != kRegOk) return false;
    RegistryData data;
    switch (ValueType) {
      case kRegSz:
      case kRegExpandSz: {
        const QString text = valueAsText(Value);
        // The text alone decides between the two string types, whichever was asked for: "%HOME%/x"
        // is stored as expandable and "plain" is not. GetValue expands only the former.
        data.type = holdsEnvReference(text) ? kRegExpandSz : kRegSz;
        data.bytes = text.toUtf8();
        // storedText takes one byte off the end when reading, so the NUL has to be stored with the
        // text.
        data.bytes.append('\0');
        break;
      }
      case kRegBinary: {
        const auto* bytes = std::get_if<QByteArray>(&Value);
        // Binary and number types are not converted: a value of another kind makes the call return
        // false.
        if (!bytes) return false;
        data.type = kRegBinary;
        data.bytes = *bytes;
        break;
      }
      case kRegDword:
      case kRegDwordBigEndian: {
        // Stored in the machine's order as a plain number, also when type 5 is asked for.
        const auto* number = std::get_if<std::int32_t>(&Value);
        if (!number) return false;
        data.type = kRegDword;
        data.bytes.resize(4);
        qToLittleEndian<std::int32_t>(*number, data.bytes.data());
        break;
      }
      // Other types, kRegMultiSz among them, can be read by GetValue but not written here.
      default: return false;
    }
    return backend_->setValue(root_, KeyName, ValueName, data) == kRegOk;
  });
}

std::int32_t RegistryClass::ValueType(const QString& KeyName, const QString& ValueName) {
  return guarded([&] {
    if (backend_->openKey(root_, KeyName, kKeyQueryValue) != kRegOk) return 0;
    RegistryData data;
    const long result = backend_->queryValue(root_, KeyName, ValueName, data);
    // The type is the stored one, which can differ from the one passed to SetValue; 0 is returned
    // when the key or value cannot be read.
    return result == kRegOk || result == kRegMoreData ? data.type : 0;
  });
}

}  // namespace kestrava
