/*
 * Keeps an error code and its wording as a pair for each thread, so one thread's failure never
 * changes what another reads. Both are set together, and FormatMessageA prefers the kept wording,
 * then the fixed table, then a bare number.
 */
#include "platform/last_error.h"

#include <cstdio>
#include <cstring>

#include "platform/backend.h"

namespace {

thread_local DWORD g_lastError = 0;
thread_local char g_lastErrorText[256] = {};

// The layer's words for the codes it sets without words of its own.
const char* TextForCode(DWORD code) {
  switch (code) {
    case 0:
      return "no error";
    case ERROR_NOT_ENOUGH_MEMORY:
      return "not enough memory";
    case ERROR_GEN_FAILURE:
      return "the system refused";
    case ERROR_CANNOT_FIND_WND_CLASS:
      return "no such window class";
    case ERROR_DEVICE_NOT_AVAILABLE:
      return "no display";
    case ERROR_DEV_NOT_EXIST:
      return "the display cannot be opened";
    default:
      return nullptr;
  }
}

}  // namespace

// A null text empties the kept wording, so words from an earlier error cannot be reported for the
// new code.
void SetLastErrorText(DWORD code, const char* text) {
  g_lastError = code;
  std::snprintf(g_lastErrorText, sizeof g_lastErrorText, "%s", text != nullptr ? text : "");
}

DWORD WINAPI GetLastError(void) { return g_lastError; }

VOID WINAPI SetLastError(DWORD dwErrCode) { SetLastErrorText(dwErrCode, nullptr); }

DWORD WINAPI FormatMessageA(DWORD dwFlags, const void* lpSource, DWORD dwMessageId, DWORD dwLanguageId,
                            LPSTR lpBuffer, DWORD nSize, void* Arguments) {
  (void)lpSource;
  (void)dwLanguageId;
  (void)Arguments;
  if (!(dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) || lpBuffer == nullptr || nSize == 0) return 0;
  // The kept wording belongs to the last code only; a question about another code goes to the
  // table.
  const char* text = dwMessageId == g_lastError && g_lastErrorText[0] != 0 ? g_lastErrorText
                                                                          : TextForCode(dwMessageId);
  char number[32];
  if (text == nullptr) {
    std::snprintf(number, sizeof number, "error %lu", static_cast<unsigned long>(dwMessageId));
    text = number;
  }
  int length = std::snprintf(lpBuffer, nSize, "%s", text);
  // snprintf returns the untruncated length, so a cut text reports what was stored: "no error" in
  // an 8-byte buffer returns 7.
  return length < 0 ? 0 : DWORD(length) < nSize ? DWORD(length) : nSize - 1;
}
