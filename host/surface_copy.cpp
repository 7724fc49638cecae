#include "host/surface_copy.h"

#include <cstring>

int SurfaceIsRgb565(uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  return (redMask | greenMask | blueMask) == 0xFFFFu;
}

namespace {

void CopyRows(uint8_t* surface, int32_t pitch, const uint16_t* frame, int width, int height) {
  const int32_t rowBytes = 2 * width;
  if (pitch == rowBytes) {
    std::memcpy(surface, frame, size_t(rowBytes) * size_t(height));
    return;
  }
  const uint8_t* source = reinterpret_cast<const uint8_t*>(frame);
  for (int y = 0; y < height; ++y) {
    std::memcpy(surface, source, size_t(rowBytes));
    surface += pitch;
    source += rowBytes;
  }
}

// Four pixels a step, as two words of two pixels. The words go through
// memcpy so that neither side needs to be 4-byte aligned; both are read and
// written little-endian, as the surface and the frame are laid out.
void ConvertRows(uint8_t* surface, int32_t pitch, const uint16_t* frame, int width, int height) {
  const int32_t rowBytes = 2 * width;
  const int32_t step = pitch & ~int32_t(3);
  const uint8_t* source = reinterpret_cast<const uint8_t*>(frame);
  for (int y = 0; y < height; ++y) {
    for (int32_t offset = 0; offset < rowBytes; offset += 8) {
      uint32_t pair[2];
      std::memcpy(pair, source + offset, 8);
      pair[0] = Rgb565PairTo555(pair[0]);
      pair[1] = Rgb565PairTo555(pair[1]);
      std::memcpy(surface + offset, pair, 8);
    }
    surface += step;
    source += rowBytes;
  }
}

}  // namespace

int WriteFrameToSurface(void* surface, int32_t pitch, uint32_t redMask, uint32_t greenMask,
                        uint32_t blueMask, const uint16_t* frame, int width, int height) {
  if (surface == nullptr || frame == nullptr || width <= 0 || width % 4 != 0 || height <= 0) {
    return 0;
  }
  const int is565 = SurfaceIsRgb565(redMask, greenMask, blueMask);
  // The conversion steps by the pitch rounded down; neither may overlap rows.
  const int32_t step = is565 ? pitch : (pitch & ~int32_t(3));
  if (step < 2 * width) return 0;
  uint8_t* destination = static_cast<uint8_t*>(surface);
  if (is565) {
    CopyRows(destination, pitch, frame, width, height);
  } else {
    ConvertRows(destination, pitch, frame, width, height);
  }
  return 1;
}
