// The checks of platform/file_calls.h beside the system's own _lopen.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/file_calls.h"
#include "platform/system_message_win32.h"

int KeepRegularFile(HFILE file) {
  // _lopen's handle is the system's file handle in an int.
  HANDLE handle = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(file));
  if (GetFileType(handle) == FILE_TYPE_DISK) return 1;
  _lclose(file);
  return 0;
}

int LastOpenMetSpecialFile() { return 0; }

const char* LastFileFailure() {
  static thread_local char text[256];
  const std::string message = SystemMessage(GetLastError());
  std::snprintf(text, sizeof text, "%s", message.c_str());
  return text;
}
