// The file calls of platform/file_calls.h for the web module, where there is
// no file system: they open one file, the logo built into the module, and
// read it from memory. The bitmap loader then reads and checks the logo
// exactly as it reads the file everywhere else.
#include <cstring>

#include "platform/file_calls.h"
#include "web/logo_bytes.h"

namespace {

// Any value but HFILE_ERROR would do; one file is open at most.
constexpr HFILE kLogoHandle = 3;

bool g_logoOpen = false;
uint32_t g_readPosition = 0;
const char* g_lastFailure = "";

bool IsOpenLogo(HFILE file) { return g_logoOpen && file == kLogoHandle; }

}  // namespace

HFILE _lopen(LPCSTR pathName, int readWrite) {
  if (pathName == nullptr || readWrite != OF_READ) {
    g_lastFailure = "Invalid argument";
    return HFILE_ERROR;
  }
  if (std::strcmp(pathName, kLogoName) != 0) {
    g_lastFailure = "No such file or directory";
    return HFILE_ERROR;
  }
  if (g_logoOpen) {
    g_lastFailure = "Too many open files";
    return HFILE_ERROR;
  }
  g_logoOpen = true;
  g_readPosition = 0;
  return kLogoHandle;
}

UINT _lread(HFILE file, LPVOID buffer, UINT count) {
  if (!IsOpenLogo(file)) {
    g_lastFailure = "Bad file descriptor";
    return static_cast<UINT>(HFILE_ERROR);
  }
  UINT left = kLogoByteCount - g_readPosition;
  UINT n = count < left ? count : left;
  std::memcpy(buffer, kLogoBytes + g_readPosition, n);
  g_readPosition += n;
  return n;
}

HFILE _lclose(HFILE file) {
  if (!IsOpenLogo(file)) {
    g_lastFailure = "Bad file descriptor";
    return HFILE_ERROR;
  }
  g_logoOpen = false;
  return 0;
}

int KeepRegularFile(HFILE file) {
  if (IsOpenLogo(file)) return 1;
  _lclose(file);
  return 0;
}

// The one file there is, is a regular one.
int LastOpenMetSpecialFile() { return 0; }

const char* LastFileFailure() { return g_lastFailure; }
