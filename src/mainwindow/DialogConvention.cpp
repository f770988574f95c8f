#include "mainwindow/DialogConvention.h"

namespace kestrava {

bool DialogOK = false;

}  // namespace kestrava
