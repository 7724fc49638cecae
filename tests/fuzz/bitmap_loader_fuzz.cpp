// Feeds arbitrary bytes to the bitmap loader. The loader reads through file
// calls, so each input is written to one scratch file and loaded from there.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "raster/bitmap_loader.h"

namespace {

std::string g_scratchPath;
// Where the pixel checksum goes, so that the reads are not optimised away.
volatile unsigned g_sink;

void RemoveScratch() { std::remove(g_scratchPath.c_str()); }

const char* ScratchPath() {
  if (g_scratchPath.empty()) {
    const char* dir = std::getenv("TMPDIR");
    g_scratchPath = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") +
                    "/lightsource-fuzz-bitmap-" + std::to_string(getpid()) + ".bmp";
    std::atexit(RemoveScratch);
  }
  return g_scratchPath.c_str();
}

// What any load must leave behind, whatever the bytes.
void CheckRecord(int result, const BitmapImage& image) {
  const bool empty = image.width == 0 && image.height == 0 && image.bitsPerPixel == 0 &&
                     image.stride == 0 && image.pixels == nullptr && image.palette == nullptr;
  const bool quiet = BitmapLoadError()[0] == '\0';
  if (result != 1) {
    if (result != -2 || !empty || quiet) std::abort();
    return;
  }
  if (!quiet || image.width <= 0 || image.stride <= 0 || image.bitsPerPixel < 8) std::abort();
  // Touch every byte the record claims, so that a short store trips the
  // address checks.
  const int64_t rows = image.height < 0 ? -int64_t{image.height} : image.height;
  if ((rows == 0) != (image.pixels == nullptr)) std::abort();
  unsigned sum = 0;
  for (int64_t i = 0; i < rows * image.stride; ++i) sum += image.pixels[i];
  if (image.palette != nullptr) {
    for (int i = 0; i < 256; ++i) {
      if (image.palette[i] > 0x00FFFFFFu) std::abort();  // reserved byte cleared
    }
  }
  g_sink = sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = ScratchPath();
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) std::abort();
  if (size != 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  if (std::fclose(file) != 0) std::abort();

  BitmapImage image{};
  int result = LoadBitmapFile(path, &image);
  CheckRecord(result, image);
  FreeBitmapImage(&image);
  FreeBitmapImage(&image);
  return 0;
}
