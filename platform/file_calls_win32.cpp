// The open and the checks of platform/file_calls.h beside the system's own
// _lread and _lclose.
#include <cstring>
#include <string>

#include "platform/file_calls.h"
#include "platform/system_message_win32.h"
#include "platform/utf16_text.h"

HFILE OpenFileUtf8(LPCSTR pathName, int readWrite) {
  if (pathName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HFILE_ERROR;
  }
  DWORD access = GENERIC_READ;
  if ((readWrite & 3) == OF_WRITE) access = GENERIC_WRITE;
  if ((readWrite & 3) == OF_READWRITE) access = GENERIC_READ | GENERIC_WRITE;
  // The sharing the system's _lopen gives a file opened without a share
  // mode: others may read and write it meanwhile.
  const std::wstring name = WideFromUtf8(pathName);
  HANDLE file = CreateFileW(name.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return HFILE_ERROR;
  // The system's handles fit in 32 bits, on 64-bit Windows too.
  return HFILE(reinterpret_cast<INT_PTR>(file));
}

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
  // A sentence too long is cut between two characters, never inside one.
  size_t length = message.size() < sizeof text ? message.size() : sizeof text - 1;
  while (length < message.size() && length > 0 && (static_cast<unsigned char>(message[length]) & 0xC0) == 0x80) {
    --length;
  }
  std::memcpy(text, message.data(), length);
  text[length] = '\0';
  return text;
}
