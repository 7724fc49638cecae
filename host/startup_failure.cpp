/*
 * Joins what failed and why into one line for ShowProgramError.
 */
#include "host/startup_failure.h"

#include <string>

#include "host/console_output.h"

void ReportStartupFailure(const char* what, const char* why) {
  ShowProgramError((std::string(what) + ": " + why).c_str());
}
