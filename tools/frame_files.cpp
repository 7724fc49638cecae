/*
 * Lays each frame's pixel words out as bytes in the caller's buffer, which is first set to the
 * exact size of the pixel array and then wholly overwritten.
 */
#include "tools/frame_files.h"

#include <bit>
#include <cstring>

namespace {

constexpr bool kLittleEndianHost = std::endian::native == std::endian::little;

}  // namespace

void ScreenRawBytesByWord(const ScreenFrame& screen, std::vector<uint8_t>* bytes) {
  bytes->resize(sizeof screen.pixels);
  uint8_t* out = bytes->data();
  // The shifts act on the value, not on its bytes in memory, so the host's order plays no part:
  // 0x1234 gives 0x34, then 0x12.
  for (int i = 0; i < kFramePixels; ++i) {
    out[2 * i] = static_cast<uint8_t>(screen.pixels[i]);
    out[2 * i + 1] = static_cast<uint8_t>(screen.pixels[i] >> 8);
  }
}

void AccumRawBytesByWord(const AccumFrame& accum, std::vector<uint8_t>* bytes) {
  bytes->resize(sizeof accum.pixels);
  uint8_t* out = bytes->data();
  for (int i = 0; i < kFramePixels; ++i) {
    // b counts from the lowest byte: 0x11223344 goes out as 44 33 22 11.
    for (int b = 0; b < 4; ++b) out[4 * i + b] = static_cast<uint8_t>(accum.pixels[i] >> (8 * b));
  }
}

void ScreenRawBytes(const ScreenFrame& screen, std::vector<uint8_t>* bytes) {
  if (!kLittleEndianHost) return ScreenRawBytesByWord(screen, bytes);
  bytes->resize(sizeof screen.pixels);
  std::memcpy(bytes->data(), screen.pixels, sizeof screen.pixels);
}

void AccumRawBytes(const AccumFrame& accum, std::vector<uint8_t>* bytes) {
  if (!kLittleEndianHost) return AccumRawBytesByWord(accum, bytes);
  // The overhang after the picture is not part of the file.
  bytes->resize(sizeof accum.pixels);
  std::memcpy(bytes->data(), accum.pixels, sizeof accum.pixels);
}
