// The program's own file, as the system names it (every link resolved).
#include <unistd.h>

#include <cstring>

#include "platform/backend.h"

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  if (hModule != nullptr || lpFilename == nullptr || nSize == 0) return 0;
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return 0;
  path[length] = 0;
  // Cut short, the name still ends in a zero, as the platform's does.
  DWORD copied = DWORD(length) < nSize ? DWORD(length) : nSize - 1;
  std::memcpy(lpFilename, path, copied);
  lpFilename[copied] = 0;
  return DWORD(length) < nSize ? copied : nSize;
}
