#include "host/startup_failure.h"

#include <cstdio>

void ReportStartupFailure(const char* what, const char* why) {
  std::fprintf(stderr, "lightsource: %s: %s\n", what, why);
  std::fflush(stderr);
}
