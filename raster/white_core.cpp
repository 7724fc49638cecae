#include "raster/white_core.h"

namespace {

constexpr uint32_t kWhite = 0x00FFFFFFu;

// 1 when pixels first .. first + count - 1 of a row are all white. No early
// exit: the spans are short and the loop stays branch-free.
int SpanIsWhite(const uint32_t* first, int32_t count) {
  uint32_t all = kWhite;
  for (int32_t i = 0; i < count; ++i) all &= first[i];
  return (all & kWhite) == kWhite;
}

}  // namespace

int32_t WhiteCoreRadius(const uint32_t* pixels, int32_t x, int32_t y, int32_t most) {
  // The square of radius r spans columns x - r .. x + r + 3 and rows
  // y - r .. y + r + 1: at r = 0 the brush's own 4 x 2 pixels, and each
  // larger r adds a ring of its top and bottom rows and its left and right
  // columns.
  for (int32_t r = 0; r <= most; ++r) {
    const int32_t left = x - r;
    const int32_t right = x + r + 3;
    const int32_t top = y - r;
    const int32_t bottom = y + r + 1;
    if (left < 0 || top < 0 || right >= kFrameWidth || bottom >= kFrameHeight) return r - 1;
    const int32_t width = right - left + 1;
    if (!SpanIsWhite(pixels + top * kFrameWidth + left, width) ||
        !SpanIsWhite(pixels + bottom * kFrameWidth + left, width)) {
      return r - 1;
    }
    uint32_t sides = kWhite;
    for (int32_t row = top + 1; row < bottom; ++row) {
      sides &= pixels[row * kFrameWidth + left] & pixels[row * kFrameWidth + right];
    }
    if ((sides & kWhite) != kWhite) return r - 1;
  }
  return most;
}
