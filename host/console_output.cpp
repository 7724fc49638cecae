#include "host/console_output.h"

#include <cstdio>
#include <string>

#include "platform/stream_text.h"

const char* g_programName = "lightsource";

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>

#include "host/main_window.h"
#include "platform/utf16_text.h"
#include "platform/win32.h"

namespace {

// A handle that leads somewhere: a console, a file or a pipe. A GUI
// program started without standard handles sees null, an invalid handle,
// or (inherited from an older console) a value that is no handle of its.
bool LeadsSomewhere(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  return GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Gives the C stream a descriptor on the console. freopen does that where
// the C library lets it; the system's msvcrt may refuse to reopen a stream
// that never had a descriptor, and then the stream is handed descriptor
// `number`, made a copy of one open on the console.
bool ReopenOnConsole(FILE* stream, int number) {
  if (std::freopen("CONOUT$", "w", stream) != nullptr) return true;
#if defined(__MINGW32__) && !defined(_UCRT)
  const int console = _open("CONOUT$", _O_WRONLY | _O_TEXT);
  if (console < 0) return false;
  const bool copied = _dup2(console, number) == 0;
  _close(console);
  if (copied) stream->_file = number;
  return copied;
#else
  (void)number;
  return false;
#endif
}

// The texts are UTF-8; the box is given them as characters.
void ShowBox(const std::string& text, UINT icon) {
  MessageBoxW(nullptr, WideFromUtf8(text).c_str(), WideFromUtf8(kWindowTitle).c_str(), MB_OK | icon);
}

// Opens the C stream, and the standard handle under it, on the console.
void OpenOnConsole(FILE* stream, int number, DWORD which) {
  if (!ReopenOnConsole(stream, number)) return;
  const intptr_t handle = _get_osfhandle(_fileno(stream));
  if (handle != -1) SetStdHandle(which, reinterpret_cast<HANDLE>(handle));
}

}  // namespace

void AttachParentConsole() {
  const bool output = LeadsSomewhere(STD_OUTPUT_HANDLE);
  const bool error = LeadsSomewhere(STD_ERROR_HANDLE);
  if (output && error) return;
  // Refused as already attached: the program has a console of its own.
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return;
  if (!output) OpenOnConsole(stdout, 1, STD_OUTPUT_HANDLE);
  if (!error) OpenOnConsole(stderr, 2, STD_ERROR_HANDLE);
}

void ShowProgramText(const char* text) {
  if (!LeadsSomewhere(STD_OUTPUT_HANDLE)) {
    // A box has no use for the text's last line end.
    std::string shown = text;
    if (!shown.empty() && shown.back() == '\n') shown.pop_back();
    ShowBox(shown, MB_ICONINFORMATION);
    return;
  }
  PutText(text, stdout);
  std::fflush(stdout);
}

void ShowProgramError(const char* line) {
  if (!LeadsSomewhere(STD_ERROR_HANDLE)) {
    ShowBox(line, MB_ICONERROR);
    return;
  }
  PrintText(stderr, "%s: %s\n", g_programName, line);
  std::fflush(stderr);
}

#else

void AttachParentConsole() {}

void ShowProgramText(const char* text) {
  std::fputs(text, stdout);
  std::fflush(stdout);
}

void ShowProgramError(const char* line) {
  std::fprintf(stderr, "%s: %s\n", g_programName, line);
  std::fflush(stderr);
}

#endif
