#pragma once

#include <QString>

namespace kestrava {

// Set by a modal dialog's OK and read by its caller after the dialog has closed; a dialog
// clears it when it loads (or its caller does before showing it).
extern bool DialogOK;

// The command line ("Select ..." or "PosAlignment ...", without line end) that the selection
// or the position dialog built when it was confirmed in batch mode; read by the batch script
// editor when DialogOK is set. It keeps its value until the next such confirmation.
extern QString BatchCommand;

}  // namespace kestrava
