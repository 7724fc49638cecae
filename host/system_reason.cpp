/*
 * Turns the thread's last error code into readable text and joins it to the name of the step that
 * needed the call. Both functions read the code first, as a later system call could replace it.
 */
#include "host/system_reason.h"

#include "host/startup_failure.h"
#include "platform/win32.h"

#if defined(_WIN32)
#include "platform/system_message_win32.h"
#endif

std::string LastSystemReason() {
  const DWORD code = GetLastError();
#if defined(_WIN32)
  // In UTF-8, as every text of the program: the system's wide sentence.
  return SystemSentence(code);
#else
  char text[512];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                                text, sizeof text, nullptr);
  // Trims from the end, so "Access denied.\r\n" becomes "Access denied"; a length of 0 gives an
  // empty string.
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' ' ||
                        text[length - 1] == '.')) {
    --length;
  }
  return std::string(text, length);
#endif
}

void ReportSystemFailure(const char* what, const char* failed) {
  const DWORD code = GetLastError();
  // Code 0 means no recorded error, so no reason is looked up.
  const std::string reason = code != 0 ? LastSystemReason() : std::string();
  if (code == ERROR_DEV_NOT_EXIST && !reason.empty()) {
    ReportStartupLine(reason.c_str());
  } else if (reason.empty()) {
    ReportStartupFailure(what, failed);
  } else {
    ReportStartupFailure(what, (std::string(failed) + ": " + reason).c_str());
  }
}
