// Writes the icon and cursor files of the Windows build into a folder:
//   lightsource-make-win-resources resources/
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "resources/resources.h"
#include "resources/win_resource_files.h"

namespace {

int WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "lightsource-make-win-resources: %s: cannot be created\n", path.c_str());
    return 0;
  }
  size_t written = std::fwrite(bytes.data(), 1, bytes.size(), file);
  int closed = std::fclose(file) == 0;
  if (written != bytes.size() || !closed) {
    std::fprintf(stderr, "lightsource-make-win-resources: %s: write failed\n", path.c_str());
    return 0;
  }
  return 1;
}

constexpr char kUsage[] = "usage: lightsource-make-win-resources FOLDER\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf("%s"
                "Writes icon_101.ico and cursor_102.cur, the files resources/lightsource.rc\n"
                "names, into FOLDER from the icon's and the cursor's pixel rows.\n",
                kUsage);
    return 0;
  }
  if (argc != 2) {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  std::string folder = argv[1];
  if (!folder.empty() && folder.back() != '/') folder += '/';
  int ok = WriteFile(folder + "icon_101.ico", EncodeIconFile(*FindIconResource(kIconId)));
  ok &= WriteFile(folder + "cursor_102.cur", EncodeCursorFile(*FindCursorResource(kCursorId)));
  return ok ? 0 : 1;
}
