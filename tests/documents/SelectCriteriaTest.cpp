/*
 * Checks how a row's text is matched against a SelectCriteria and how the Select dialog's controls
 * are turned into one. The criteria hold a line count, a start text and an end text, each text
 * with a flag that asks it of every line. The end text is held back to front: selectDialogCriteria
 * reverses it, and rowMatches expects it that way. rowMatches is also told which of the two text
 * rules take part, which activeRules works out from the criteria.
 */
#include <gtest/gtest.h>

#include "../support/TestSupport.h"
#include "documents/SelectCriteria.h"

namespace kestrava {
namespace {

// A letter outside the basic plane: two UTF-16 units.
const QString kScriptA = QString::fromUcs4(U"\U0001D49C");

TEST(SelectCriteria, MatchingRule) {
  const QStringList rows = {
      "Hello",                // 0
      "he said\r\nno",        // 1
      "<i>he</i>",            // 2
      "- Yes?\r\n- No?",      // 3
      "- Yes\r\nNo?",         // 4
      "Why?",                 // 5
      "one\r\ntwo\r\nthree",  // 6
      "",                     // 7
  };
  struct Case {
    const char* what;
    SelectCriteria criteria;
    std::vector<bool> selected;
  };
  // Without its flag a text is compared with the row as one string, line breaks included. Row 4,
  // "- Yes\r\nNo?", starts with a dash and ends with "?", so it passes both plain rules. With the
  // flag each line must pass by itself, and row 4 fails both: its second line has no dash and its
  // first no question mark.
  const Case cases[] = {
      {"two lines alone", {2, "", false, "", false}, {0, 1, 0, 1, 1, 0, 0, 0}},
      {"three lines", {3, "", false, "", false}, {0, 0, 0, 0, 0, 0, 1, 0}},
      {"starts with he, the row lower-cased, a tag is text", {0, "he", false, "", false}, {1, 1, 0, 0, 0, 0, 0, 0}},
      {"every line starts with a dash", {0, "-", true, "", false}, {0, 0, 0, 1, 0, 0, 0, 0}},
      {"the first characters only: a dash", {0, "-", false, "", false}, {0, 0, 0, 1, 1, 0, 0, 0}},
      {"the last characters end with ?", {0, "", false, "?", false}, {0, 0, 0, 1, 1, 1, 0, 0}},
      {"every line ends with ?", {0, "", false, "?", true}, {0, 0, 0, 1, 0, 1, 0, 0}},
      {"two lines starting with a dash", {2, "-", false, "", false}, {0, 0, 0, 1, 1, 0, 0, 0}},
      {"the end text is stored reversed", {0, "", false, "?on", false}, {0, 0, 0, 1, 1, 0, 0, 0}},
      {"a start text across the line break", {0, "he said\r\nn", false, "", false}, {0, 1, 0, 0, 0, 0, 0, 0}},
      {"nothing asked selects nothing", {0, "", false, "", false}, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"a count below 1 is any number", {-3, "", false, "", false}, {0, 0, 0, 0, 0, 0, 0, 0}},
      // Criteria are lower-cased too: a hand-written script's capitals still match.
      {"capitals in the start text", {0, "HE", false, "", false}, {1, 1, 0, 0, 0, 0, 0, 0}},
      {"capitals in the end text", {0, "", false, "?ON", false}, {0, 0, 0, 1, 1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<bool> selected;
    for (const QString& row : rows) selected.push_back(rowMatches(row, c.criteria, activeRules(c.criteria)));
    EXPECT_EQ(selected, c.selected);
  }
}

TEST(SelectCriteria, CapitalsInTheCriteriaMatch) {
  // Only the row used to be lower-cased, so "WHY" never matched a row starting "Why".
  EXPECT_TRUE(rowMatches(u"Why?", {0, "WHY", false, "", false}, {true, false}));
  // "?YHW" is "WHY?" back to front, as the end text is held.
  EXPECT_TRUE(rowMatches(u"Why?", {0, "", false, "?YHW", false}, {false, true}));
  EXPECT_TRUE(rowMatches(u"- Ja\r\n- JA", {0, "- jA", true, "", false}, {true, false}));
}

TEST(SelectCriteria, TheCallerSaysWhichRulesTakePart) {
  const SelectCriteria criteria{0, "he", false, "?", false};
  // Rules that take part must all hold: "Hello" starts with "he" but does not end with "?".
  EXPECT_FALSE(rowMatches(u"Hello", criteria, {true, true}));
  EXPECT_TRUE(rowMatches(u"Hello", criteria, {true, false}));
  EXPECT_TRUE(rowMatches(u"Why?", criteria, {false, true}));
  // A rule taking part with an empty text matches every row.
  EXPECT_TRUE(rowMatches(u"Hello", {0, "", false, "", false}, {true, false}));
  // With no text rule and a count of 0 nothing is asked, and that selects no row, unlike a rule
  // that takes part with an empty text.
  EXPECT_FALSE(rowMatches(u"Hello", criteria, {false, false}));
}

// Reversing unit by unit would put the two halves of a surrogate pair in the wrong order and
// destroy the letter, so a pair has to move as one.
TEST(SelectCriteria, ReversedByCodePoint) {
  struct Case {
    // A QString and not a char pointer, because a lone surrogate cannot be written as valid UTF-8.
    QString text;
    QString reversed;
  };
  const Case cases[] = {
      {"", ""},
      {"abc", "cba"},
      {"a" + kScriptA + "b", "b" + kScriptA + "a"},
      {kScriptA + kScriptA + "!", "!" + kScriptA + kScriptA},
      // A lone surrogate is one unit like any other.
      {QString(QChar(0xD835)) + "x", "x" + QString(QChar(0xD835))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(reversedByCodePoint(c.text), c.reversed);
    EXPECT_EQ(reversedByCodePoint(c.reversed), c.text);
  }
  // A row ending in such a letter matches the end text the dialog stores for it.
  const SelectCriteria criteria = selectDialogCriteria(u"<any number>", 0, u"", 1, QString("x" + kScriptA));
  EXPECT_TRUE(rowMatches(QString("Say x" + kScriptA), criteria, activeRules(criteria)));
  EXPECT_FALSE(rowMatches(QString("Say " + kScriptA + "x"), criteria, activeRules(criteria)));
}

TEST(SelectCriteria, FromTheDialogsControls) {
  struct Case {
    const char* what;
    const char* count;
    // Item 0 asks nothing and its text is ignored, item 1 is "These chars" and item 2 is "All
    // lines with these chars", which sets the flag.
    int startItem;
    const char* start;
    int endItem;
    const char* end;
    SelectCriteria criteria;
    bool anyRule;
  };
  const Case cases[] = {
      {"nothing", "<any number>", 0, "", 0, "", {0, "", false, "", false}, false},
      {"two lines", "2", 0, "", 0, "", {2, "", false, "", false}, true},
      {"start lower-cased", "<any number>", 1, "He", 0, "", {0, "he", false, "", false}, true},
      {"end lower-cased and reversed", "<any number>", 1, "", 1, "ABC", {0, "", false, "cba", false}, true},
      {"all lines", "1", 2, "-", 2, "?!", {1, "-", true, "!?", true}, true},
      {"a hidden box's text is not used", "<any number>", 0, "left over", 0, "too", {0, "", false, "", false}, false},
      // An empty "These chars" asks nothing: the dialog says "Please set something" instead of
      // selecting every row while the command it would write deselects them all.
      {"empty These chars", "<any number>", 1, "", 0, "", {0, "", false, "", false}, false},
      {"empty All lines with these chars", "<any number>", 0, "", 2, "", {0, "", false, "", true}, false},
      {"empty text with a count", "3", 1, "", 0, "", {3, "", false, "", false}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SelectCriteria criteria = selectDialogCriteria(QString(c.count), c.startItem, QString(c.start),
                                                         c.endItem, QString(c.end));
    EXPECT_EQ(criteria, c.criteria);
    // A count alone is a rule, but a flag alone is not: item 2 with an empty text sets the flag
    // and hasAnyRule still says false.
    EXPECT_EQ(hasAnyRule(criteria), c.anyRule);
  }
}

}  // namespace
}  // namespace kestrava
