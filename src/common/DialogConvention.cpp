/*
 * Gives the two program-wide dialog results their single definition and starting values.
 */
#include "common/DialogConvention.h"

namespace kestrava {

bool DialogOK = false;
QString BatchCommand;

}  // namespace kestrava
