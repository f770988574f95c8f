/*
 * Checks the settings file class against real files in temporary folders, comparing the exact
 * bytes left on disk as well as the returned values. An object needs a path and then a section
 * name before its section-bound calls work; until then each such call shows one message and
 * returns a neutral result. ScriptedUi collects those messages without being handed to the object,
 * so a test creates it before the first call that may be refused. Writes go through to the file at
 * once, which is why a test can read the bytes back, or open a second object on the same path,
 * straight after a call.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "TestSupport.h"
#include "common/clsIniFile.h"
#include "platform/UiService.h"

using namespace kestrava;

namespace {

// An object on `path` with the section "General", as every user of the settings file makes it.
clsIniFile iniOn(const QString& path, const QString& section = "General") {
  clsIniFile ini;
  // The path comes first and the section second; passing an empty or blank section here is how
  // tests build an object whose calls are refused.
  ini.setFullPath(path);
  ini.setSectionName(section);
  return ini;
}

// A Unix domain socket bound to a path: a name that exists but cannot be opened as a file.
class SocketFile {
 public:
  // A failure is kept in error_ instead of being thrown, so a test has to check isOpen() before it
  // relies on the socket being there.
  explicit SocketFile(const QString& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The comparison is >= so that a terminating zero still fits after the name. Where sun_path
    // holds 108 bytes, as on Linux, the longest name accepted has 107.
    if (fd_ < 0 || name.size() >= qsizetype(sizeof address.sun_path)) {
      error_ = "no socket for " + name.toStdString();
      return;
    }
    // The address was zero-initialised, so the copied bytes are already followed by the
    // terminator.
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    // Binding is what creates the name in the folder; a socket that is only opened has no entry
    // there.
    if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      error_ = "cannot bind " + name.toStdString() + ": " + std::strerror(errno);
    }
  }
  ~SocketFile() {
    // Closing the descriptor does not remove the bound name, which stays in the folder. The check
    // skips the case where no socket was created.
    if (fd_ >= 0) ::close(fd_);
  }
  // The object owns its descriptor, and a copy would close the same number a second time.
  SocketFile(const SocketFile&) = delete;
  SocketFile& operator=(const SocketFile&) = delete;
  // A valid descriptor is not enough: after a failed bind fd_ is still open but no name exists,
  // and only error_ tells.
  bool isOpen() const { return fd_ >= 0 && error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  int fd_;
  std::string error_;
};

const QString kRuleText = "[Section] and FileName Not Registered in Private.Ini!";

// Expects exactly `count` messages, so a call that shows its message twice fails too. The ASSERT
// leaves only this helper, and the calling test goes on with its next check.
void expectRuleMessage(const ScriptedUi& ui, size_t count = 1) {
  ASSERT_EQ(ui.messages.size(), count);
  for (const MessageRequest& m : ui.messages) {
    EXPECT_EQ(m.text, kRuleText);
    EXPECT_EQ(m.title, "IniFile Logic Error");
    EXPECT_EQ(m.icon, MsgIcon::Information);
    EXPECT_EQ(m.buttons, MsgButtons::Ok);
  }
}

}  // namespace

TEST(IniFileSectionRule, NewObjectShowsTheMessageAndReadsEmpty) {
  test::TempProgramFolder folder;
  ScriptedUi ui;
  clsIniFile ini;
  EXPECT_EQ(ini.SectionName(), "General");
  // The section already reads "General", yet the call is refused because neither path nor section
  // was set. The result is empty, not the default "x".
  EXPECT_EQ(ini.GetString("A", "x"), "");
  expectRuleMessage(ui);
}

TEST(IniFileSectionRule, NewObjectNamesTheProgramsSettingsFile) {
  test::TempProgramFolder folder;
  clsIniFile ini;
  // The expected path goes through LongPath as well, so both sides have the same form of the
  // folder name.
  EXPECT_EQ(ini.FullPath(), clsIniFile::LongPath(folder.path()) + "/Kestrava.ini");
  EXPECT_EQ(ini.FileName(), "Kestrava");
  EXPECT_EQ(ini.FileExt(), "ini");
  EXPECT_EQ(ini.FilePath(), clsIniFile::LongPath(folder.path()));
}

TEST(IniFileSectionRule, SettingOnlyFullPathWorksInGeneral) {
  test::TempProgramFolder folder;
  ScriptedUi ui;
  clsIniFile ini;
  // Setting the path alone is enough to satisfy the rule, and the section stays at its initial
  // "General".
  ini.setFullPath(folder.file("a.ini"));
  EXPECT_NE(ini.PutString("Key", "v"), 0);
  EXPECT_EQ(ini.GetString("Key", "d"), "v");
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(test::readBytes(folder.file("a.ini")), "[General]\nKey=v\n");
}

TEST(IniFileSectionRule, BlankSectionNameIsKeptAndFails) {
  test::TempProgramFolder folder;
  ScriptedUi ui;
  // The three spaces are stored untrimmed but count as no section name.
  clsIniFile ini = iniOn(folder.file("a.ini"), "   ");
  EXPECT_EQ(ini.SectionName(), "   ");
  EXPECT_EQ(ini.GetString("A", "x"), "");
  expectRuleMessage(ui);
}

TEST(IniFileSectionRule, AfterDeleteSectionWritesShowTheMessage) {
  test::TempProgramFolder folder;
  const QString path = folder.write("a.ini", "[General]\nA=1\nB=2\n\n[Other]\nC=3\n");
  ScriptedUi ui;
  clsIniFile ini = iniOn(path);
  // Deleting a section removes its keys but keeps the header and the blank line after it. It also
  // clears the section name held by the object, so the PutString below is refused and the file
  // stays as it is.
  ini.DeleteSection();
  EXPECT_EQ(ini.SectionName(), "");
  EXPECT_EQ(test::readBytes(path), "[General]\n\n[Other]\nC=3\n");
  EXPECT_EQ(ini.PutString("A", "x"), 0);
  expectRuleMessage(ui);
  EXPECT_EQ(test::readBytes(path), "[General]\n\n[Other]\nC=3\n");
}

TEST(IniFileSectionRule, EverySectionBoundMemberGivesItsNeutralResult) {
  test::TempProgramFolder folder;
  const QByteArray content = "[General]\nA=5\n";
  const QString path = folder.write("a.ini", content);
  const struct {
    const char* member;
    // Returns true when the member gave its neutral result. The defaults passed in, such as "d", 7
    // and true, differ from that result, so returning the default would fail. Members without a
    // result just return true and are judged by the message and the unchanged file.
    std::function<bool(clsIniFile&)> neutral;
  } cases[] = {
      {"GetString", [](clsIniFile& i) { return i.GetString("A", "d").isEmpty(); }},
      {"GetInt", [](clsIniFile& i) { return i.GetInt("A", 7) == 0; }},
      {"GetTF", [](clsIniFile& i) { return !i.GetTF("A", true); }},
      {"GetSectEntries", [](clsIniFile& i) { return i.GetSectEntries().isEmpty(); }},
      {"GetSectEntriesEx",
       [](clsIniFile& i) {
         // A refused call must leave the caller's list alone, so the list starts with one entry
         // that has to survive.
         QList<IniEntry> e{{"k", "v"}};
         return i.GetSectEntriesEx(e) == 0 && e.size() == 1;
       }},
      {"GetSections", [](clsIniFile& i) { return i.GetSections().isEmpty(); }},
      {"GetSectionsEx",
       [](clsIniFile& i) {
         QStringList s{"keep"};
         return i.GetSectionsEx(s) == 0 && s == QStringList{"keep"};
       }},
      {"SectExist", [](clsIniFile& i) { return !i.SectExist("General"); }},
      {"PutString", [](clsIniFile& i) { return i.PutString("A", "9") == 0; }},
      {"PutInt", [](clsIniFile& i) { return i.PutInt("A", 9) == 0; }},
      {"PutTF", [](clsIniFile& i) { return !i.PutTF("A", true); }},
      {"PutStrings", [](clsIniFile& i) { return !i.PutStrings({{"A", "9"}}); }},
      {"DeleteStrEntry", [](clsIniFile& i) { i.DeleteStrEntry("A"); return true; }},
      {"DeleteNumEntry", [](clsIniFile& i) { i.DeleteNumEntry("A"); return true; }},
      {"DeleteSection", [](clsIniFile& i) { i.DeleteSection(); return true; }},
      {"FlushCache", [](clsIniFile& i) { i.FlushCache(); return true; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    // A fresh message collector and a fresh object for each row keep the expected count at one.
    ScriptedUi ui;
    clsIniFile ini = iniOn(path, "");
    EXPECT_TRUE(c.neutral(ini));
    expectRuleMessage(ui);
    EXPECT_EQ(test::readBytes(path), content);
  }
}

TEST(IniFileSectionRule, ExplicitReadsAndPathRoutinesDoNotCheckTheSection) {
  test::TempProgramFolder folder;
  const QString path = folder.write("a.ini", "[S]\nK=text\nN=12\nE=\n");
  ScriptedUi ui;
  clsIniFile ini;  // never passed the rule
  QString value = "old";
  // Section and key match without regard to case: "s" and "k" find K in [S].
  ini.IniRead("s", "k", 0, "def", value, false, path);
  EXPECT_EQ(value, "text");
  ini.IniRead("S", "missing", 0, "def", value, false, path);
  EXPECT_EQ(value, "def");
  // The value is reset so that the next read can show it was left untouched.
  value = "kept";
  ini.IniRead("S", "E", 0, "", value, false, path);  // empty result leaves the value
  EXPECT_EQ(value, "kept");
  // With the flag set, the number is the default in place of the text: N is present and gives
  // "12", while the missing key below gives "3", both as text.
  ini.IniRead("S", "N", 3, "", value, true, path);
  EXPECT_EQ(value, "12");
  ini.IniRead("S", "missing", 3, "", value, true, path);
  EXPECT_EQ(value, "3");
  // A section that is not there yet is added at the end, after a blank line.
  ini.IniWrite("T", "X", "y", path);
  EXPECT_EQ(test::readBytes(path), "[S]\nK=text\nN=12\nE=\n\n[T]\nX=y\n");
  EXPECT_FALSE(ini.Exists(folder.file("nothing.txt")));
  EXPECT_EQ(ini.ExtractName("/a/b.c", 1), "b");
  EXPECT_TRUE(ui.messages.empty());
}

TEST(IniFileRead, MissingKeyGivesTheDefaultAndEmptyValueGivesEmpty) {
  test::TempProgramFolder folder;
  clsIniFile ini = iniOn(folder.write("a.ini", "[General]\nEmpty=\nSpaced =  a b  \n"));
  EXPECT_EQ(ini.GetString("Missing", "abc"), "abc");
  EXPECT_EQ(ini.GetString("Missing", ""), "");
  // A key that is present with nothing after "=" counts as found, so the default is not used.
  // Spaces around a value are trimmed, those inside it are kept.
  EXPECT_EQ(ini.GetString("Empty", "abc"), "");
  EXPECT_EQ(ini.GetString("Spaced", ""), "a b");
}

// Settings files written on Windows put quotes around values; one pair of matching quotes
// around the whole value is dropped, anything else is the value itself.
TEST(IniFileRead, QuotesAroundTheWholeValueAreDropped) {
  test::TempProgramFolder folder;
  clsIniFile ini = iniOn(folder.write("a.ini",
                                      "[General]\n"
                                      "Double=\"C:\\Films\\a b.avi\"\n"
                                      "Single='  spaced  '\n"
                                      "Empty=\"\"\n"
                                      "Lone=\"\n"
                                      "Unmatched=\"x'\n"
                                      "Open=\"open\n"
                                      "Inner=a \"b\" c\n"
                                      "Twice=\"\"x\"\"\n"));
  const struct {
    const char* key;
    const char* value;
  } cases[] = {{"Double", "C:\\Films\\a b.avi"}, {"Single", "  spaced  "}, {"Empty", ""},
               {"Lone", "\""},       {"Unmatched", "\"x'"},         {"Open", "\"open"},
               {"Inner", "a \"b\" c"}, {"Twice", "\"x\""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Spaces inside the quotes survive, so "Single" keeps both pairs. A lone quote is not a pair,
    // and "Twice" loses only its outer quotes, leaving "x" with one pair.
    EXPECT_EQ(ini.GetString(c.key, "default"), c.value);
  }
}

TEST(IniFileRead, MissingFileReadsDefaults) {
  test::TempProgramFolder folder;
  clsIniFile ini = iniOn(folder.file("none.ini"));
  EXPECT_EQ(ini.GetString("A", "d"), "d");
  EXPECT_EQ(ini.GetInt("A", 4), 4);
  // An empty list is not an empty string: entries end with one null character and section names
  // with two, even when there are none. Reading must not create the file either.
  EXPECT_EQ(ini.GetSectEntries(), QString(QChar(0)));
  EXPECT_EQ(ini.GetSections(), QString(2, QChar(0)));
  EXPECT_FALSE(QFile::exists(folder.file("none.ini")));
}

TEST(IniFileRead, LongValuesComeBackWhole) {
  test::TempProgramFolder folder;
  clsIniFile ini = iniOn(folder.file("a.ini"));
  for (int length : {254, 255, 300, 5000}) {
    SCOPED_TRACE(length);
    // "/home/user/" has 11 characters, so 254 is made of those and 243 times x. The lengths lie on
    // both sides of 255 and far beyond it, to show that nothing is cut off.
    const QString value = QString("/home/user/") + QString(length - 11, u'x');
    ASSERT_NE(ini.PutString("Path", value), 0);
    EXPECT_EQ(ini.GetString("Path", ""), value);
    QString read;
    ini.IniRead("General", "Path", 0, "", read, false, ini.FullPath());
    EXPECT_EQ(read, value);
  }
}

TEST(IniFileRead, KeysAndSectionsIgnoreCaseAndTheFirstNamesakeWins) {
  test::TempProgramFolder folder;
  const QString path = folder.write("a.ini",
                                    "[general]\n"
                                    "usebmptoxsub=first\n"
                                    "UseBmpToXSub=second\n"
                                    "[GENERAL]\n"
                                    "Other=from the second section\n");
  clsIniFile ini = iniOn(path);
  EXPECT_EQ(ini.GetString("UseBmpToXSub", ""), "first");
  EXPECT_EQ(ini.GetString("USEBMPTOXSUB", ""), "first");
  // Only the first section of a given name is searched. The key stands in the second one, so the
  // default comes back.
  EXPECT_EQ(ini.GetString("Other", "unseen"), "unseen");

  // Writing follows the same rule as reading: the first matching line changes and keeps the file's
  // own spelling of the key, and the later namesakes stay.
  ini.PutString("USEBMPTOXSUB", "new");
  EXPECT_EQ(test::readBytes(path),
            "[general]\n"
            "usebmptoxsub=new\n"
            "UseBmpToXSub=second\n"
            "[GENERAL]\n"
            "Other=from the second section\n");
}

TEST(IniFileRead, GetTFReadsTheUsualWords) {
  test::TempProgramFolder folder;
  clsIniFile ini = iniOn(folder.file("a.ini"));
  const struct {
    const char* stored;
    bool value;
  } cases[] = {{" yes ", true}, {"Y", true},      {"true", true},  {"t", true},   {"On", true},
               {"1", true},     {"-1", true},     {"maybe", false}, {"no", false}, {"off", false},
               {"0", false},    {"2", false},     {"", false},     {"F", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    ini.PutString("B", c.stored);
    // The default is the opposite of the expected value, so a fallback to it would show. An empty
    // stored value therefore reads as false even though the default is true, and "2" is false
    // while "1" and "-1" are true.
    EXPECT_EQ(ini.GetTF("B", !c.value), c.value);
  }
  EXPECT_TRUE(ini.GetTF("Missing", true));
  EXPECT_FALSE(ini.GetTF("Missing", false));
}

TEST(IniFileRead, GetIntReadsTheLeadingNumberAndKeepsTo16Bits) {
  test::TempProgramFolder folder;
  clsIniFile ini = iniOn(folder.write("a.ini",
                                      "[General]\nA=42\nB=-5\nC=12abc\nD=abc\nE=\nF=32767\nG=32768\n"
                                      "H=-40000\n"));
  const struct {
    const char* key;
    std::int16_t value;
  } cases[] = {{"A", 42}, {"B", -5}, {"C", 12}, {"D", 0}, {"E", 9}, {"F", 32767},
               {"G", 9},  {"H", 9},  {"Missing", 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    // Text that starts with a number gives that number, so "12abc" is 12, and text without one
    // gives 0. An empty value, a missing key and a number outside -32768 to 32767 give the
    // default: 32767 is kept, but 32768 and -40000 read as 9.
    EXPECT_EQ(ini.GetInt(c.key, 9), c.value);
  }
}

TEST(IniFileWrite, PutIntAndPutTFWriteTheirTexts) {
  test::TempProgramFolder folder;
  const QString path = folder.file("a.ini");
  clsIniFile ini = iniOn(path);
  EXPECT_NE(ini.PutInt("N", -5), 0);
  EXPECT_TRUE(ini.PutTF("T", true));
  EXPECT_TRUE(ini.PutTF("F", false));
  // New keys follow one another in the order of the calls, and booleans are stored as the words
  // True and False.
  EXPECT_EQ(test::readBytes(path), "[General]\nN=-5\nT=True\nF=False\n");
}

TEST(IniFileWrite, OtherLinesAndCommentsSurvive) {
  test::TempProgramFolder folder;
  const QString path = folder.write("a.ini",
                                    "; settings of Kestrava\n"
                                    "[General]\n"
                                    "Lang=English\n"
                                    "; a note about the next key\n"
                                    "  MiddlePos = 250 \n"
                                    "junk line without equals\n"
                                    "Unknown=kept\n"
                                    "\n"
                                    "; the next section\n"
                                    "[Other]\n"
                                    "Lang=German\n");
  clsIniFile ini = iniOn(path);
  // Only the line of this key is rewritten. It keeps the spelling MiddlePos but loses the spaces
  // around the name, the "=" and the value.
  ini.PutString("middlepos", "300");
  // A new key goes after the last used line of its section, so the blank line and the comment
  // above [Other] stay with the next section.
  ini.PutString("NewKey", "new value");
  ini.DeleteStrEntry("Unknown");
  EXPECT_EQ(test::readBytes(path),
            "; settings of Kestrava\n"
            "[General]\n"
            "Lang=English\n"
            "; a note about the next key\n"
            "MiddlePos=300\n"
            "junk line without equals\n"
            "NewKey=new value\n"
            "\n"
            "; the next section\n"
            "[Other]\n"
            "Lang=German\n");
  clsIniFile other = iniOn(path, "Other");
  EXPECT_EQ(other.GetString("Lang", ""), "German");
}

TEST(IniFileWrite, MissingFileAndSectionAreCreated) {
  test::TempProgramFolder folder;
  const QString path = folder.file("new.ini");
  iniOn(path).PutString("A", "1");
  iniOn(path, "Second").PutString("B", "2");
  // Each call uses a new object, so C can only find its place from the file itself: after A in the
  // first section, not at the end of the file.
  iniOn(path).PutString("C", "3");
  EXPECT_EQ(test::readBytes(path), "[General]\nA=1\nC=3\n\n[Second]\nB=2\n");
}

TEST(IniFileWrite, KeepsWindowsLineEndingsAndRewritesWindows1252AsUtf8) {
  test::TempProgramFolder folder;
  // The single byte E9 is not valid UTF-8 here, so the text is read as Windows-1252, where it is
  // é.
  const QString path = folder.write("a.ini", "[General]\r\nName=Caf\xE9\r\n");
  clsIniFile ini = iniOn(path);
  EXPECT_EQ(ini.GetString("Name", ""), QString::fromUtf8("Café"));
  ini.PutString("Other", QString::fromUtf8("Ünïcode"));
  // The whole file is written as UTF-8, so the Name line changes its bytes although only Other was
  // set. The literal is split before "code" because the c would otherwise be read as one more hex
  // digit of \xAF.
  EXPECT_EQ(test::readBytes(path), QByteArray("[General]\r\nName=Caf\xC3\xA9\r\nOther=\xC3\x9Cn\xC3\xAF" "code\r\n"));
}

TEST(IniFileWrite, ValueWithALineBreakIsRefusedAndTheFileKept) {
  test::TempProgramFolder folder;
  const QByteArray content = "[General]\nA=1\n";
  const QString path = folder.write("a.ini", content);
  clsIniFile ini = iniOn(path);
  // Written as it is, this value would add a section header and a key of its own to the file. The
  // carriage return in the key below is refused for the same reason.
  EXPECT_EQ(ini.PutString("A", "x\n[General]\nUseBmpToXSub=0"), 0);
  EXPECT_EQ(ini.PutString("B\r", "x"), 0);
  EXPECT_EQ(test::readBytes(path), content);
}

// Values that belong together reach the file in one replace: the file reads as after one
// PutString each, in order, or is left as it was.
TEST(IniFileWrite, PutStringsWritesAllInOrderOrNone) {
  test::TempProgramFolder folder;
  const QString path = folder.write("a.ini",
                                    "; kept\n"
                                    "[General]\n"
                                    "b=old\n"
                                    "Other=kept\n"
                                    "\n"
                                    "[Next]\n"
                                    "A=next\n");
  clsIniFile ini = iniOn(path);
  QString error;
  // B finds the existing b and changes it in place, while A and C are appended. The second A
  // overwrites the first where it stands, so A=3 comes before C, and an empty value is still
  // written as "C=".
  EXPECT_TRUE(ini.PutStrings({{"A", "1"}, {"B", "2"}, {"C", ""}, {"A", "3"}}, &error)) << error.toStdString();
  EXPECT_EQ(test::readBytes(path),
            "; kept\n"
            "[General]\n"
            "b=2\n"
            "Other=kept\n"
            "A=3\n"
            "C=\n"
            "\n"
            "[Next]\n"
            "A=next\n");

  const QByteArray before = test::readBytes(path);
  // One bad pair refuses the whole batch: D comes before the faulty E and is valid, but it must
  // not reach the file. The error names the key at fault.
  EXPECT_FALSE(ini.PutStrings({{"D", "4"}, {"E", "two\nlines"}, {"F", "6"}}, &error));
  EXPECT_EQ(error, "the value of E holds a line break");
  EXPECT_EQ(test::readBytes(path), before);

  // Nothing to write leaves a missing file missing.
  clsIniFile fresh = iniOn(folder.file("fresh.ini"));
  EXPECT_TRUE(fresh.PutStrings({}));
  EXPECT_FALSE(QFileInfo::exists(folder.file("fresh.ini")));
  EXPECT_TRUE(fresh.PutStrings({{"X", "1"}, {"Y", "2"}}));
  EXPECT_EQ(test::readBytes(folder.file("fresh.ini")), "[General]\nX=1\nY=2\n");

  // A file that is there but cannot be read is not replaced.
  const SocketFile socket(folder.file("socket.ini"));
  ASSERT_TRUE(socket.isOpen()) << socket.error();
  clsIniFile unreadable = iniOn(folder.file("socket.ini"));
  EXPECT_FALSE(unreadable.PutStrings({{"X", "1"}}, &error));
  EXPECT_EQ(error, "it can not be read");
  // Had the file been replaced, a regular file would now stand where the socket was.
  EXPECT_FALSE(QFileInfo(folder.file("socket.ini")).isFile());

  clsIniFile nowhere = iniOn(folder.file("no such folder/a.ini"));
  EXPECT_FALSE(nowhere.PutStrings({{"X", "1"}}, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(IniFileWrite, FailedWriteReturnsZero) {
  test::TempProgramFolder folder;
  // The parent folder does not exist and a write does not create it, so the text and integer
  // writers return 0 and the boolean one false.
  clsIniFile ini = iniOn(folder.file("no such folder/a.ini"));
  EXPECT_EQ(ini.PutString("A", "1"), 0);
  EXPECT_EQ(ini.PutInt("A", 1), 0);
  EXPECT_FALSE(ini.PutTF("A", true));
}

TEST(IniFileWrite, FileThatCannotBeReadIsNotOverwritten) {
  test::TempProgramFolder folder;
  const QString path = folder.write("a.ini", "[General]\nA=1\n");
  // With write permission only, a write could succeed where the read before it fails. Treating the
  // unreadable file as empty would then lose A=1.
  QFile::setPermissions(path, QFileDevice::WriteOwner);
  // The probe finds out whether the permissions have any effect for this user; if the file still
  // opens, this half is skipped.
  if (QFile probe(path); !probe.open(QIODevice::ReadOnly)) {
    clsIniFile ini = iniOn(path);
    EXPECT_EQ(ini.PutString("B", "2"), 0);
    EXPECT_EQ(ini.PutInt("B", 2), 0);
    // Read permission has to come back first, or the test could not read the bytes it compares.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(test::readBytes(path), "[General]\nA=1\n");
  }
  // Root reads any file whatever its permissions, and CI runs as root. No one can open a
  // socket as a file, though a rename would replace it, so the guard is tested there too.
  const QString socketPath = folder.file("b.ini");
  const SocketFile socket(socketPath);
  ASSERT_TRUE(socket.isOpen()) << socket.error();
  clsIniFile ini = iniOn(socketPath);
  EXPECT_EQ(ini.PutString("B", "2"), 0);
  EXPECT_EQ(ini.PutInt("B", 2), 0);
  EXPECT_FALSE(ini.PutTF("B", true));
  // This call returns nothing, so the checks on the socket below are the only evidence that it
  // wrote nothing.
  ini.DeleteStrEntry("A");
  EXPECT_FALSE(QFileInfo(socketPath).isFile()) << "the socket was replaced";
  EXPECT_TRUE(QFileInfo::exists(socketPath));
}

TEST(IniFileDelete, DeletesRemoveTheKeyLine) {
  test::TempProgramFolder folder;
  const QString path = folder.write("a.ini", "[General]\nA=1\nB=2\nC=3\n");
  clsIniFile ini = iniOn(path);
  // The lower-case "a" removes the line A=1, and deleting a key that is not there changes nothing.
  ini.DeleteStrEntry("a");
  ini.DeleteNumEntry("C");
  ini.DeleteStrEntry("Missing");
  EXPECT_EQ(test::readBytes(path), "[General]\nB=2\n");
  EXPECT_EQ(ini.GetString("A", "gone"), "gone");
}

TEST(IniFileSections, EntriesOfTheSection) {
  test::TempProgramFolder folder;
  const QString path = folder.write("a.ini",
                                    "[General]\nA=1\n; comment\nB = two=2\n\nlonely\n[Empty]\n; only a note\n");
  clsIniFile ini = iniOn(path);
  const QChar nul(0);
  // Comments and blank lines are left out, and spaces around the first "=" are dropped. Each entry
  // ends with a null character.
  EXPECT_EQ(ini.GetSectEntries(), QString("A=1") + nul + "B=two=2" + nul + "lonely" + nul);

  // Four old entries go in and three come out, so the list is replaced, not extended or partly
  // overwritten.
  QList<IniEntry> entries{{"old", "old"}, {"old", "old"}, {"old", "old"}, {"old", "old"}};
  ASSERT_EQ(ini.GetSectEntriesEx(entries), 3);
  ASSERT_EQ(entries.size(), 3);
  EXPECT_EQ(entries[0].key, "A");
  EXPECT_EQ(entries[0].value, "1");
  EXPECT_EQ(entries[1].key, "B");
  // Only the first "=" separates key and value, so the second stays in the value. A line without
  // any gives an empty key and the whole line as the value.
  EXPECT_EQ(entries[1].value, "two=2");
  EXPECT_EQ(entries[2].key, "");
  EXPECT_EQ(entries[2].value, "lonely");

  clsIniFile empty = iniOn(path, "Empty");
  EXPECT_EQ(empty.GetSectEntries(), QString(nul));
  QList<IniEntry> untouched{{"k", "v"}};
  // When there are no entries the list is left as it was, so a caller has to look at the returned
  // count and not at the list.
  EXPECT_EQ(empty.GetSectEntriesEx(untouched), 0);
  ASSERT_EQ(untouched.size(), 1);
  EXPECT_EQ(untouched[0].key, "k");
}

TEST(IniFileSections, SectionNamesFollowTheBracketRule) {
  test::TempProgramFolder folder;
  const QChar nul(0);
  const struct {
    const char* file;
    QString sections;
  } cases[] = {
      {"A=1\n; [comment]\n", QString(2, nul)},
      {"[General]\n", QString("General") + nul + nul},
      {"[a]b]\n[x] ; note\n  [y]  \n[z]x\n", QString("x") + nul + "y" + nul + nul},
      {"[One]\nA=1\n[Two]\n", QString("One") + nul + "Two" + nul + nul},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    clsIniFile ini = iniOn(folder.write("s.ini", c.file));
    // A header must end with its only closing bracket once comment and spaces are gone. So [x] and
    // [y] count, while "[a]b]" has a bracket inside the name and "[z]x" has text after it.
    EXPECT_EQ(ini.GetSections(), c.sections);
  }
}

TEST(IniFileSections, SectionListsAndSectExist) {
  test::TempProgramFolder folder;
  clsIniFile none = iniOn(folder.write("none.ini", "A=1\n"));
  // The same list serves both objects: a count of 0 leaves it alone, a count of 2 replaces its
  // content.
  QStringList sections{"untouched"};
  EXPECT_EQ(none.GetSectionsEx(sections), 0);
  EXPECT_EQ(sections, QStringList{"untouched"});
  EXPECT_FALSE(none.SectExist("General"));
  EXPECT_FALSE(none.SectExist(""));

  clsIniFile two = iniOn(folder.write("two.ini", "[General]\nA=1\n[Fonts]\n"));
  EXPECT_EQ(two.GetSectionsEx(sections), 2);
  EXPECT_EQ(sections, (QStringList{"General", "Fonts"}));
  EXPECT_TRUE(two.SectExist("general"));
  EXPECT_TRUE(two.SectExist("FONTS"));
  // Names are compared whole, though without regard to case, so "Font" does not match "Fonts".
  EXPECT_FALSE(two.SectExist("Font"));
  EXPECT_FALSE(two.SectExist(""));
}

TEST(IniFilePaths, ExtractNameAndExtractPath) {
  // A path without a folder gives the current directory. When that is "/", the expected folder is
  // empty because the trailing slash is dropped.
  const QString cwd = QDir::currentPath();
  const struct {
    const char* path;
    const char* name1;
    const char* name2;
    const char* name0;
    QString folder;
  } cases[] = {
      {"C:\\a\\b.c.ini", "b", "c.ini", "b.c.ini", "C:\\a"},
      {"/home/u/b.c.ini", "b", "c.ini", "b.c.ini", "/home/u"},
      {"/home/u\\mixed.ini", "mixed", "ini", "mixed.ini", "/home/u"},
      {"C:x.ini", "x", "ini", "x.ini", cwd == "/" ? QString() : cwd},
      {"x.ini", "x", "ini", "x.ini", cwd == "/" ? QString() : cwd},
      {"C:\\", "", "", "", "C:"},
      {"/Kestrava.ini", "Kestrava", "ini", "Kestrava.ini", ""},
      {"/home/u/noext", "noext", "noext", "noext", "/home/u"},
  };
  clsIniFile ini;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The name is split at its first dot: for "b.c.ini", 1 gives "b", 2 gives "c.ini" and 0 the
    // whole name. Without a dot all three give the same text. Both kinds of slash separate
    // folders, and a drive such as "C:" is not part of the name.
    EXPECT_EQ(ini.ExtractName(c.path, 1), c.name1);
    EXPECT_EQ(ini.ExtractName(c.path, 2), c.name2);
    EXPECT_EQ(ini.ExtractName(c.path, 0), c.name0);
    EXPECT_EQ(ini.ExtractPath(c.path), c.folder);
  }
  ini.setFullPath("/opt/kestrava/Kestrava.ini");
  // An empty argument stands for the object's own path.
  EXPECT_EQ(ini.ExtractName("", 1), "Kestrava");
  EXPECT_EQ(ini.ExtractPath(""), "/opt/kestrava");
  EXPECT_EQ(ini.FilePath(), "/opt/kestrava");
}

TEST(IniFilePaths, StripComment) {
  const struct {
    const char* line;
    const char* stripped;
  } cases[] = {{"; whole", ""}, {"[x] ; note", "[x]"}, {"  a=b  ", "a=b"}, {" ;x", ""}, {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The line is cut at the ";" and then trimmed, so " ;x" leaves nothing.
    EXPECT_EQ(clsIniFile::StripComment(c.line), c.stripped);
  }
}

TEST(IniFilePaths, LongPathNamesExistingEntriesAndNothingElse) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("Sub Dir/inner"));
  // Opening for writing creates the empty file, and the temporary object closes it again at the
  // end of the statement.
  QFile(dir.filePath("Sub Dir/file.txt")).open(QIODevice::WriteOnly);
  // The expected paths are built on the answer for the folder itself, so its form is checked
  // first: it must be absolute and have no trailing slash.
  const QString base = clsIniFile::LongPath(dir.path());
  ASSERT_FALSE(base.isEmpty());
  EXPECT_TRUE(base.startsWith('/'));
  EXPECT_FALSE(base.endsWith('/'));
  const struct {
    QString path;
    QString longPath;
  } cases[] = {
      {"", ""},
      {"/", "/"},
      {dir.path() + "/Sub Dir/", base + "/Sub Dir"},
      {dir.path() + "\\Sub Dir\\inner", base + "/Sub Dir/inner"},
      {dir.path() + "/Sub Dir/inner/../file.txt", base + "/Sub Dir/file.txt"},
      {dir.path() + "/Sub Dir/missing/file.txt", ""},
      {dir.path() + "/sub dir", ""},  // another spelling is another name here
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    // Backslashes count as slashes, ".." is resolved and a trailing slash is dropped, except for
    // the root. A path with any part that does not exist gives an empty result.
    EXPECT_EQ(clsIniFile::LongPath(c.path), c.longPath);
  }
}

TEST(IniFilePaths, ExistsComparesNamesLiterally) {
  test::TempProgramFolder folder;
  folder.write("readme.txt", "x");
  folder.write("noext", "x");
  QDir(folder.path()).mkdir("adir");
  clsIniFile ini;
  const struct {
    QString name;
    bool exists;
  } cases[] = {
      {folder.file("readme.txt"), true},
      {folder.path() + "\\readme.txt", true},
      {folder.file("readme"), true},  // a name without "." matches any extension
      {folder.file("noext"), true},
      {folder.file("read"), false},
      {folder.file("README.TXT"), false},
      {folder.file("*.txt"), false},  // no wildcards
      {folder.file("readme.t?t"), false},
      {folder.file("adir"), false},   // folders are no files
      {folder.path() + "/", false},
      {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    // A name without a dot must equal the whole part before the extension, so "readme" finds
    // readme.txt but "read" does not. Unlike keys and sections, file names are compared with their
    // case.
    EXPECT_EQ(ini.Exists(c.name), c.exists);
  }
}

TEST(IniFileWinIni, SwitchingBackRestoresThePrivatePath) {
  QTemporaryDir config;
  // The old value is kept because the variable belongs to the whole process and later tests would
  // see the change. The block below uses only EXPECT checks, since a failing ASSERT would return
  // before the variable is restored.
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  {
    test::TempProgramFolder folder;
    ScriptedUi ui;
    const QString path = folder.file("a.ini");
    clsIniFile ini = iniOn(path);

    // The path now points at WIN.INI in the configuration folder, while PrivPath() remembers the
    // private file for the way back.
    ini.setUseWinINI(true);
    EXPECT_TRUE(ini.UseWinINI());
    EXPECT_EQ(ini.FullPath(), config.path() + "/WIN.INI");
    EXPECT_EQ(ini.FileName(), "WIN");
    EXPECT_EQ(ini.FileExt(), "INI");
    EXPECT_EQ(ini.PrivPath(), path);
    ini.PutString("K", "v");
    ini.PutString("N", "5");
    ini.DeleteStrEntry("K");  // blanked, not removed
    // In this mode a deleted number becomes 0, where a deleted text becomes empty; both key lines
    // stay.
    ini.DeleteNumEntry("N");
    QString read;
    // The path argument is ignored in this mode, so the 0 comes from WIN.INI although the private
    // path is passed.
    ini.IniRead("General", "N", 0, "", read, false, path);  // goes to WIN.INI as well
    EXPECT_EQ(read, "0");
    EXPECT_EQ(test::readBytes(config.filePath("WIN.INI")), "[General]\nK=\nN=0\n");
    EXPECT_FALSE(QFile::exists(path));

    ini.setSectionName("   ");
    ini.setUseWinINI(false);
    EXPECT_EQ(ini.FullPath(), path);
    EXPECT_EQ(ini.FileName(), "a");
    EXPECT_EQ(ini.GetString("K", "d"), "");  // the blank section name counts again
    EXPECT_EQ(ui.messages.size(), 1u);
    // A proper section name set before the round trip ends the refusal. The private file was never
    // written, so K gives its default, and the message count stays at one.
    ini.setSectionName("General");
    ini.setUseWinINI(true);
    ini.setUseWinINI(false);
    EXPECT_EQ(ini.GetString("K", "d"), "d");
    EXPECT_EQ(ui.messages.size(), 1u);
  }
  // A null value means the variable was not set before, so it is removed instead of being set to
  // an empty text.
  if (oldConfig.isNull()) {
    qunsetenv("XDG_CONFIG_HOME");
  } else {
    qputenv("XDG_CONFIG_HOME", oldConfig);
  }
}

TEST(IniFileWinIni, SettingFullPathLeavesWinIniMode) {
  clsIniFile ini;
  ini.setSectionName("General");
  ini.setUseWinINI(true);
  // Giving a path ends the mode by itself, without a call to setUseWinINI(false).
  ini.setFullPath("/tmp/x.ini");
  EXPECT_FALSE(ini.UseWinINI());
  EXPECT_EQ(ini.FullPath(), "/tmp/x.ini");
}
