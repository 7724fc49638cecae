#include "host/startup_failure.h"

#include <string>

#include "host/console_output.h"

void ReportStartupLine(const char* line) { ShowProgramError(line); }

void ReportStartupFailure(const char* what, const char* why) {
  ReportStartupLine((std::string(what) + ": " + why).c_str());
}
