#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QThread>
#include <fcntl.h>
#include <iconv.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <uchardet.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/PendingOutputName.h"
#include "platform/ProgramFolder.h"
#include "platform/TextFile.h"
#include "platform/UiService.h"

using namespace kestrava;

TEST(DecodeText, Utf8WithAndWithoutBom) {
  EXPECT_EQ(decodeText("\xEF\xBB\xBFK\xC3\xB6ln"), QString::fromUtf8("K\xC3\xB6ln"));
  EXPECT_EQ(decodeText("K\xC3\xB6ln"), QString::fromUtf8("K\xC3\xB6ln"));
}

TEST(DecodeText, InvalidUtf8IsWindows1252) {
  // 0xF6 is o-umlaut in Latin-1, 0x80 the euro sign, 0x93/0x94 curly quotes.
  EXPECT_EQ(decodeText("K\xF6ln \x80 \x93x\x94"),
            QString::fromUtf8("K\xC3\xB6ln \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"));
}

namespace {

using namespace Qt::Literals::StringLiterals;

// The bytes of `text` in code page `name`, made with iconv, which knows more code pages than Qt.
QByteArray encoded(const QString& text, const char* name) {
  const iconv_t converter = iconv_open(name, "UTF-8");
  EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1)) << name;
  if (converter == reinterpret_cast<iconv_t>(-1)) return {};
  QByteArray utf8 = text.toUtf8();
  QByteArray out(utf8.size() * 4 + 16, '\0');
  char* in = utf8.data();
  size_t inLeft = static_cast<size_t>(utf8.size());
  char* to = out.data();
  size_t toLeft = static_cast<size_t>(out.size());
  EXPECT_NE(iconv(converter, &in, &inLeft, &to, &toLeft), static_cast<size_t>(-1)) << name;
  iconv_close(converter);
  out.resize(out.size() - static_cast<qsizetype>(toLeft));
  return out;
}

// Subtitle files of a few cues, as long as real ones are at the least, so that the detector
// names their code page from what it reads.
const QString kRussian = QString::fromUtf8(
    "1\r\n00:00:01,000 --> 00:00:03,000\r\nКогда я вернусь домой, мы поговорим.\r\n\r\n"
    "2\r\n00:00:04,000 --> 00:00:06,000\r\nТы слышишь меня? Это очень важно.\r\n\r\n"
    "3\r\n00:00:07,000 --> 00:00:09,000\r\nНет, я не знаю, где он сейчас.\r\n");
const QString kCzech = QString::fromUtf8(
    "1\r\n00:00:01,000 --> 00:00:03,000\r\nKdyž se vrátím domů, promluvíme si.\r\n\r\n"
    "2\r\n00:00:04,000 --> 00:00:06,000\r\nSlyšíš mě? Je to velmi důležité.\r\n\r\n"
    "3\r\n00:00:07,000 --> 00:00:09,000\r\nNe, nevím, kde teď je. Řekni mu, ať přijde.\r\n");
const QString kChinese = QString::fromUtf8(
    "1\r\n00:00:01,000 --> 00:00:03,000\r\n我回家以后，我们再谈谈。\r\n\r\n"
    "2\r\n00:00:04,000 --> 00:00:06,000\r\n你听见我说话了吗？这很重要。\r\n\r\n"
    "3\r\n00:00:07,000 --> 00:00:09,000\r\n不，我不知道他现在在哪里。\r\n");
const QString kFrench = QString::fromUtf8(
    "1\r\n00:00:01,000 --> 00:00:03,000\r\nQuand je rentrerai à la maison, nous parlerons.\r\n\r\n"
    "2\r\n00:00:04,000 --> 00:00:06,000\r\nTu m'entends ? C'est très important, déjà réglé.\r\n\r\n"
    "3\r\n00:00:07,000 --> 00:00:09,000\r\nNon, je ne sais pas où il est – « peut-être » à l'hôtel.\r\n");
const QString kRomanian = QString::fromUtf8(
    "1\r\n00:00:01,000 --> 00:00:03,000\r\nCând mă întorc acasă, vom vorbi despre școală.\r\n\r\n"
    "2\r\n00:00:04,000 --> 00:00:06,000\r\nMă auzi? Este foarte important pentru țară.\r\n\r\n"
    "3\r\n00:00:07,000 --> 00:00:09,000\r\nNu, nu știu unde este acum. Spune-i să vină mâine.\r\n");
