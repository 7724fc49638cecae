// Writes the icon and cursor files of the Windows build into a folder:
//   lightsource-make-win-resources resources/
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_replace.h"
#include "platform/printable_name.h"
#include "platform/stream_text.h"
#include "resources/resources.h"
#include "resources/win_resource_files.h"
#include "tools/utf8_arguments.h"

namespace {

// The one argument names a folder, and two files with fixed names go into it, each encoded in
// memory first. The second is tried even when the first fails, and the exit code is 1 if either
// did, or 2 when the argument count is wrong.
const char kProgram[] = "lightsource-make-win-resources";

// Writes the file whole (platform/file_replace.h); 0 after one line.
int WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string error;
  const int written = ReplaceFileWith(kProgram, path, kFollowLinks, bytes.data(), bytes.size(), &error);
  if (!written) PrintText(stderr, "%s: %s: %s\n", kProgram, PrintableName(path).c_str(), error.c_str());
  return written;
}

constexpr char kUsage[] = "usage: lightsource-make-win-resources FOLDER\n";

}  // namespace

int main(int argc, char** argv) {
  // Comes before argv is first read, because the call is given both argc and argv to change.
  UseUtf8Arguments(&argc, &argv);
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
  // "out" becomes "out/" and "out/" stays as it is. An empty argument gets no slash, which would
  // otherwise turn it into the root folder.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  int ok = WriteFile(folder + "icon_101.ico", EncodeIconFile(*FindIconResource(kIconId)));
  ok &= WriteFile(folder + "cursor_102.cur", EncodeCursorFile(*FindCursorResource(kCursorId)));
  return ok ? 0 : 1;
}
