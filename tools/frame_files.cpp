#include "tools/frame_files.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tools/screen_png.h"

namespace {

std::string Reason() { return errno != 0 ? std::strerror(errno) : "write failed"; }

// Writes bytes to a new file; on any failure the file is removed.
int WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  errno = 0;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    *error = "cannot be created: " + Reason();
    return 0;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) {
    *error = "cannot be written: " + Reason();
    std::remove(path.c_str());
    return 0;
  }
  return 1;
}

}  // namespace

int WriteScreenRaw(const std::string& path, const ScreenFrame& screen, std::string* error) {
  std::vector<uint8_t> bytes(sizeof(ScreenFrame));
  for (int i = 0; i < kFramePixels; ++i) {
    bytes[2 * i] = static_cast<uint8_t>(screen.pixels[i]);
    bytes[2 * i + 1] = static_cast<uint8_t>(screen.pixels[i] >> 8);
  }
  return WriteBytes(path, bytes, error);
}

int WriteAccumRaw(const std::string& path, const AccumFrame& accum, std::string* error) {
  std::vector<uint8_t> bytes(static_cast<size_t>(kFramePixels) * 4);
  for (int i = 0; i < kFramePixels; ++i) {
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<uint8_t>(accum.pixels[i] >> (8 * b));
  }
  return WriteBytes(path, bytes, error);
}

int WriteScreenPng(const std::string& path, const ScreenFrame& screen, std::string* error) {
  std::vector<uint8_t> png;
  if (!EncodeScreenPng(screen, &png)) {
    *error = "cannot be written: the PNG encoder failed";
    return 0;
  }
  return WriteBytes(path, png, error);
}