// Files the detector takes for DOS or Mac code pages: Windows-1252 text as IBM852 or
// MAC-CENTRALEUROPE, Windows-1251 text as MAC-CYRILLIC.
const QString kWestern = QString::fromUtf8(
    "1\r\n00:00:01,000 --> 00:00:03,000\r\nWir treffen uns in der Königstrasse.\r\n\r\n"
    "2\r\n00:00:04,000 --> 00:00:06,000\r\nSøren bringt den Wein aus São Paulo mit.\r\n\r\n"
    "3\r\n00:00:07,000 --> 00:00:09,000\r\nSei nicht so naïve, er kommt nicht.\r\n");
const QString kDutch = QString::fromUtf8(
    "1\r\n00:00:01,000 --> 00:00:03,000\r\nZij zei dat ze volgende week terugkomt.\r\n\r\n"
    "2\r\n00:00:04,000 --> 00:00:06,000\r\nHet is koud buiten, doe je jas aan.\r\n\r\n"
    "3\r\n00:00:07,000 --> 00:00:09,000\r\nGa je mee naar de reünie van zaterdag?\r\n");
const QString kRussianShort = QString::fromUtf8(
    "1\r\n00:00:01,000 --> 00:00:03,000\r\nДети в школе до трёх часов.\r\n\r\n"
    "2\r\n00:00:04,000 --> 00:00:06,000\r\nЕго не было почти два года.\r\n");
// Beyond the 16-bit range: a surrogate pair in UTF-16.
const QString kClapper = QString::fromUtf8(" \xF0\x9F\x8E\xAC");

}  // namespace

TEST(DecodeDetectedText, EveryEncodingSubtitleFilesComeIn) {
  struct Case {
    const char* name;
    QByteArray mark;
    const char* codePage;
    QString text;
  };
  const Case cases[] = {
      {"UTF-8", "", "UTF-8", kRussian + kClapper},
      {"UTF-8 with BOM", "\xEF\xBB\xBF", "UTF-8", kCzech},
      {"UTF-16 LE with BOM", "\xFF\xFE", "UTF-16LE", kRussian + kClapper},
      {"UTF-16 BE with BOM", "\xFE\xFF", "UTF-16BE", kCzech},
      {"UTF-32 LE with BOM", "\xFF\xFE\0\0"_ba, "UTF-32LE", kChinese + kClapper},
      {"UTF-32 BE with BOM", "\0\0\xFE\xFF"_ba, "UTF-32BE", kFrench},
      {"Windows-1251 Cyrillic", "", "WINDOWS-1251", kRussian},
      {"Windows-1250 Czech", "", "WINDOWS-1250", kCzech},
      {"GB2312 Chinese", "", "GB2312", kChinese},
      {"Windows-1252 with accents", "", "WINDOWS-1252", kFrench},
      {"ISO-8859-16 Romanian, a code page only iconv knows", "", "ISO-8859-16", kRomanian},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decodeDetectedText(c.mark + encoded(c.text, c.codePage)), c.text);
  }
  EXPECT_EQ(decodeDetectedText(""), "");
  EXPECT_EQ(decodeDetectedText("\xFF\xFE"), "");
  // NUL bytes are no 8-bit text: Windows-1252, whatever a detector would guess.
  EXPECT_EQ(decodeDetectedText("a\0\xE9\x80"_ba), QString::fromUtf8("a\0\xC3\xA9\xE2\x82\xAC", 7));
  // A surrogate without its partner is no character: U+FFFD, as a bad UTF-8 sequence gives.
  EXPECT_EQ(decodeDetectedText("\xFF\xFE" "a\0\x00\xD8" "b\0\x00\xDC"_ba), QStringLiteral("a\uFFFDb\uFFFD"));
  EXPECT_EQ(decodeDetectedText("\xFE\xFF" "\xDC\x00\xD8\x00" "\xD8\x3C\xDF\xAC"_ba),
            QStringLiteral("\uFFFD\uFFFD") + kClapper.mid(1));
}

