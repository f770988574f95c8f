#pragma once

namespace kestrava {

// Set by a modal dialog's OK and read by its caller after the dialog has closed; a dialog
// clears it when it loads (or its caller does before showing it).
extern bool DialogOK;

}  // namespace kestrava
