#include <gtest/gtest.h>

#include "../support/TestSupport.h"
#include "documents/BatchCommands.h"

namespace kestrava {
namespace {

const QString kScriptA = QString::fromUcs4(U"\U0001D49C");

// "Select 2 [he]A [?]", "PosAlignment 35 c" ("-" for a part left out), "malformed", "no command".
QString describe(const BatchLine& line) {
  if (std::holds_alternative<std::monostate>(line)) return "no command";
  if (std::holds_alternative<MalformedLine>(line)) return "malformed";
  auto flag = [](bool allLines) { return allLines ? QStringLiteral("A") : QString(); };
  if (const auto* s = std::get_if<SelectCriteria>(&line)) {
    return "Select " + QString::number(s->lineCount) + " [" + s->startText + "]" + flag(s->startOnAllLines) + " [" +
           s->endTextReversed + "]" + flag(s->endOnAllLines);
  }
  const auto& p = std::get<PosAlignmentCommand>(line);
  return "PosAlignment " + (p.position ? QString::number(*p.position) : QStringLiteral("-")) + " " +
         (p.letter ? QString(*p.letter) : QStringLiteral("-"));
}

TEST(BatchCommands, Writers) {
  struct SelectCase {
    SelectCriteria criteria;
    const char* line;
  };
  const SelectCase selects[] = {
      {{2, "", false, "", false}, R"(Select 2, "", "")"},
      {{0, "", false, "", false}, R"(Select , "", "")"},
      {{-4, "he", false, "", false}, R"(Select , "he", "")"},
      {{1, "-", true, "?", true}, R"(Select 1, "-"A, "?"A)"},
      {{0, "", false, "cba", false}, R"(Select , "", "cba")"},
      // A quote inside a text is doubled, so the reader finds where the text ends.
      {{0, "say \"hi\"", false, "\"", true}, R"(Select , "say ""hi""", """"A)"},
      {{0, "a,b", false, "", false}, R"(Select , "a,b", "")"},
  };
  for (const SelectCase& c : selects) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(selectCommandLine(c.criteria), c.line);
  }
  struct PosCase {
    PosAlignmentCommand command;
    const char* line;
  };
  const PosCase positions[] = {
      {{35, QChar('c')}, "PosAlignment 35, c"},
      {{std::nullopt, QChar('l')}, "PosAlignment , l"},
      {{35, std::nullopt}, "PosAlignment 35, "},
      {{0, QChar('r')}, "PosAlignment 0, r"},
      {{5, std::nullopt}, "PosAlignment 5, "},
  };
  for (const PosCase& c : positions) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(posAlignmentCommandLine(c.command), c.line);
  }
}

