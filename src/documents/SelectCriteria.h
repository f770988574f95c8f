#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

namespace kestrava {

// What "Select subtitles that have" chooses rows by, as the selection dialog and a script's
// `Select` line both carry it.
struct SelectCriteria {
  // 0 or less: any number of lines; otherwise the exact number of lines a row must have.
  std::int32_t lineCount = 0;
  // The characters a row must start with; empty: no start rule.
  QString startText;
  // The start rule holds for every line of the row, not only the first.
  bool startOnAllLines = false;
  // The characters a row must end with, stored last character first (as a script holds them);
  // empty: no end rule.
  QString endTextReversed;
  // The end rule holds for every line of the row, not only the last.
  bool endOnAllLines = false;
  friend bool operator==(const SelectCriteria&, const SelectCriteria&) = default;
};

// Which of the two text rules take part in a match, as the caller says (activeRules gives the
// choice the dialog and a script both make); a rule taking part with an empty text passes every
// row. The line-count rule takes part whenever the count is 1 or more.
struct SelectRules {
  bool start = false;
  bool end = false;
  friend bool operator==(const SelectRules&, const SelectRules&) = default;
};

// A text rule takes part when its text is not empty. The dialog and a script agree on this:
// an empty "These chars" is no rule in the dialog either, so that a dialog confirmed that way
// and the command it writes select the same rows.
SelectRules activeRules(const SelectCriteria& criteria);

// Whether anything is asked at all: a line count, a start text or an end text. The dialog
// shows "Please set something" instead of confirming when nothing is; a script's `Select` with
// nothing asked deselects every row, which is how a script clears the selection.
bool hasAnyRule(const SelectCriteria& criteria);

// Whether a row with the text `rowText` (its lines joined by CR LF, tags left as typed) is
// chosen. The row and the criteria texts are both lower-cased before they are compared, so a
// hand-written script with capitals matches as the dialog's lower-case texts do. With no rule
// taking part (no line count, neither text rule) no row matches. applySelect (BatchScriptRunner.h)
// runs it over a list of rows.
bool rowMatches(QStringView rowText, const SelectCriteria& criteria, SelectRules rules);

// The text reversed by code point, last character first: a letter outside the basic plane (two
// UTF-16 units) stays whole. Reversing twice gives the text back.
QString reversedByCodePoint(QStringView text);

// The lower-case form every select text is compared and stored in.
QString selectLowerCase(QStringView text);

// The criteria of the selection dialog from its controls: the line-count list's text ("<any
// number>" reads 0), each text list's item (0 "<anything>", 1 "These chars", 2 "All lines with
// these chars") and its text box. A text list on item 0 leaves its text out; the end text is
// lower-cased and stored reversed.
SelectCriteria selectDialogCriteria(QStringView lineCountText, int startItem, QStringView startText, int endItem,
                                    QStringView endText);

}  // namespace kestrava
