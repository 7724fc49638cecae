// The checks of platform/file_calls.h beside the system's own _lopen.
#include <cstdio>

#include "platform/file_calls.h"

int KeepRegularFile(HFILE file) {
  // _lopen's handle is the system's file handle in an int.
  HANDLE handle = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(file));
  if (GetFileType(handle) == FILE_TYPE_DISK) return 1;
  _lclose(file);
  return 0;
}

const char* LastFileFailure() {
  static thread_local char text[256];
  DWORD code = GetLastError();
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                code, 0, text, sizeof text, nullptr);
  // The system ends its sentences with a full stop and a line break; the
  // one-line message has neither.
  while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' ||
                        text[length - 1] == ' ' || text[length - 1] == '.')) {
    text[--length] = '\0';
  }
  if (length == 0) std::snprintf(text, sizeof text, "system error %lu", static_cast<unsigned long>(code));
  return text;
}