// Subtitle files are made on Windows, in its ANSI code page: a DOS or Mac code page the detector
// names is a Windows file it misread, and is read in the Windows code page of its script.
TEST(DecodeDetectedText, ADosOrMacCodePageNamedIsReadAsWindowsOne) {
  struct Case {
    const QString& text;
    const char* codePage;
    const char* detected;  // what the detector makes of it
  };
  const Case cases[] = {
      {kWestern, "WINDOWS-1252", "IBM852"},
      {kDutch, "WINDOWS-1252", "MAC-CENTRALEUROPE"},
      {kRussianShort, "WINDOWS-1251", "MAC-CYRILLIC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detected);
    const QByteArray bytes = encoded(c.text, c.codePage);
    // Unless the detector still names that code page, the case shows nothing.
    const uchardet_t detector = uchardet_new();
    uchardet_handle_data(detector, bytes.constData(), static_cast<size_t>(bytes.size()));
    uchardet_data_end(detector);
    EXPECT_STREQ(uchardet_get_charset(detector), c.detected);
    uchardet_delete(detector);
    EXPECT_EQ(decodeDetectedText(bytes), c.text);
  }
}

TEST(DecodeCodePage, QtThenIconvThenWindows1252) {
  const QByteArray russian = encoded(kRussian, "WINDOWS-1251");
  EXPECT_EQ(decodeCodePage(russian, "WINDOWS-1251"), kRussian);
  EXPECT_EQ(decodeCodePage(encoded(kRomanian, "ISO-8859-16"), "ISO-8859-16"), kRomanian);
  // A byte cut off at the end of a two-byte code page only iconv knows.
  EXPECT_EQ(decodeCodePage("\xB0\xA1\xB0", "UHC"), QString::fromUtf8("\xEA\xB0\x80\xEF\xBF\xBD"));
  // No name, an unknown one, and the names Windows files of Western code pages go under.
  const QString windows1252 = QString::fromUtf8("K\xC3\xB6ln \xE2\x82\xAC");
  for (const char* name : {"", "NO-SUCH-CODE-PAGE", "ASCII", "ISO-8859-1", "windows-1252"}) {
    EXPECT_EQ(decodeCodePage("K\xF6ln \x80", name), windows1252) << name;
  }
}

TEST(EncodeWindows1252, RoundTripsAndReportsLoss) {
  bool lossless = false;
  const QString text = QString::fromUtf8("K\xC3\xB6ln \xE2\x82\xAC");
  EXPECT_EQ(encodeWindows1252(text, &lossless), QByteArray("K\xF6ln \x80"));
  EXPECT_TRUE(lossless);
  encodeWindows1252(QString::fromUtf8("\xD7\x90"), &lossless);  // Hebrew alef
  EXPECT_FALSE(lossless);
}

TEST(SplitLines, AllLineEndingsAlike) {
  EXPECT_EQ(splitLines("a\r\nb\nc\rd"), (QStringList{"a", "b", "c", "d"}));
  EXPECT_EQ(splitLines("a\r\n\r\nb\r\n"), (QStringList{"a", "", "b"}));
  EXPECT_EQ(splitLines(""), QStringList{});
}

TEST(WriteFileAtomically, ReplacesOrLeavesTheOldFile) {
  test::TempProgramFolder dir;
  const QString path = dir.file("a.txt");
  ASSERT_TRUE(writeFileAtomically(path, "one"));
  ASSERT_TRUE(writeFileAtomically(path, "two"));
  EXPECT_EQ(*readTextFile(path), "two");
  QString error;
  EXPECT_FALSE(writeFileAtomically(dir.file("missing/folder/a.txt"), "x", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(dir.file("missing/folder/a.txt")));
}

// A write killed on its way leaves its pending file, half written; the next write of the same
// file takes it up, so however often that happens one such file is the most there ever is.
TEST(WriteFileAtomically, AWriteKilledOnTheWayIsTakenUpByTheNext) {
  test::TempProgramFolder dir;
  const QString path = dir.file("Kestrava.ini");
  ASSERT_TRUE(writeFileAtomically(path, "[General]\nLang=English\n"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Kestrava.ini"});
  const QString pending = pendingWriteName(path);
  EXPECT_EQ(pending, dir.file(".Kestrava.ini.part"));
  // Longer than the new text, so that what is not written over would show at its end.
  dir.write(".Kestrava.ini.part", "[General]\nLang=Deutsch\nFontName=Arial Unicode M");
  ASSERT_TRUE(writeFileAtomically(path, "[General]\nLang=French\n"));
  EXPECT_EQ(test::readBytes(path), "[General]\nLang=French\n");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Kestrava.ini"});
  // A second name of another file at the pending file's name is not written through.
  const QString other = dir.write("other.txt", "other");
  ASSERT_EQ(::link(QFile::encodeName(other).constData(), QFile::encodeName(pending).constData()), 0);
  ASSERT_TRUE(writeFileAtomically(path, "[General]\nLang=Dansk\n"));
  EXPECT_EQ(test::readBytes(path), "[General]\nLang=Dansk\n");
  EXPECT_EQ(test::readBytes(other), "other");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"Kestrava.ini", "other.txt"}));
}

// A second program writing the same file waits for the first; when the first has put its file
// in place meanwhile, the second starts its own pending file anew instead of writing into the
// finished one.
TEST(WriteFileAtomically, TwoWritersOfOneFileTakeTurns) {
  test::TempProgramFolder dir;
  const QString path = dir.file("a.txt");
  ASSERT_TRUE(writeFileAtomically(path, "zero"));
  const QByteArray pending = QFile::encodeName(pendingWriteName(path));
  QSemaphore holding;
  bool firstPlaced = false;
  std::unique_ptr<QThread> first(QThread::create([&] {
    // The first writer, as writeFileAtomically goes about it.
    const int fd = ::open(pending.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) return;
    holding.release();
    QThread::msleep(100);
    firstPlaced = ::write(fd, "first", 5) == 5 && ::rename(pending.constData(), QFile::encodeName(path).constData()) == 0;
    ::close(fd);
  }));
  first->start();
  ASSERT_TRUE(holding.tryAcquire(1, 10000));
  QString error;
  EXPECT_TRUE(writeFileAtomically(path, "second", &error)) << error.toStdString();
  first->wait();
  EXPECT_TRUE(firstPlaced);
  EXPECT_EQ(test::readBytes(path), "second");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.txt"});
}

// The written file is the one a link leads to, and it keeps its mode; a file that may not be
// written is refused.
TEST(WriteFileAtomically, LinksModesAndReadOnlyFilesStayAsTheyWere) {
  test::TempProgramFolder dir;
  QDir().mkpath(dir.file("elsewhere"));
  const QString target = dir.write("elsewhere/real.ini", "old");
  ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
  const QString link = dir.file("Kestrava.ini");
  ASSERT_TRUE(QFile::link(target, link));
  ASSERT_TRUE(writeFileAtomically(link, "new"));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(test::readBytes(target), "new");
  EXPECT_EQ(QFileInfo(target).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                                 QFileDevice::WriteUser);
  EXPECT_EQ(QDir(dir.file("elsewhere")).entryList(QDir::Files | QDir::Hidden), QStringList{"real.ini"});

  const mode_t mask = ::umask(022);
  ASSERT_TRUE(writeFileAtomically(dir.file("new.txt"), "x"));
  ::umask(mask);
  struct stat made {};
  ASSERT_EQ(::stat(QFile::encodeName(dir.file("new.txt")).constData(), &made), 0);
  EXPECT_EQ(made.st_mode & 07777, 0644u);

  // A file its owner may only read is refused, though its folder may be written and the new
  // file could take its name. Permissions do not keep the superuser out: a test run as root
  // is the user nobody here, and the folders and the file are that user's.
  for (const QString& path : {dir.path(), dir.file("elsewhere"), target}) {
    ASSERT_TRUE(test::AsUserNobody::giveToNobody(path)) << path.toStdString();
  }
  ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner));
  {
    test::AsUserNobody nobody;
    if (!nobody.permissionsBind()) GTEST_SKIP() << "running as root with no user \"nobody\" to be";
    QString error;
    EXPECT_FALSE(writeFileAtomically(target, "newer", &error));
    EXPECT_EQ(error, "Existing file " + target + " is not writable");
  }
  EXPECT_EQ(test::readBytes(target), "new");
  EXPECT_EQ(QDir(dir.file("elsewhere")).entryList(QDir::Files | QDir::Hidden), QStringList{"real.ini"});
}

