/*
 * Asks the system for folder names and whether a name is taken, with UTF-8 strings on the outside.
 * The small wrappers hide the choice between the wide and the byte calls, so the functions below
 * them are written once over Unit and convert at the edge. Nothing is kept between calls, and a
 * folder that cannot be had comes back as an empty string.
 */
#include "host/folder_names.h"

#include <vector>

#include "platform/win32.h"

#if defined(_WIN32)
#include "platform/utf16_text.h"
#endif

namespace {

// The system's way of spelling a name: wide characters on Windows, bytes
// (UTF-8) elsewhere.
#if defined(_WIN32)
using Unit = wchar_t;
std::string Utf8Of(const Unit* text, size_t length) { return Utf8FromWide(std::wstring_view(text, length)); }
DWORD CurrentDirectory(DWORD size, Unit* buffer) { return GetCurrentDirectoryW(size, buffer); }
DWORD ModuleFileName(Unit* buffer, DWORD size) { return GetModuleFileNameW(nullptr, buffer, size); }
DWORD Attributes(const std::string& path) { return GetFileAttributesW(WideFromUtf8(path).c_str()); }
#else
using Unit = char;
std::string Utf8Of(const Unit* text, size_t length) { return std::string(text, length); }
DWORD CurrentDirectory(DWORD size, Unit* buffer) { return GetCurrentDirectoryA(size, buffer); }
DWORD ModuleFileName(Unit* buffer, DWORD size) { return GetModuleFileNameA(nullptr, buffer, size); }
DWORD Attributes(const std::string& path) { return GetFileAttributesA(path.c_str()); }
#endif

}  // namespace

std::string WorkingFolder() {
  DWORD needed = CurrentDirectory(0, nullptr);
  if (needed == 0) return "";
  std::vector<Unit> folder(needed + 1);
  DWORD length = CurrentDirectory(DWORD(folder.size()), folder.data());
  // On success the length leaves out the terminating null, so one that reaches the buffer's size
  // means the name did not fit, as when the folder changed to a longer one between the two calls.
  if (length == 0 || length >= folder.size()) return "";
  return Utf8Of(folder.data(), length);
}

std::string ProgramFolder() {
  std::vector<Unit> name(1024);
  DWORD length = 0;
  for (;;) {
    length = ModuleFileName(name.data(), DWORD(name.size()));
    if (length == 0) return "";
    // A name too long for the buffer is cut and the buffer's size returned, so only a smaller
    // length proves it whole. The buffer doubles from 1024 up to 65536 units before giving up.
    if (length < name.size()) break;
    if (name.size() >= 65536) return "";
    name.resize(name.size() * 2);
  }
  const std::string path = Utf8Of(name.data(), length);
#if defined(_WIN32)
  const size_t separator = path.find_last_of("/\\");
#else
  const size_t separator = path.find_last_of('/');
#endif
  // Keeps the separator: "/usr/bin/demo" has its last one at 8, and the first 9 characters are
  // "/usr/bin/".
  return separator == std::string::npos ? "" : path.substr(0, separator + 1);
}

int NameIsTaken(const std::string& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES ? 1 : 0; }
