// The print dialog, the help call, the icon picker and the Run dialog of the dialog class, over
// the scripted UI service.
#include "common/widgets/CdlgEx.h"
#include "platform/widgets/IconPicker.h"

#include "TestSupport.h"
#include "platform/UiService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace kestrava {
namespace {

// Every test starts with the program's first print dialog to come.
class CdlgExPrinter : public testing::Test {
 protected:
  // CurrentPrinter() holds one value that all dialog objects share, so a printer left by an
  // earlier test would become the starting point of the next dialog here.
  void SetUp() override { CurrentPrinter().reset(); }
  void TearDown() override { CurrentPrinter().reset(); }
};

PrintDialogResult printed(const PrinterSettings& printer) { return {true, printer}; }

TEST_F(CdlgExPrinter, StartsAtTheDefaultPrinterAndMakesTheChoiceCurrent) {
  ScriptedUi scripted;
  scripted.printers = {{"Office", "Lab"}, "Office"};
  scripted.printAnswers.push_back(printed({"lab", 3, PrinterDuplex::LongSide, PrinterOrientation::Landscape}));
  CdlgEx dlg;
  // Minus one sets every bit, which shows the mask at work: bits 0 to 11 and 18 to 20 come through
  // as 0x1C0FFF, while bits 12 to 17 and those from 21 up are cleared.
  dlg.setFlags(-1);
  EXPECT_TRUE(dlg.ShowPrinter());
  ASSERT_EQ(scripted.printRequests.size(), 1u);
  EXPECT_EQ(scripted.printRequests[0].printer, PrinterSettings{"Office"});
  EXPECT_EQ(scripted.printRequests[0].flags, 0x1C0FFF) << "hook, template and network bits are dropped";
  const PrinterSettings lab{"Lab", 3, PrinterDuplex::LongSide, PrinterOrientation::Landscape};
  EXPECT_EQ(CurrentPrinter(), lab) << "the installed printer of the chosen name, with the dialog's settings";

  // Printing to a file names no installed printer: the current one stays and takes the rest.
  scripted.printAnswers.push_back(printed({"", 2, PrinterDuplex::None, PrinterOrientation::Portrait}));
  // A temporary object has no earlier settings of its own, so what its dialog starts with has to
  // come through CurrentPrinter().
  EXPECT_TRUE(CdlgEx().ShowPrinter());
  EXPECT_EQ(scripted.printRequests.at(1).printer, lab) << "another object starts at the current printer";
  EXPECT_EQ(CurrentPrinter(), (PrinterSettings{"Lab", 2, PrinterDuplex::None, PrinterOrientation::Portrait}));
}

TEST_F(CdlgExPrinter, OpensWithoutAnyPrinterInstalled) {
  ScriptedUi scripted;  // no printers, as on the build machines
  scripted.printAnswers.push_back(printed({"", 4, PrinterDuplex::ShortSide, PrinterOrientation::Portrait}));
  CdlgEx dlg;
  EXPECT_TRUE(dlg.ShowPrinter());
  ASSERT_EQ(scripted.printRequests.size(), 1u);
  EXPECT_EQ(scripted.printRequests[0].printer, PrinterSettings{});
  EXPECT_EQ(CurrentPrinter(), (PrinterSettings{"", 4, PrinterDuplex::ShortSide, PrinterOrientation::Portrait}));
  EXPECT_TRUE(scripted.messages.empty());
}

TEST_F(CdlgExPrinter, CancelKeepsThePrinterAndRaisesOnlyWithCancelError) {
  for (bool cancelError : {false, true}) {
    SCOPED_TRACE(cancelError ? "CancelError on" : "CancelError off");
    ScriptedUi scripted;
    scripted.printers = {{"Office"}, "Office"};
    CurrentPrinter() = PrinterSettings{"OFFICE", 2};  // names are compared without regard to case
    CdlgEx dlg;
    dlg.setCancelError(cancelError);
    if (cancelError) {
      EXPECT_THROW(dlg.ShowPrinter(), DialogCancelled);
    } else {
      EXPECT_FALSE(dlg.ShowPrinter());
    }
    EXPECT_EQ(scripted.printRequests.size(), 1u);
    // The name keeps its capitals: matching it to the installed "Office" does not rewrite the
    // current printer when the dialog is cancelled.
    EXPECT_EQ(CurrentPrinter(), (PrinterSettings{"OFFICE", 2}));
    EXPECT_TRUE(scripted.messages.empty());
  }
}

// A printer chosen earlier and removed from the system since cannot be read any more.
TEST_F(CdlgExPrinter, APrinterNoLongerInstalledIsAPrinterError) {
  ScriptedUi scripted;
  scripted.printers = {{"Office", "Lab"}, "Office"};
  scripted.printAnswers.push_back(printed({"Lab", 1}));
  CdlgEx dlg;
  // CancelError is on to tell two outcomes apart: a cancel would throw DialogCancelled, whereas a
  // printer error must come back as a plain false with a message box.
  dlg.setCancelError(true);
  ASSERT_TRUE(dlg.ShowPrinter());
  scripted.printers = {{"Office"}, "Office"};

  EXPECT_NO_THROW(EXPECT_FALSE(dlg.ShowPrinter()));
  ASSERT_EQ(scripted.messages.size(), 1u);
  const MessageRequest& box = scripted.messages[0];
  EXPECT_EQ(box.text, "The printer \"Lab\" is no longer installed.");
  EXPECT_EQ(box.title, "Printer Error");
  EXPECT_EQ(box.icon, MsgIcon::Exclamation);
  EXPECT_EQ(box.buttons, MsgButtons::Ok);
  EXPECT_EQ(scripted.printRequests.size(), 1u) << "the call ends at the error";

  // This answer serves the third call. The failed one opened no dialog, and it also dropped "Lab"
  // as the current printer; otherwise the same error would come back here.
  scripted.printAnswers.push_back(printed({"Office", 1}));
  EXPECT_TRUE(dlg.ShowPrinter());
  EXPECT_EQ(scripted.printRequests.at(1).printer, PrinterSettings{"Office"})
      << "the next dialog starts at the default printer";
}

TEST(CdlgEx, ShowHelpOpensTheHelpFileAndKeepsWhetherItOpened) {
  QTemporaryDir dir;
  const QString help = dir.filePath("Kestrava help.html");
  {
    QFile file(help);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  // `opens` is what the desktop is scripted to answer, and `asked` is whether it should be reached
  // at all. The last three rows script true and still expect 0, which shows that the file was
  // turned down before the desktop was asked.
  const struct {
    const char* name;
    QString file;
    bool opens;
    bool asked;
    int result;
  } cases[] = {
      {"opened", help, true, true, 1},
      {"no program for it", help, false, true, 0},
      {"no help file", "", true, false, 0},
      {"missing help file", dir.filePath("gone.html"), true, false, 0},
      {"a folder", dir.path(), true, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedUi scripted;
    scripted.openAnswers.push_back(c.opens);
    CdlgEx dlg;
    dlg.setHelpFile(c.file);
    dlg.Action(6);
    EXPECT_EQ(dlg.LastResult(), c.result);
    if (c.asked) {
      EXPECT_EQ(scripted.openedUrls, std::vector<QUrl>{QUrl::fromLocalFile(help)});
    } else {
      EXPECT_TRUE(scripted.openedUrls.empty());
    }
  }
}

QImage filled(int width, int height, QColor color) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

// Gives each test its own folder with an icon file (red 16 at index 0, blue 32 at index 1), a
// green image that is not square, and a text file that holds no picture.
class CdlgExIcon : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ico = write("two sizes.ico", test::icoBytes({filled(16, 16, Qt::red), filled(32, 32, Qt::blue)}));
    QImage wide = filled(48, 24, Qt::green);
    png = dir.filePath("wide.png");
    ASSERT_TRUE(wide.save(png));
    text = write("notes.txt", "not a picture\n");
  }
  QString write(const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    return file.fileName();
  }
  QTemporaryDir dir;
  QString ico, png, text;
};

TEST_F(CdlgExIcon, IconFilesHoldTheirPicturesAndImagesTheirOne) {
  const struct {
    QString file;
    std::vector<QSize> sizes;
  } cases[] = {
      {ico, {{16, 16}, {32, 32}}},
      {png, {{48, 24}}},
      {text, {}},
      {dir.filePath("missing.ico"), {}},
      {dir.path(), {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    std::vector<QSize> sizes;
    // The order counts as well as the sizes, because the index that comes back from the picker
    // refers to this order.
    for (const QImage& image : iconImages(c.file)) sizes.push_back(image.size());
    EXPECT_EQ(sizes, c.sizes);
  }
}

TEST_F(CdlgExIcon, AFolderOpensNoPicker) {
  ScriptedUi scripted;
  CdlgEx dlg;
  const QIcon before = QIcon(QPixmap::fromImage(filled(32, 32, Qt::black)));
  dlg.sethIcon(before);
  // A name that ends in a slash or a backslash stands for a folder with no file chosen. It must
  // survive unchanged, through ShowIcon() and through Action number 10 alike.
  for (const QString& folder : {dir.path() + "/", QString("C:\\Windows\\")}) {
    dlg.setFileName(folder);
    dlg.ShowIcon();
    dlg.Action(10);
    EXPECT_EQ(dlg.FileName(), folder);
  }
  EXPECT_TRUE(scripted.iconRequests.empty());
  EXPECT_EQ(dlg.hIcon().cacheKey(), before.cacheKey());
}

// The chosen icon in the stored size: small on a new object, whose IconSize field holds 0.
TEST_F(CdlgExIcon, TheChosenIconBecomesHIconInTheStoredSize) {
  // The index picks the picture and the stored size scales it. The new object takes index 1, the
  // blue 32 pixel picture, and shrinks it to 16; with 24 set, index 0, the red 16 pixel picture,
  // grows to 32.
  const struct {
    const char* name;
    std::optional<int> iconSize;
    QString file;
    int index;
    int pixels;
    QColor middle;
  } cases[] = {
      {"new object", std::nullopt, ico, 1, 16, Qt::blue},
      {"set to 16", 16, ico, 0, 16, Qt::red},
      {"set to 32", 32, ico, 1, 32, Qt::blue},
      {"set to 24, taken as 32", 24, ico, 0, 32, Qt::red},
      {"an image file", 32, png, 0, 32, Qt::green},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedUi scripted;
    scripted.iconAnswers.push_back({true, c.file, c.index});
    CdlgEx dlg;
    if (c.iconSize) dlg.setIconSize(*c.iconSize);
    dlg.setFileName(ico);
    dlg.ShowIcon();
    ASSERT_EQ(scripted.iconRequests.size(), 1u);
    EXPECT_EQ(scripted.iconRequests[0].file, ico);
    EXPECT_EQ(scripted.iconRequests[0].index, 0);
    EXPECT_EQ(dlg.hIcon().availableSizes(), QList<QSize>{QSize(c.pixels, c.pixels)});
    const QImage shown = dlg.hIcon().pixmap(c.pixels, c.pixels).toImage();
    EXPECT_EQ(QColor(shown.pixel(c.pixels / 2, c.pixels / 2)), c.middle);
  }
}

TEST_F(CdlgExIcon, FileNameKeepsItsValueWhateverThePickerDoes) {
  // hIcon changes in the first row alone. The icon file holds indexes 0 and 1, so an accepted
  // index 2 finds no picture and leaves the old icon, just as a cancel does.
  const struct {
    const char* name;
    std::optional<IconPickerResult> answer;
    bool changes;
  } cases[] = {
      {"an icon of another file", IconPickerResult{true, png, 0}, true},
      {"cancelled", std::nullopt, false},
      {"an index the file does not hold", IconPickerResult{true, ico, 2}, false},
      {"a file that holds no icons", IconPickerResult{true, text, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedUi scripted;
    if (c.answer) scripted.iconAnswers.push_back(*c.answer);
    CdlgEx dlg;
    const QIcon before = QIcon(QPixmap::fromImage(filled(16, 16, Qt::black)));
    dlg.sethIcon(before);
    dlg.setFileName(ico);
    dlg.Action(10);
    EXPECT_EQ(scripted.iconRequests.size(), 1u);
    EXPECT_EQ(dlg.FileName(), ico);
    EXPECT_EQ(dlg.hIcon().cacheKey() != before.cacheKey(), c.changes);
  }
}

// A stand-in program that notes the folder it runs in and its arguments, one a line, in
// "<its path>.args" (written whole, then renamed, so a reader never sees half of it).
QString writeStandIn(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  // printf repeats its format for each argument, so the folder takes the first line and an
  // argument with a blank in it still stays on one line.
  file.write("#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > \"$0.args.part\" && mv \"$0.args.part\" \"$0.args\"\n");
  // Must come before the program is started: the text is then fully written, and Linux refuses to
  // run a file that is still open for writing.
  file.close();
  EXPECT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
  return path;
}

// What the stand-in noted, once it has run: the program starts detached, so it is waited for.
QStringList notedBy(const QString& standIn) {
  const QString notes = standIn + ".args";
  // 3000 rounds of 10 ms wait for about 30 seconds, so a program that never ran ends in a failed
  // comparison instead of a test that hangs.
  for (int i = 0; i < 3000 && !QFileInfo::exists(notes); ++i) QThread::msleep(10);
  QString text = QString::fromLocal8Bit(test::readBytes(notes));
  // The newline after the last argument would otherwise give the split an extra empty entry at the
  // end.
  if (text.endsWith(u'\n')) text.chop(1);
  // Deleting the notes makes the next call wait for a new run instead of returning the old one;
  // some tests start the same program several times.
  QFile::remove(notes);
  return text.split(u'\n');
}

class CdlgExRun : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  // Runs one Run dialog of a new object that the user confirms with `typed`, in order, until
  // one runs (then cancels).
  std::vector<RunDialogRequest> run(std::vector<std::optional<QString>> typed, std::int32_t flags = 0) {
    // Replaces the queue, including answers that an earlier run left unused. An empty optional is
    // a cancel.
    scripted.runAnswers.assign(typed.begin(), typed.end());
    dlg.setFlags(flags);
    dlg.Action(13);
    // Returns all requests recorded so far, not just the new ones. Callers therefore clear the
    // list first or pick a later entry, such as at(1) for the second dialog.
    return scripted.runRequests;
  }
  QTemporaryDir dir;
  ScriptedUi scripted;
  CdlgEx dlg;
};

TEST_F(CdlgExRun, AsksWithItsPropertiesAndFlags) {
  const QIcon icon = QIcon(QPixmap::fromImage(filled(32, 32, Qt::red)));
  dlg.sethIcon(icon);
  dlg.setDialogTitle("Start a tool");
  dlg.setDialogPrompt("Type the name of a tool.");
  // 0x10 switches off browse and 0x80 the label; the other bits change neither. 0xF0F has bits 4
  // to 7 clear, as has ~0xF0, so both parts stay.
  const struct {
    std::int32_t flags;
    bool browse;
    bool label;
  } cases[] = {
      {0, true, true}, {0x10, false, true}, {0x80, true, false}, {0x90, false, false},
      {0xF0, false, false}, {-1, false, false}, {0xF0F, true, true}, {~0xF0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    scripted.runRequests.clear();
    const RunDialogRequest request = run({std::nullopt}, c.flags).at(0);
    EXPECT_EQ(qvariant_cast<QIcon>(request.icon).cacheKey(), icon.cacheKey());
    EXPECT_EQ(request.title, "Start a tool");
    EXPECT_EQ(request.description, "Type the name of a tool.");
    EXPECT_EQ(request.browse, c.browse);
    EXPECT_EQ(request.label, c.label);
    EXPECT_EQ(request.text, "");
  }
}

TEST_F(CdlgExRun, OpensAFileAFolderOrAnAddressWithTheDesktop) {
  const QString file = dir.filePath("read me.txt");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // The unquoted name with a blank shows that the whole text is tried as a file, not just its
  // first word. Blanks around it and a pair of quotes are taken off.
  const struct {
    QString typed;
    QUrl opened;
  } cases[] = {
      {file, QUrl::fromLocalFile(file)},
      {"  " + file + " ", QUrl::fromLocalFile(file)},
      {"\"" + file + "\"", QUrl::fromLocalFile(file)},
      {dir.path(), QUrl::fromLocalFile(dir.path())},
      {"https://example.org/a?b=c", QUrl("https://example.org/a?b=c")},
      {"mailto:someone@example.org", QUrl("mailto:someone@example.org")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    scripted.openedUrls.clear();
    run({c.typed});
    EXPECT_EQ(scripted.openedUrls, std::vector<QUrl>{c.opened});
    EXPECT_TRUE(scripted.messages.empty());
    EXPECT_TRUE(scripted.runAnswers.empty());
  }
}

// What the desktop cannot open is told, and the dialog stays for another try.
TEST_F(CdlgExRun, AFileTheDesktopCannotOpenIsToldAndTheDialogStays) {
  const QString file = dir.filePath("film.xyz");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  scripted.openAnswers = {false, true};
  const std::vector<RunDialogRequest> requests = run({file, file});
  // A single request for two tries: the dialog is not opened anew after the message.
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(scripted.openedUrls.size(), 2u);
  EXPECT_EQ(scripted.messageTexts(),
            QStringList{"\"" + file + "\" cannot be opened: the desktop has no program set up for it."});
  EXPECT_EQ(scripted.messages.at(0).icon, MsgIcon::Critical);
}

TEST_F(CdlgExRun, StartsAProgramWithTheWordsAsItsArgumentsWithoutAShell) {
  const QString standIn = writeStandIn(dir.filePath("with blank/note"));
  run({"\"" + standIn + "\" one \"two words\" $HOME a|b ;rm * `x`"});
  EXPECT_TRUE(scripted.messages.empty()) << scripted.messageTexts().join("\n").toStdString();
  // The shell characters arrive as typed: $HOME is not expanded, a|b stays one word, and ;rm and
  // the star are plain arguments.
  EXPECT_EQ(notedBy(standIn), (QStringList{QDir::currentPath(), "one", "two words", "$HOME", "a|b", ";rm", "*", "`x`"}));

  // The next dialog of the object starts with what ran, unless its flags say otherwise.
  const std::vector<RunDialogRequest> requests = run({std::nullopt, std::nullopt});
  // Entry 0 is the run above, so entry 1 is this dialog. It offers the typed line with its quotes,
  // not the words it was split into.
  EXPECT_EQ(requests.at(1).text, "\"" + standIn + "\" one \"two words\" $HOME a|b ;rm * `x`");
  EXPECT_EQ(run({std::nullopt}, 0x20).at(2).text, "");
}

TEST_F(CdlgExRun, StartsAProgramOnThePathOrInItsOwnFolder) {
  const QString standIn = writeStandIn(dir.filePath("bin/kestrava-note-stand-in"));
  const QByteArray path = qgetenv("PATH");
  // Put in front of the old value rather than in its place, because the script still finds mv
  // through it.
  qputenv("PATH", QFile::encodeName(QFileInfo(standIn).path()) + ":" + path);
  run({"kestrava-note-stand-in first"});
  // Must be read before the second run, which writes its notes to the same file.
  const QStringList onPath = notedBy(standIn);
  // 0x40 starts the program in the folder that holds it; without the bit it gets the current
  // folder of the caller.
  run({"kestrava-note-stand-in second"}, 0x40);
  const QStringList inOwnFolder = notedBy(standIn);
  qputenv("PATH", path);
  EXPECT_TRUE(scripted.messages.empty()) << scripted.messageTexts().join("\n").toStdString();
  EXPECT_EQ(onPath, (QStringList{QDir::currentPath(), "first"}));
  EXPECT_EQ(inOwnFolder, (QStringList{QFileInfo(standIn).path(), "second"}));
}

TEST_F(CdlgExRun, WhatCannotRunIsToldWithItsReasonAndTheDialogStays) {
  const QString document = dir.filePath("notes.txt");
  {
    QFile f(document);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // This one is executable, but its first line names an interpreter that does not exist, so it
  // fails when the system tries to start it.
  const QString broken = dir.filePath("broken");
  {
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/no/such/interpreter\n");
    f.close();
    ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
  }
  // Each message is compared as a beginning, since the row of the broken script leaves out the
  // reason after the colon. In the row with just two quotes no name is left, and the message shows
  // those quotes inside its own pair.
  const struct {
    QString typed;
    QString message;
  } cases[] = {
      {"kestrava-no-such-program --help",
       "Cannot find \"kestrava-no-such-program\". Make sure the name is typed correctly, then try again."},
      {dir.filePath("missing") + " x",
       "Cannot find \"" + dir.filePath("missing") + "\". Make sure the name is typed correctly, then try again."},
      {document + " --print", "\"" + document + "\" cannot be started: it is not a program."},
      {"\"\"", "Cannot find \"\"\"\". Make sure the name is typed correctly, then try again."},
      {broken, "\"" + broken + "\" cannot be started: "},
  };
  const QString standIn = writeStandIn(dir.filePath("note"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    scripted.messages.clear();
    scripted.runRequests.clear();
    run({c.typed, standIn + " retried"});
    ASSERT_EQ(scripted.messages.size(), 1u);
    const QString& told = scripted.messages[0].text;
    EXPECT_TRUE(told.startsWith(c.message)) << told.toStdString();
    EXPECT_FALSE(told.endsWith(": ")) << "a reason follows";
    EXPECT_EQ(scripted.messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(scripted.runRequests.size(), 1u) << "the same dialog takes the next try";
    EXPECT_EQ(notedBy(standIn), (QStringList{QDir::currentPath(), "retried"}));
  }
  // None of these lines reached the desktop, not even the one that names an existing document with
  // an argument after it.
  EXPECT_TRUE(scripted.openedUrls.empty());
}

}  // namespace
}  // namespace kestrava
