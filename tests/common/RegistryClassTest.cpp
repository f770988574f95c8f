/*
 * Drives RegistryClass against an in-memory registry, so no test depends on the machine's real
 * one. Most tests hand the registry to the constructor and look at the result from both sides:
 * through the class, and as raw type and bytes in the backend. Subclasses of the backend refuse or
 * throw to show how failures come out. Ordinary failures return false, zero or the caller's
 * default, while an empty key name in a writing call, or an exception from the backend, is raised
 * as RegistryError.
 */
#include "common/RegistryClass.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrava {
namespace {

constexpr auto kKey = "Kestrava.Test\\shell";

// Passes only when the call throws a RegistryError with this number and text and the fixed source
// name. An exception of another type is not caught here and leaves the helper, which fails the
// calling test.
void expectError(const std::function<void()>& call, std::int32_t number,
                 const QString& description) {
  try {
    call();
    ADD_FAILURE() << "no error raised";
  } catch (const RegistryError& e) {
    EXPECT_EQ(e.number(), number);
    EXPECT_EQ(e.source(), "Kestrava.CRegistry");
    EXPECT_EQ(e.description(), description);
  }
}

TEST(RegistryClass, NewObjectWorksUnderTheClassRoot) {
  InMemoryRegistry registry;
  // An object built without a registry uses the one installed here, so this must come before such
  // an object works on keys.
  setRegistryBackend(&registry);
  RegistryClass reg;
  EXPECT_EQ(reg.RootKey(), 0x80000000u);
  EXPECT_TRUE(reg.KeyExists("")) << "the empty name is the root itself";
  EXPECT_TRUE(reg.CreateKey(kKey));
  EXPECT_EQ(registry.openKey(kHkeyClassesRoot, kKey, 1), kRegOk)
      << "a new object writes into the installed registry";
  reg.Init(kHkeyCurrentUser);
  EXPECT_FALSE(reg.KeyExists(kKey)) << "another root is another tree";
  // The registry is a local variable, so the installed pointer must be cleared before it goes out
  // of scope. The checks above are EXPECT, not ASSERT, so a failed one still reaches this line.
  setRegistryBackend(nullptr);
}

TEST(RegistryClass, ValuesAreStoredAsTheirTypesAndReadBack) {
  // Must be set before the table is read back: GetValue replaces the name between the percent
  // signs, turning "%KESTRAVA_REG_TEST%\\x" into "C:\\Windows\\x".
  qputenv("KESTRAVA_REG_TEST", "C:\\Windows");
  // The type asked for and the type stored are kept apart because SetValue may choose another one.
  // Where nothing is written, the stored type is 0 and the value read back is the default passed
  // to GetValue.
  struct Case {
    const char* name;
    RegistryValue value;
    std::int32_t askedType;
    bool written;
    std::int32_t storedType;
    RegistryValue readBack;
  };
  const Case cases[] = {
      {"two percent signs make it expandable", QString("%KESTRAVA_REG_TEST%\\x"), kRegSz, true,
       kRegExpandSz, QString("C:\\Windows\\x")},
      {"one percent sign stays plain text", QString("100%"), kRegExpandSz, true, kRegSz,
       QString("100%")},
      {"adjacent percent signs stay plain text", QString("%%"), kRegSz, true, kRegSz,
       QString("%%")},
      {"an unset variable stays as written", QString("%KESTRAVA_NOT_SET%"), kRegSz, true,
       kRegExpandSz, QString("%KESTRAVA_NOT_SET%")},
      {"empty text", QString(), kRegSz, true, kRegSz, QString()},
      {"a number as text", std::int32_t(-5), kRegSz, true, kRegSz, QString("-5")},
      {"a number", std::int32_t(12), kRegDword, true, kRegDword, std::int32_t(12)},
      {"a big-endian number is written as a plain one", std::int32_t(0x11223344),
       kRegDwordBigEndian, true, kRegDword, std::int32_t(0x11223344)},
      {"text is not a number", QString("12"), kRegDword, false, 0, QString("default")},
      {"bytes", QByteArray("\x01\x00\xFF", 3), kRegBinary, true, kRegBinary,
       QByteArray("\x01\x00\xFF", 3)},
      {"a number is not bytes", std::int32_t(1), kRegBinary, false, 0, QString("default")},
      {"an unknown type writes nothing", QString("x"), 6, false, 0, QString("default")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own registry, since all share one key and value name. A value left by an
    // earlier case would hide that a refused write stored nothing.
    InMemoryRegistry registry;
    RegistryClass reg(registry);
    EXPECT_EQ(reg.SetValue(kKey, "v", c.value, c.askedType), c.written);
    EXPECT_EQ(reg.ValueType(kKey, "v"), c.storedType);
    EXPECT_EQ(reg.GetValue(kKey, "v", QString("default")), c.readBack);
  }
}

TEST(RegistryClass, StoredFormsOfTextAndNumbers) {
  InMemoryRegistry registry;
  RegistryClass reg(registry);
  reg.SetValue(kKey, "", QString(), kRegSz);
  reg.SetValue(kKey, "t", QString("ab"), kRegSz);
  reg.SetValue(kKey, "n", std::int32_t(0x01020304), kRegDword);
  RegistryData data;
  registry.queryValue(kHkeyClassesRoot, kKey, "", data);
  EXPECT_EQ(data.bytes, QByteArray("\0", 1)) << "empty text is a single NUL";
  // Asking for "T" finds the value written as "t", so the backend itself ignores case.
  registry.queryValue(kHkeyClassesRoot, kKey, "T", data);
  EXPECT_EQ(data.bytes, QByteArray("ab\0", 3));
  registry.queryValue(kHkeyClassesRoot, kKey, "n", data);
  // Numbers are stored with the lowest byte first: 0x01020304 becomes 04 03 02 01.
  EXPECT_EQ(data.bytes, QByteArray("\x04\x03\x02\x01", 4));
}

TEST(RegistryClass, ReadsValuesOtherWritersStored) {
  InMemoryRegistry registry;
  RegistryClass reg(registry);
  reg.CreateKey(kKey);
  // Writes type and bytes straight into the backend, because SetValue would not store some of
  // these forms; it turns a big-endian number into a plain one, for example.
  const auto put = [&](const char* name, std::int32_t type, QByteArray bytes) {
    registry.setValue(kHkeyClassesRoot, kKey, name, {type, bytes});
  };
  put("be", kRegDwordBigEndian, QByteArray("\x00\x00\x01\x02", 4));
  put("multi", kRegMultiSz, QByteArray("a\0b\0\0", 5));
  put("other", 11, QByteArray("\x05\x06", 2));
  // Here the highest byte comes first, so 00 00 01 02 reads as 0x0102, which is 258.
  EXPECT_EQ(reg.GetValue(kKey, "be"), RegistryValue(std::int32_t(0x0102)));
  EXPECT_EQ(reg.GetValue(kKey, "multi"), RegistryValue(QString::fromUtf8("a\0b\0", 4)))
      << "only the list's last NUL is dropped";
  EXPECT_EQ(reg.GetValue(kKey, "other"), RegistryValue(QByteArray("\x05\x06", 2)));
}

TEST(RegistryClass, MissingKeysAndValuesGiveTheDefault) {
  InMemoryRegistry registry;
  RegistryClass reg(registry);
  reg.CreateKey(kKey);
  EXPECT_EQ(reg.GetValue(kKey, "missing", QString("d")), RegistryValue(QString("d")));
  EXPECT_EQ(reg.GetValue("No.Such\\Key", "", std::int32_t(7)), RegistryValue(std::int32_t(7)));
  // With no default given, a missing value comes back as the empty alternative of the variant.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(reg.GetValue("No.Such", "")));
  EXPECT_EQ(reg.ValueType("No.Such", ""), 0);
  EXPECT_FALSE(reg.DeleteValue("No.Such", "x"));
  EXPECT_FALSE(reg.DeleteValue(kKey, "x"));

  QStringList names{"stale"};
  EXPECT_EQ(reg.GetAllSubKeys("No.Such", names), 0);
  EXPECT_TRUE(names.isEmpty()) << "the list is emptied first";
}

TEST(RegistryClass, KeyAndValueNamesIgnoreCaseAndKeepTheirOrder) {
  InMemoryRegistry registry;
  RegistryClass reg(registry);
  // Key "b" is created before "A", yet the keys are listed as "A", "b", sorted without regard to
  // case. Values keep the order in which they were first written. Later writes that spell the key
  // as "a" reach the same key and do not change its listed name.
  reg.SetValue("Kestrava.Test\\b", "", QString("x"), kRegSz);
  reg.SetValue("Kestrava.Test\\A", "Zeta", QString("1"), kRegSz);
  reg.SetValue("KESTRAVA.TEST\\a", "alpha", QString("2"), kRegSz);
  reg.SetValue("kestrava.test\\A", "", QString("3"), kRegSz);
  EXPECT_EQ(reg.GetValue("kestrava.TEST\\a", "ZETA"), RegistryValue(QString("1")));

  QStringList keys;
  EXPECT_EQ(reg.GetAllSubKeys("Kestrava.Test", keys), 2);
  EXPECT_EQ(keys, (QStringList{"A", "b"}));
  QStringList values;
  EXPECT_EQ(reg.GetAllValueNames("Kestrava.Test\\A", values), 3);
  EXPECT_EQ(values, (QStringList{"Zeta", "alpha", ""})) << "the default value has no name";
  EXPECT_TRUE(reg.DeleteValue("Kestrava.Test\\A", "zeta"));
  EXPECT_EQ(reg.ValueType("Kestrava.Test\\A", "Zeta"), 0);
}

TEST(RegistryClass, DeleteKeyWithoutRecursionKeepsAKeyThatHasSubkeys) {
  InMemoryRegistry registry;
  RegistryClass reg(registry);
  // One call creates the missing parents too, which gives "shell" a subkey that blocks its plain
  // deletion.
  reg.CreateKey("Kestrava.Test\\shell\\open\\command");
  EXPECT_FALSE(reg.DeleteKey("Kestrava.Test\\shell", false));
  EXPECT_TRUE(reg.KeyExists("Kestrava.Test\\shell\\open\\command"));
  EXPECT_TRUE(reg.DeleteKey("Kestrava.Test\\shell\\open\\command", false));
  EXPECT_TRUE(reg.KeyExists("Kestrava.Test\\shell\\open"));
  EXPECT_FALSE(reg.DeleteKey("Kestrava.Test\\missing", false));
}

TEST(RegistryClass, RecursiveDeleteGoesDepthFirstAndStopsAtTheFirstFailure) {
  // Refuses to delete one key, as a key the user may not change would.
  class Refusing : public InMemoryRegistry {
   public:
    // Holds the paths in the order they were really removed; a refused or failed deletion is not
    // added.
    QStringList deleted;
    long deleteKey(std::uint32_t root, const QString& path) override {
      if (path.endsWith("locked")) return kRegAccessDenied;
      const long result = InMemoryRegistry::deleteKey(root, path);
      if (result == kRegOk) deleted << path;
      return result;
    }
  } registry;
  RegistryClass reg(registry);
  reg.CreateKey("T\\a\\x");
  reg.CreateKey("T\\b");
  EXPECT_TRUE(reg.DeleteKey("T", true));
  // A key can go only after its subkeys, so "T\\a\\x" precedes "T\\a", and "T" itself comes last.
  EXPECT_EQ(registry.deleted, (QStringList{"T\\a\\x", "T\\a", "T\\b", "T"}));

  reg.CreateKey("U\\a");
  reg.CreateKey("U\\b\\locked");
  reg.CreateKey("U\\c");
  // "U\\a" is already gone when "U\\b\\locked" refuses. The deletion ends there without undoing
  // anything, so a false result can leave a tree partly deleted.
  EXPECT_FALSE(reg.DeleteKey("U", true));
  EXPECT_FALSE(reg.KeyExists("U\\a"));
  EXPECT_TRUE(reg.KeyExists("U\\b\\locked"));
  EXPECT_TRUE(reg.KeyExists("U\\c")) << "nothing after the failure is deleted";
}

TEST(RegistryClass, EmptyKeyNameRaisesInvalidKeyName) {
  InMemoryRegistry registry;
  RegistryClass reg(registry);
  const std::int32_t number = -2147203503;
  expectError([&] { reg.CreateKey(""); }, number, "Invalid KeyName value");
  expectError([&] { reg.DeleteKey("", true); }, number, "Invalid KeyName value");
  expectError([&] { reg.SetValue("", "v", QString("x"), kRegSz); }, number,
              "Invalid KeyName value");
  QStringList keys;
  EXPECT_EQ(reg.GetAllSubKeys("", keys), 0) << "nothing was created at the root";
}

TEST(RegistryClass, OtherFailuresRaiseTheComponentFailure) {
  // Throws two different standard exceptions, neither of them a RegistryError, so the expected
  // number shows that RegistryClass converts whatever type these calls meet.
  class Broken : public InMemoryRegistry {
   public:
    long openKey(std::uint32_t, const QString&, std::uint32_t) override {
      throw std::runtime_error("lost");
    }
    long createKey(std::uint32_t, const QString&) override { throw std::bad_alloc(); }
  } registry;
  RegistryClass reg(registry);
  const std::int32_t number = -2147203501;
  expectError([&] { reg.KeyExists("a"); }, number, "CRegistry component failure");
  expectError([&] { reg.GetValue("a", "b"); }, number, "CRegistry component failure");
  expectError([&] { reg.CreateKey("a"); }, number, "CRegistry component failure");
  expectError([&] { reg.SetValue("a", "", QString(), kRegSz); }, number,
              "CRegistry component failure");
}

TEST(RegistryClass, BadPathsAndRootsFailWithoutRaising) {
  InMemoryRegistry registry;
  RegistryClass reg(registry);
  // The path has an empty name between its two backslashes, and the next one has an empty name in
  // front. Both just return false, unlike a wholly empty key name.
  EXPECT_FALSE(reg.CreateKey("a\\\\b"));
  EXPECT_FALSE(reg.SetValue("\\a", "v", QString("x"), kRegSz));
  // Init takes an unknown root without complaint; the calls after it fail. Even the empty name,
  // which exists under the class root, is then missing.
  reg.Init(0x1234);
  EXPECT_FALSE(reg.KeyExists(""));
  EXPECT_FALSE(reg.CreateKey("a"));
}

}  // namespace
}  // namespace kestrava
