/*
 * Holds the program-wide state of the loaded video and the batch flag, with one reset to their
 * starting values.
 */
#include "authoring/AuthoringState.h"

namespace kestrava {

QString AviFile;
std::int32_t VideoLines = 0;
QString VideoSystem;
bool BatchRunning = false;

void resetAuthoringState() {
  AviFile.clear();
  VideoLines = 0;
  VideoSystem.clear();
  BatchRunning = false;
}

}  // namespace kestrava
