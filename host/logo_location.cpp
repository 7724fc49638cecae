#include "host/logo_location.h"

#include <vector>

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

#if defined(LIGHTSOURCE_DATA_FROM_PROGRAMS)
// The data folder, with its final separator: the way from the programs'
// folder followed from programFolder ("/usr/bin/" and "../share/lightsource"
// give "/usr/share/lightsource/"). The system names the program's file with
// every link resolved, so taking a ".." off the name is what the system
// would do too.
std::string DataFolder(const std::string& programFolder) {
  std::string folder = programFolder;
  const std::string way = LIGHTSOURCE_DATA_FROM_PROGRAMS;
  size_t at = 0;
  while (at <= way.size()) {
    size_t end = way.find('/', at);
    if (end == std::string::npos) end = way.size();
    const std::string step = way.substr(at, end - at);
    if (step == "..") {
      // "/usr/bin/" loses "bin/"; the root stays the root.
      size_t last = folder.find_last_of('/', folder.size() - 2);
      if (folder.size() > 1 && last != std::string::npos) folder.erase(last + 1);
    } else if (!step.empty() && step != ".") {
      folder += step + "/";
    }
    at = end + 1;
  }
  return folder;
}
#endif

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace

int LocateLogo(std::string* path, std::string* problem) {
  if (Exists(kLogoFileName)) {
    *path = kLogoFileName;
    return 1;
  }
  std::string reason = "not in the working folder";
  const std::string working = WorkingFolder();
  if (!working.empty()) reason += " (" + PrintableName(working) + ")";
  const std::string programFolder = ProgramFolder();
  if (!programFolder.empty()) {
    const std::string beside = programFolder + kLogoFileName;
    if (Exists(beside)) {
      *path = beside;
      return 1;
    }
    reason += " nor beside the program (" + PrintableName(beside) + ")";
#if defined(LIGHTSOURCE_DATA_FROM_PROGRAMS)
    const std::string dataFolder = DataFolder(programFolder);
    if (dataFolder != programFolder) {
      const std::string installed = dataFolder + kLogoFileName;
      if (Exists(installed)) {
        *path = installed;
        return 1;
      }
      reason += " nor in the data folder (" + PrintableName(installed) + ")";
    }
#endif
  }
  *problem = reason;
  return 0;
}
