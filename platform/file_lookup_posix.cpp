// The working folder and whether a name exists, over POSIX.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/backend.h"

DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
  char path[4096];
  DWORD length = 0;
  // When getcwd fails, as for a path too long for the array, length stays 0.
  if (getcwd(path, sizeof path) != nullptr) {
    length = DWORD(std::strlen(path));
    // Strictly less leaves room for the zero: a 10-character path needs 11 bytes, so a buffer of
    // 10 stays untouched and 11 is returned.
    if (length < nBufferLength && lpBuffer != nullptr) {
      std::memcpy(lpBuffer, path, length + 1);
    } else {
      length += 1;  // the size needed, with the terminating zero
    }
  }
  NoteCall("GetCurrentDirectoryA", {intptr_t(length)});
  return length;
}

DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName) {
  struct stat info;
  DWORD attributes = INVALID_FILE_ATTRIBUTES;
  // lstat examines a link itself, so a dangling link still exists and a link to a folder counts as
  // normal.
  if (lpFileName != nullptr && lstat(lpFileName, &info) == 0) {
    attributes = S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
  }
  NoteCall("GetFileAttributesA", {intptr_t(attributes)});
  return attributes;
}
