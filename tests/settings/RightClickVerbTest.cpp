/*
 * Checks the command text of RegistryVerb and the rules by which it adds, finds and removes its
 * keys, using an in-memory registry. Each case is written as lines of text: makeKeys builds the
 * registry from them, the verb acts on it, and classRoot turns the result back into lines of the
 * same form for comparison. The expected lines must therefore stand in the order in which listKeys
 * walks the keys.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "settings/RightClickVerb.h"

using namespace kestrava;

namespace {

// ---- the registry's rules -----------------------------------------------------------------

constexpr auto kProgram = "C:\\Program Files\\Kestrava\\Kestrava.exe";
constexpr auto kCommand = "\"C:\\Program Files\\Kestrava\\Kestrava.exe\" /auto %1";
// The same command with another program path, so that a case can tell a rewritten command from one
// left as it was.
constexpr auto kOldCommand = "\"C:\\Old Place\\Kestrava.exe\" /auto %1";

// Every key below the class root, depth first, one line each: its path, and "=" and its default
// value when it has one.
void listKeys(RegistryClass& reg, const QString& path, QStringList& lines) {
  QStringList names;
  reg.GetAllSubKeys(path, names);
  for (const QString& name : names) {
    // The class root is the empty path, and its keys must not start with a backslash.
    const QString key = path.isEmpty() ? name : path + '\\' + name;
    QStringList values;
    reg.GetAllValueNames(key, values);
    // The empty name asks for the key's default value. Presence is tested apart from content, so
    // an empty default gives ".avi=" and a missing one ".avi", which the cases below keep apart.
    const bool hasDefault = values.contains(QString());
    lines << (hasDefault ? key + '=' + std::get<QString>(reg.GetValue(key, QString())) : key);
    // Going down right after the key's own line puts a parent before its subkeys: ".avi", then
    // ".avi\shell", then the entry, then its command.
    listKeys(reg, key, lines);
  }
}

QStringList classRoot(InMemoryRegistry& registry) {
  RegistryClass reg(registry);
  QStringList lines;
  listKeys(reg, QString(), lines);
  return lines;
}

// Makes the keys of `lines` (as classRoot lists them).
void makeKeys(InMemoryRegistry& registry, const QStringList& lines) {
  RegistryClass reg(registry);
  for (const QString& line : lines) {
    // The first "=" ends the key, so a key in these lists cannot contain one, though a value can.
    // A line without "=" makes a key that has no default value.
    const qsizetype eq = line.indexOf('=');
    const QString key = eq < 0 ? line : line.left(eq);
    // Missing parents are made too: a line for the command key alone also brings the shell key and
    // the entry's key into being, which is why `after` can list keys that `before` does not.
    ASSERT_TRUE(reg.CreateKey(key));
    if (eq >= 0) {
      ASSERT_TRUE(reg.SetValue(key, QString(), line.mid(eq + 1), kRegSz));
    }
  }
}

// `base` is a shell key, either the one under .avi or the one under the class that .avi names.
QString under(const QString& base) { return base + "\\Create .divx with subs"; }
QString commandUnder(const QString& base) { return under(base) + "\\command"; }

TEST(RegistryVerb, CommandIsTheQuotedProgramThenAutoAndTheUnquotedFile) {
  EXPECT_EQ(RegistryVerb(registryBackend(), kProgram).commandText(), kCommand);
  // Only the extension changes, from .EXE to .exe. The path is quoted although it holds no blank.
  EXPECT_EQ(RegistryVerb(registryBackend(), "D:\\films\\tools\\kestrava-2.EXE").commandText(),
            "\"D:\\films\\tools\\kestrava-2.exe\" /auto %1")
      << "the running program's name, with the extension the system gives programs";
}

TEST(RegistryVerb, KeyRulesForAddingFindingAndRemoving) {
  const QString avi = ".avi\\shell";
  const QString prog = "aviFile\\shell";
  const struct Case {
    const char* name;
    QStringList before;
    std::optional<bool> wanted;  // none: only asked whether it is there
    QStringList after;
    // Independent of `reported`: when a further key keeps the entry from being removed, the
    // failure is named and the entry is still found, because its key counts even without a
    // command.
    bool found;      // IsAtRightClick afterwards
    bool reported;   // PutAtRightClick named a failure
  } cases[] = {
      {"no .avi key: nothing is made", {"aviFile"}, true, {"aviFile"}, false, true},
      {".avi without a default value: the entry goes under .avi itself", {".avi"}, true,
       {".avi", avi, under(avi), commandUnder(avi) + '=' + kCommand}, true, false},
      {".avi with an empty default value: the same", {".avi="}, true,
       {".avi=", avi, under(avi), commandUnder(avi) + '=' + kCommand}, true, false},
      {".avi naming a class with a key: the entry goes under the class, .avi is untouched",
       {".avi=aviFile", "aviFile"}, true,
       {".avi=aviFile", "aviFile", prog, under(prog), commandUnder(prog) + '=' + kCommand}, true,
       false},
      {".avi naming a class without a key: nothing is made", {".avi=aviFile"}, true,
       {".avi=aviFile"}, false, true},
      {"the entry under the class counts, not one under .avi",
       {".avi=aviFile", "aviFile", under(avi)}, std::nullopt,
       {".avi=aviFile", ".avi\\shell", under(avi), "aviFile"}, false, false},
      {"a verb key without its command is found: the command is not examined",
       {".avi", under(avi)}, std::nullopt, {".avi", avi, under(avi)}, true, false},
      {"adding it again changes nothing", {".avi", commandUnder(avi) + '=' + kCommand}, true,
       {".avi", avi, under(avi), commandUnder(avi) + '=' + kCommand}, true, false},
      {"an entry that starts another program path gets this one",
       {".avi", commandUnder(avi) + '=' + kOldCommand}, true,
       {".avi", avi, under(avi), commandUnder(avi) + '=' + kCommand}, true, false},
      {"an entry without its command gets one", {".avi", under(avi)}, true,
       {".avi", avi, under(avi), commandUnder(avi) + '=' + kCommand}, true, false},
      {"removing leaves the shell key the entry was made in",
       {".avi", commandUnder(avi) + '=' + kCommand}, false, {".avi", avi}, false, false},
      {"removing under the class leaves the class's other verbs",
       {".avi=aviFile", prog + "\\open\\command=player %1", commandUnder(prog) + '=' + kCommand},
       false, {".avi=aviFile", "aviFile", prog, prog + "\\open", prog + "\\open\\command=player %1"},
       false, false},
      {"removing an entry that holds a further key: only the command goes, the entry stays",
       {".avi", commandUnder(avi) + '=' + kCommand, under(avi) + "\\extra"}, false,
       {".avi", avi, under(avi), under(avi) + "\\extra"}, true, true},
      {"removing what is not there does nothing", {".avi", avi}, false, {".avi", avi}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh registry for each case, so that no keys carry over from the one before.
    InMemoryRegistry registry;
    makeKeys(registry, c.before);
    RegistryVerb verb(registry, kProgram);
    if (c.wanted) {
      const QString failure = verb.PutAtRightClick(*c.wanted);
      // An empty string means success, and that includes adding an entry already there or removing
      // one that is not.
      EXPECT_EQ(!failure.isEmpty(), c.reported) << failure.toStdString();
      if (c.reported) {
        EXPECT_TRUE(failure.contains("Create .divx with subs")) << failure.toStdString();
      }
    }
    // The whole class root is compared, so a stray key or a lost neighbour, such as the class's
    // open verb, fails the case as well.
    EXPECT_EQ(classRoot(registry), c.after);
    EXPECT_EQ(verb.IsAtRightClick(), c.found);
  }
}

}  // namespace