TEST(BatchCommands, Readers) {
  struct Case {
    const char* line;
    const char* read;
  };
  const Case cases[] = {
      // Keywords in any case, followed by exactly one blank in the very first characters.
      {R"(Select 2, "he", "")", "Select 2 [he] []"},
      {R"(SELECT 2, "he", "")", "Select 2 [he] []"},
      {R"(sElEcT , "", "")", "Select 0 [] []"},
      {R"(Select2, "he", "")", "no command"},
      {R"(Select, "he", "")", "no command"},
      {R"( Select 2, "he", "")", "no command"},
      {"# Select 2, \"he\", \"\"", "no command"},
      {"", "no command"},
      {"PosAlignment", "no command"},
      {"posalignment 35, c", "PosAlignment 35 c"},
      {"POSALIGNMENT , r", "PosAlignment - r"},
      {"PosAlignment35, c", "no command"},
      // The fields as the dialog writes them.
      {R"(Select , "-"A, "")", "Select 0 [-]A []"},
      {R"(Select 3, "", "?"A)", "Select 3 [] [?]A"},
      {R"(Select , "- x"a, "?!"A)", "Select 0 [- x]A [?!]A"},
      {R"(Select  2 ,   "he"  ,  "?"  )", "Select 2 [he] [?]"},
      // Counts: the leading number, halves to even; nothing or no number is 0.
      {R"(Select 2.5, "", "")", "Select 2 [] []"},
      {R"(Select 3.5, "", "")", "Select 4 [] []"},
      {R"(Select abc, "", "")", "Select 0 [] []"},
      {R"(Select -1, "", "")", "Select -1 [] []"},
      {R"(Select 2147483647, "", "")", "Select 2147483647 [] []"},
      // Beyond the signed 32-bit range a line cannot be run as written.
      {R"(Select 2147483648, "", "")", "malformed"},
      {R"(Select -2147483649, "", "")", "malformed"},
      {R"(Select 1e10, "", "")", "malformed"},
      {R"(Select 1e999, "", "")", "malformed"},
      // A comma or a quote inside a quoted text belongs to the text.
      {R"(Select , "a,b", "")", "Select 0 [a,b] []"},
      {R"(Select , "x,y", "")", "Select 0 [x,y] []"},
      {R"(Select , "", "?,!"A)", "Select 0 [] [?,!]A"},
      {R"(Select , "say ""hi""", "")", "Select 0 [say \"hi\"] []"},
      {R"(Select , """", "")", "Select 0 [\"] []"},
      // A field not written that way is cut at commas and loses its first and last character
      // (two more with an "A"), as scripts of the past were read.
      {R"(Select , "a"b", "")", "Select 0 [a\"b] []"},
      {R"(Select , 'he', "")", "Select 0 [he] []"},
      {R"(Select , "he"Z, "")", "Select 0 [he\"] []"},
      {R"(Select , "", "ab)", "Select 0 [] [a]"},
      {R"(Select , , )", "Select 0 [] []"},
      // Malformed: a comma missing, a field too short to unwrap.
      {"Select 2", "malformed"},
      {R"(Select 2, "he")", "malformed"},
      {R"(Select , x, "")", "malformed"},
      {R"(Select , "A, "")", "malformed"},
      {R"(Select , "", a)", "malformed"},
      {R"(Select , "", x)", "malformed"},
      // PosAlignment: a position, a letter, either or both.
      {"PosAlignment 35, c", "PosAlignment 35 c"},
      {"PosAlignment , r", "PosAlignment - r"},
      {"PosAlignment 35, ", "PosAlignment 35 -"},
      {"PosAlignment 35,", "PosAlignment 35 -"},
      {"PosAlignment ,", "PosAlignment - -"},
      {"PosAlignment   7  ,   l  ", "PosAlignment 7 l"},
      {"PosAlignment -5, l", "PosAlignment -5 l"},
      {"PosAlignment 12.5, ", "PosAlignment 12 -"},
      {"PosAlignment abc, c", "PosAlignment 0 c"},
      // The letter in any case, trimmed; nothing but l, c or r.
      {"PosAlignment , R", "PosAlignment - r"},
      {"PosAlignment 10,  C ", "PosAlignment 10 c"},
      {"PosAlignment , xr", "malformed"},
      {"PosAlignment , right", "malformed"},
      {"PosAlignment , 5", "malformed"},
      {"PosAlignment , c c", "malformed"},
      {"PosAlignment 35", "malformed"},
      {"PosAlignment 35 c", "malformed"},
      {"PosAlignment 2147483648, c", "malformed"},
      {"PosAlignment 2147483647, c", "PosAlignment 2147483647 c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(describe(readBatchLine(QString::fromUtf8(c.line))), QString::fromUtf8(c.read));
  }
}

// Every command the two dialogs can write reads back as what they meant.
TEST(BatchCommands, EveryDialogCommandReadsBack) {
  const QString texts[] = {"he", "", "-", "a,b", "x, y", "say \"hi\"", "\"", "x\"", "\"\"", "  blanks  ",
                           ", \"", "é" + kScriptA + "ß", "a", "A", "\"A", "\"a, \"A"};
  const char* counts[] = {"<any number>", "1", "2", "3"};
  int checked = 0;
  for (const char* count : counts) {
    for (int startItem = 0; startItem < 3; ++startItem) {
      for (int endItem = 0; endItem < 3; ++endItem) {
        for (const QString& start : texts) {
          for (const QString& end : texts) {
            const SelectCriteria criteria = selectDialogCriteria(QString(count), startItem, start, endItem, end);
            if (!hasAnyRule(criteria)) continue;  // the dialog asks for something first
            const QString line = selectCommandLine(criteria);
            const BatchLine read = readBatchLine(line);
            const auto* back = std::get_if<SelectCriteria>(&read);
            ASSERT_TRUE(back) << line.toStdString();
            // What the dialog leaves out of a count below 1 reads as 0, any number all the same.
            EXPECT_EQ(*back, criteria) << line.toStdString();
            ++checked;
          }
        }
      }
    }
  }
  EXPECT_GT(checked, 1000);
  const std::optional<std::int32_t> positions[] = {std::nullopt, 0, 5, 9, 10, 35, 999, 100000};
  const std::optional<QChar> letters[] = {std::nullopt, QChar('l'), QChar('c'), QChar('r')};
  for (const auto& position : positions) {
    for (const auto& letter : letters) {
      if (!position && !letter) continue;  // "Select something to update"
      const PosAlignmentCommand command{position, letter};
      const QString line = posAlignmentCommandLine(command);
      const BatchLine read = readBatchLine(line);
      const auto* back = std::get_if<PosAlignmentCommand>(&read);
      ASSERT_TRUE(back) << line.toStdString();
      EXPECT_EQ(*back, command) << line.toStdString();
    }
  }
}

}  // namespace
}  // namespace kestrava
