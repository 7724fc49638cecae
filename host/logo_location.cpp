#include "host/logo_location.h"

#include <vector>

#include "host/folder_names.h"
#include "platform/printable_name.h"

namespace {

#if defined(LIGHTSOURCE_DATA_FROM_PROGRAMS)
// The data folder, with its final separator: the way from the programs'
// folder followed from programFolder ("/usr/bin/" and "../share/lightsource"
// give "/usr/share/lightsource/"). The system names the program's file with
// every link resolved, so taking a ".." off the name is what the system
// would do too.
std::string DataFolder(const std::string& programFolder, const std::string& way = LIGHTSOURCE_DATA_FROM_PROGRAMS) {
  std::string folder = programFolder;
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

}  // namespace

int LocateLogo(std::string* path, std::string* problem) {
  if (NameIsTaken(kLogoFileName)) {
    *path = kLogoFileName;
    return 1;
  }
  std::string reason = "not in the working folder";
  const std::string working = WorkingFolder();
  if (!working.empty()) reason += " (" + PrintableName(working) + ")";
  const std::string programFolder = ProgramFolder();
  if (!programFolder.empty()) {
    const std::string beside = programFolder + kLogoFileName;
    if (NameIsTaken(beside)) {
      *path = beside;
      return 1;
    }
    reason += " nor beside the program (" + PrintableName(beside) + ")";
#if defined(LIGHTSOURCE_DATA_FROM_PROGRAMS)
    const std::string dataFolder = DataFolder(programFolder);
    if (dataFolder != programFolder) {
      const std::string installed = dataFolder + kLogoFileName;
      if (NameIsTaken(installed)) {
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

int LocateSaverLogo(std::string* path) {
  const std::string programFolder = ProgramFolder();
  if (programFolder.empty()) return 0;
  std::vector<std::string> places = {programFolder + kLogoFileName};
#if defined(LIGHTSOURCE_DATA_FROM_HACKS)
  places.push_back(DataFolder(programFolder, LIGHTSOURCE_DATA_FROM_HACKS) + kLogoFileName);
#endif
#if defined(LIGHTSOURCE_DATA_FROM_PROGRAMS)
  places.push_back(DataFolder(programFolder) + kLogoFileName);
#endif
  for (const std::string& place : places) {
    if (NameIsTaken(place)) {
      *path = place;
      return 1;
    }
  }
  return 0;
}
