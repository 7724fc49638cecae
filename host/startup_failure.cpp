#include "host/startup_failure.h"

#include <cstdio>

#if defined(_WIN32)
#include "host/main_window.h"
#include "platform/win32.h"

namespace {

// A program of the GUI subsystem has a standard error only when it was
// given one: redirected to a file or a pipe, or inherited from a console.
// Started from the desktop it has none, and a line written there is lost.
bool HasStandardError() {
  HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  return GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace
#endif

void ReportStartupLine(const char* line) {
#if defined(_WIN32)
  if (!HasStandardError()) {
    MessageBoxA(nullptr, line, kWindowTitle, MB_OK | MB_ICONERROR);
    return;
  }
#endif
  std::fprintf(stderr, "lightsource: %s\n", line);
  std::fflush(stderr);
}

void ReportStartupFailure(const char* what, const char* why) {
  char line[512];
  std::snprintf(line, sizeof line, "%s: %s", what, why);
  ReportStartupLine(line);
}
