#pragma once

// The two command lines of a batch command script (".kvx"): what the selection and position
// dialogs write into `BatchCommand`, and how the runner reads a line back.
//
//   Select [count], "start"[A], "end reversed"[A]
//   PosAlignment [position], [l|c|r]
//
// A line is a command when it starts, in its very first character, with "Select " or
// "PosAlignment " in any case; every other line is no command and is passed over.

#include <QChar>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <variant>

#include "documents/SelectCriteria.h"

namespace kestrava {

// What a `PosAlignment` line asks of every selected row: a new own position, a new alignment
// letter, either or both (a row's old position and letter go in any case; see
// tagWithPositionAndAlignment).
struct PosAlignmentCommand {
  std::optional<std::int32_t> position;
  std::optional<QChar> letter;  // 'l', 'c' or 'r'
  friend bool operator==(const PosAlignmentCommand&, const PosAlignmentCommand&) = default;
};

// A command line that cannot be read: a missing comma, a field too short to unwrap, a number
// outside the signed 32-bit range, an alignment other than l, c or r.
struct MalformedLine {
  friend bool operator==(const MalformedLine&, const MalformedLine&) = default;
};

// One line of a script as the runner reads it: no command (std::monostate), a command, or
// malformed.
using BatchLine = std::variant<std::monostate, SelectCriteria, PosAlignmentCommand, MalformedLine>;

BatchLine readBatchLine(QStringView line);

// "Select " + the count when it is 1 or more + ", " + start field + ", " + end field, a field
// being the text in double quotes (a quote inside doubled) followed by "A" for all lines.
// The texts are written as the criteria hold them (the dialog gives them lower-cased, the end
// text reversed).
QString selectCommandLine(const SelectCriteria& criteria);

// "PosAlignment " + the position when there is one + ", " + the letter when there is one.
QString posAlignmentCommandLine(const PosAlignmentCommand& command);

}  // namespace kestrava
