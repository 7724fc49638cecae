#include "host/logo_location.h"

#include <vector>

#include "host/startup_failure.h"
#include "platform/printable_name.h"
#include "platform/win32.h"

namespace {

// The folder of the program's file, with its final separator; empty when
// the system does not say.
std::string ProgramFolder() {
  std::vector<char> name(1024);
  for (;;) {
    DWORD length = GetModuleFileNameA(nullptr, name.data(), DWORD(name.size()));
    if (length == 0) return "";
    if (length < name.size()) break;
    if (name.size() >= 65536) return "";
    name.resize(name.size() * 2);
  }
  std::string path(name.data());
  size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? "" : path.substr(0, separator + 1);
}

std::string WorkingFolder() {
  DWORD needed = GetCurrentDirectoryA(0, nullptr);
  if (needed == 0) return "";
  std::vector<char> folder(needed + 1);
  DWORD length = GetCurrentDirectoryA(DWORD(folder.size()), folder.data());
  if (length == 0 || length >= folder.size()) return "";
  return std::string(folder.data(), length);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int LocateLogo(const char* fileName, std::string* path) {
  if (Exists(fileName)) {
    *path = fileName;
    return 1;
  }
  std::string places = "not in the working folder";
  const std::string working = WorkingFolder();
  if (!working.empty()) places += " (" + PrintableName(working) + ")";
  const std::string programFolder = ProgramFolder();
  if (!programFolder.empty()) {
    const std::string beside = programFolder + fileName;
    if (Exists(beside)) {
      *path = beside;
      return 1;
    }
    places += " nor beside the program (" + PrintableName(beside) + ")";
  }
  ReportStartupFailure(fileName, places.c_str());
  return 0;
}
