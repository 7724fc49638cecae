// Writes icon 101 as PNG files of the sizes desktops use, from its pixel
// rows:
//   lightsource-make-icons SIZE FILE [SIZE FILE ...]
// gives each FILE the icon at SIZE x SIZE pixels (8-bit RGBA).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_replace.h"
#include "platform/printable_name.h"
#include "raster/screen_png.h"
#include "resources/icon_images.h"
#include "resources/resources.h"

namespace {

// Every SIZE and FILE pair is checked before the first file is written, so a bad argument leaves
// all files untouched. Then each size is drawn, encoded and written in turn. A file that fails
// does not stop the ones after it, but makes the exit code 1; bad arguments give 2.
const char kProgram[] = "lightsource-make-icons";

constexpr char kUsage[] = "usage: lightsource-make-icons SIZE FILE [SIZE FILE ...]\n";

constexpr int kLargestSize = 1024;

// Writes the file whole (platform/file_replace.h); 0 after one line.
int WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string error;
  const int written = ReplaceFileWith(kProgram, path, kFollowLinks, bytes.data(), bytes.size(), &error);
  if (!written) std::fprintf(stderr, "%s: %s: %s\n", kProgram, PrintableName(path).c_str(), error.c_str());
  return written;
}

// A size from 1 to kLargestSize, in plain decimal digits.
bool ParseSize(const char* text, int* size) {
  // A first character from 1 to 9 shuts out the signs, spaces and empty text that strtol accepts,
  // and leading zeros too. Four characters at most keep the value far from overflow.
  if (*text < '1' || *text > '9' || std::strlen(text) > 4) return false;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  // The whole text must be used up: "12x" stops at the x and fails, and "1025" is over the limit.
  if (*end != 0 || value > kLargestSize) return false;
  *size = int(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf("%s"
                "Writes icon 101, drawn from its pixel rows at SIZE x SIZE pixels (1 to %d),\n"
                "into each FILE as an 8-bit RGBA PNG: the desktops' icons of the install.\n",
                kUsage, kLargestSize);
    return 0;
  }
  // The program name counts as one, so whole pairs make argc odd: two pairs give 5.
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "%s: SIZE and FILE come in pairs; %s", kProgram, kUsage);
    return 2;
  }
  std::vector<int> sizes;
  for (int i = 1; i < argc; i += 2) {
    int size = 0;
    if (!ParseSize(argv[i], &size)) {
      std::fprintf(stderr, "%s: the size %s is no whole number from 1 to %d; %s", kProgram,
                   PrintableName(argv[i]).c_str(), kLargestSize, kUsage);
      return 2;
    }
    if (argv[i + 1][0] == 0) {
      std::fprintf(stderr, "%s: the file of size %d needs a name; %s", kProgram, size, kUsage);
      return 2;
    }
    sizes.push_back(size);
  }
  const IconResource& icon = *FindIconResource(kIconId);
  int ok = 1;
  for (size_t k = 0; k < sizes.size(); ++k) {
    std::vector<uint8_t> png;
    // Pair k has its size in sizes[k] and its file in argv[2 + 2 * k], so k = 1 names argv[4].
    if (!EncodeRgbaPng(sizes[k], sizes[k], IconImageAtSize(icon, sizes[k], sizes[k]), &png)) {
      std::fprintf(stderr, "%s: %s: cannot be encoded: out of memory\n", kProgram, PrintableName(argv[2 + 2 * k]).c_str());
      ok = 0;
      continue;
    }
    // An earlier failure stays in ok, while this file is still written.
    ok &= WriteFile(argv[2 + 2 * k], png);
  }
  return ok ? 0 : 1;
}
