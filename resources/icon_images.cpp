#include "resources/icon_images.h"

#include <algorithm>

namespace {

// How much of source pixel s, along one axis, lies under target pixel t,
// counted in units of 1 / (source * target) of the axis: source pixel s
// spans [s * target, (s + 1) * target), target pixel t spans
// [t * source, (t + 1) * source).
int64_t Overlap(int s, int t, int source, int target) {
  const int64_t low = std::max<int64_t>(int64_t(s) * target, int64_t(t) * source);
  const int64_t high = std::min<int64_t>(int64_t(s + 1) * target, int64_t(t + 1) * source);
  return high > low ? high - low : 0;
}

// a / b to the nearest whole number, halves upwards; a >= 0, b > 0.
uint8_t RoundedQuotient(int64_t a, int64_t b) { return uint8_t((2 * a + b) / (2 * b)); }

}  // namespace

std::vector<uint8_t> IconImageAtSize(const IconResource& icon, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
  // A target pixel is icon.width units wide and icon.height units high in
  // the units of Overlap: the weights under it add up to this.
  const int64_t area = int64_t(icon.width) * icon.height;
  for (int y = 0; y < height; ++y) {
    // The source rows under target row y.
    const int rowFirst = int(int64_t(y) * icon.height / height);
    const int rowLast = int((int64_t(y + 1) * icon.height - 1) / height);
    for (int x = 0; x < width; ++x) {
      const int columnFirst = int(int64_t(x) * icon.width / width);
      const int columnLast = int((int64_t(x + 1) * icon.width - 1) / width);
      int64_t alpha = 0;  // the sum of weight * alpha
      int64_t red = 0, green = 0, blue = 0;  // sums of weight * alpha * colour
      for (int sy = rowFirst; sy <= rowLast; ++sy) {
        const int64_t wy = Overlap(sy, y, icon.height, height);
        for (int sx = columnFirst; sx <= columnLast; ++sx) {
          const int64_t weight = wy * Overlap(sx, x, icon.width, width);
          const uint32_t pixel = IconPixel(icon, sx, sy);
          const int64_t a = weight * (pixel >> 24);
          alpha += a;
          red += a * (pixel >> 16 & 0xFF);
          green += a * (pixel >> 8 & 0xFF);
          blue += a * (pixel & 0xFF);
        }
      }
      uint8_t* out = &rgba[(size_t(y) * width + x) * 4];
      if (alpha == 0) continue;
      out[0] = RoundedQuotient(red, alpha);
      out[1] = RoundedQuotient(green, alpha);
      out[2] = RoundedQuotient(blue, alpha);
      out[3] = RoundedQuotient(alpha, area);
    }
  }
  return rgba;
}
