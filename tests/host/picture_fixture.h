// Bitmaps and drawings of them for the picture path's tests.
#pragma once
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dib_blit.h"

struct Bitmap {
  int width, height, topDown, stride;
  std::vector<uint8_t> bytes;
};

// Pixels with no pattern a mapping error could hide behind; uniform ones
// all hold `value`.
inline Bitmap MakeBitmap(int width, int height, int topDown, uint32_t seed, int uniform = 0, uint16_t value = 0) {
  Bitmap b{width, height, topDown, (width * 2 + 3) & ~3, {}};
  b.bytes.assign(size_t(b.stride) * size_t(height), 0xEE);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint16_t pixel = uniform ? value : uint16_t((uint32_t(y * width + x) + seed) * 2654435761u >> 16);
      std::memcpy(b.bytes.data() + size_t(y) * b.stride + 2 * x, &pixel, 2);
    }
  }
  return b;
}

struct Geometry {
  int destX, destY, destWidth, destHeight;
  int srcX, srcY, srcWidth, srcHeight;
  int firstScan = 0, scanCount = -1;  // -1: every scan
};

inline DibDraw DrawOf(const Bitmap& bitmap, const Geometry& g, int clientWidth, int clientHeight) {
  DibDraw draw = {};
  draw.format = {bitmap.width, bitmap.height, bitmap.topDown, bitmap.stride};
  draw.firstScan = g.firstScan;
  draw.scanCount = g.scanCount < 0 ? bitmap.height - g.firstScan : g.scanCount;
  draw.bits = bitmap.bytes.data() + size_t(g.firstScan) * bitmap.stride;
  draw.destX = g.destX;
  draw.destY = g.destY;
  draw.destWidth = g.destWidth;
  draw.destHeight = g.destHeight;
  draw.srcX = g.srcX;
  draw.srcY = g.srcY;
  draw.srcWidth = g.srcWidth;
  draw.srcHeight = g.srcHeight;
  draw.clientWidth = clientWidth;
  draw.clientHeight = clientHeight;
  return draw;
}

// The first index at which two client areas differ, or -1.
inline int FirstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) return int(i);
  }
  return a.size() == b.size() ? -1 : int(std::min(a.size(), b.size()));
}
