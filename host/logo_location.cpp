#include "host/logo_location.h"

#include "host/folder_names.h"
#include "host/startup_failure.h"
#include "platform/printable_name.h"

int LocateLogo(const char* fileName, std::string* path) {
  if (NameIsTaken(fileName)) {
    *path = fileName;
    return 1;
  }
  std::string places = "not in the working folder";
  const std::string working = WorkingFolder();
  if (!working.empty()) places += " (" + PrintableName(working) + ")";
  const std::string programFolder = ProgramFolder();
  if (!programFolder.empty()) {
    const std::string beside = programFolder + fileName;
    if (NameIsTaken(beside)) {
      *path = beside;
      return 1;
    }
    places += " nor beside the program (" + PrintableName(beside) + ")";
  }
  ReportStartupFailure(fileName, places.c_str());
  return 0;
}