TEST(ProgramFolder, FollowsTheTestFolder) {
  QString inside;
  {
    test::TempProgramFolder dir;
    inside = dir.path();
    EXPECT_EQ(programFolder(), inside);
  }
  EXPECT_NE(programFolder(), inside);
}

TEST(ScriptedUi, AnswersFromTheQueueAndRecords) {
  ScriptedUi scripted;
  scripted.answers.push_back(MsgResult::No);
  EXPECT_EQ(msgBox("Remove?", "Kestrava", MsgButtons::YesNo), MsgResult::No);
  EXPECT_EQ(msgBox("Done", "Kestrava"), MsgResult::Ok);
  ASSERT_EQ(scripted.messages.size(), 2u);
  EXPECT_EQ(scripted.messages[0].text, "Remove?");
  EXPECT_EQ(scripted.messages[1].buttons, MsgButtons::Ok);
}

TEST(AviFixture, FfmpegMakesASmallAvi) {
  test::TempProgramFolder dir;
  QString error;
  test::AviFixture oneSecond;
  oneSecond.seconds = 1.0;
  auto path = test::makeAvi(dir.file("clip.avi"), oneSecond, &error);
  ASSERT_TRUE(path) << error.toStdString();
  QFile f(*path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray head = f.read(12);
  EXPECT_EQ(head.left(4), "RIFF");
  EXPECT_EQ(head.mid(8, 4), "AVI ");
}
