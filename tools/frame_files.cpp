#include "tools/frame_files.h"

std::vector<uint8_t> ScreenRawBytes(const ScreenFrame& screen) {
  std::vector<uint8_t> bytes(sizeof(ScreenFrame));
  for (int i = 0; i < kFramePixels; ++i) {
    bytes[2 * i] = static_cast<uint8_t>(screen.pixels[i]);
    bytes[2 * i + 1] = static_cast<uint8_t>(screen.pixels[i] >> 8);
  }
  return bytes;
}

std::vector<uint8_t> AccumRawBytes(const AccumFrame& accum) {
  std::vector<uint8_t> bytes(static_cast<size_t>(kFramePixels) * 4);
  for (int i = 0; i < kFramePixels; ++i) {
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<uint8_t>(accum.pixels[i] >> (8 * b));
  }
  return bytes;
}
