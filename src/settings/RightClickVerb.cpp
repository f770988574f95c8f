#include "settings/RightClickVerb.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include "common/PathHelpers.h"
#include "platform/ProgramFolder.h"
#include "settings/FileManagerVerb.h"

namespace kestrava {
namespace {

const QString kAviKey = QStringLiteral(".avi");

QString verbKey(const QString& base) { return base + u'\\' + QLatin1String(kVerbName); }
QString commandKey(const QString& base) { return verbKey(base) + QStringLiteral("\\command"); }

// A default value as text, as the class name in ".avi" is read; any other kind names no class.
QString textOf(const RegistryValue& value) {
  if (const auto* text = std::get_if<QString>(&value)) return *text;
  if (const auto* number = std::get_if<std::int32_t>(&value)) return QString::number(*number);
  return QString();
}

QString failedToAdd(const QStringList& keys) {
  return QStringLiteral("Could not add \"%1\" to the registry: these keys could not be written: %2.")
      .arg(QLatin1String(kVerbName), keys.join(QStringLiteral(", ")));
}

QString failedToRemove(const QStringList& keys) {
  return QStringLiteral("Could not remove \"%1\" from the registry: these keys are still there: %2.")
      .arg(QLatin1String(kVerbName), keys.join(QStringLiteral(", ")));
}

}  // namespace

QString runningProgramPath() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
  return joinPath(programFolder(), QLatin1String(kExeName));
}

RegistryVerb::RegistryVerb(RegistryBackend& backend, QString programPath)
    : backend_(&backend), programPath_(std::move(programPath)) {}

QString RegistryVerb::commandText() const {
  const QString name = RemoveExt(GetFileNameOnly(programPath_));
  return u'"' + QDir::toNativeSeparators(GetPathOnly(programPath_)) + u'\\' + name + QStringLiteral(".exe\" /auto %1");
}

std::optional<QString> RegistryVerb::verbBase(RegistryClass& reg) {
  if (!reg.KeyExists(kAviKey)) return std::nullopt;
  const QString progId = textOf(reg.GetValue(kAviKey, QString(), QString()));
  if (progId.isEmpty()) return kAviKey + QStringLiteral("\\shell");
  if (!reg.KeyExists(progId)) return std::nullopt;
  return progId + QStringLiteral("\\shell");
}

bool RegistryVerb::IsAtRightClick() {
  try {
    RegistryClass reg(*backend_);
    reg.Init(kHkeyClassesRoot);
    const std::optional<QString> base = verbBase(reg);
    return base && reg.KeyExists(verbKey(*base));
  } catch (const RegistryError&) {
    return false;
  }
}

QString RegistryVerb::PutAtRightClick(bool Wanted) {
  try {
    RegistryClass reg(*backend_);
    reg.Init(kHkeyClassesRoot);
    const std::optional<QString> base = verbBase(reg);
    if (!base) {
      if (!Wanted) return QString();
      return QStringLiteral("Could not add \"%1\": the registry names no file type for \".avi\" files.")
          .arg(QLatin1String(kVerbName));
    }
    const bool there = reg.KeyExists(verbKey(*base));
    const QString command = commandText();
    // Every step runs even when one before it failed, so as much of the entry as can be made
    // is made; what failed is named.
    QStringList failed;
    if (Wanted && !there) {
      for (const QString& key : {*base, verbKey(*base), commandKey(*base)}) {
        if (!reg.CreateKey(key)) failed << key;
      }
    }
    if (Wanted) {
      // An entry made by a copy of the program in another folder would start that copy, or
      // nothing once it is gone: its command is written again.
      const QString stored = textOf(reg.GetValue(commandKey(*base), QString(), QString()));
      if (stored != command && !reg.SetValue(commandKey(*base), QString(), command, kRegSz)) {
        failed << commandKey(*base);
      }
      return failed.isEmpty() ? QString() : failedToAdd(failed);
    }
    if (!there) return QString();
    // Not recursive: keys that others put below the entry stay, and so does the entry then.
    for (const QString& key : {commandKey(*base), verbKey(*base)}) {
      if (!reg.DeleteKey(key, false) && reg.KeyExists(key)) failed << key;
    }
    return failed.isEmpty() ? QString() : failedToRemove(failed);
  } catch (const RegistryError& error) {
    return QStringLiteral("Could not change \"%1\" in the registry: %2")
        .arg(QLatin1String(kVerbName), error.description());
  }
}

std::unique_ptr<RightClickVerb> platformRightClickVerb() {
#ifdef Q_OS_WIN
  return std::make_unique<RegistryVerb>();
#else
  return std::make_unique<FileManagerVerb>();
#endif
}

}  // namespace kestrava
