#include "resources/win_resource_files.h"

#include <cstddef>

#include "resources/little_endian.h"

namespace {

// Directory of one image: type 1 icon, 2 cursor. For a cursor the two
// words after the colour count are the hotspot instead of planes and depth.
void PutDirectory(std::vector<uint8_t>& out, int type, int width, int height, int colours,
                  uint32_t word1, uint32_t word2, uint32_t imageBytes) {
  Put16(out, 0);
  Put16(out, uint32_t(type));
  Put16(out, 1);
  out.push_back(uint8_t(width));
  out.push_back(uint8_t(height));
  out.push_back(uint8_t(colours));
  out.push_back(0);
  Put16(out, word1);
  Put16(out, word2);
  Put32(out, imageBytes);
  Put32(out, 6 + 16);  // the image follows the directory
}

// The image header: the height counts the colour rows and the mask rows.
void PutImageHeader(std::vector<uint8_t>& out, int width, int height, int bits, uint32_t pixelBytes) {
  Put32(out, 40);
  Put32(out, uint32_t(width));
  Put32(out, uint32_t(height * 2));
  Put16(out, 1);
  Put16(out, uint32_t(bits));
  Put32(out, 0);
  Put32(out, pixelBytes);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
}

int RowBytes(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// Rows bottom to top, as the format stores them.
template <typename BitOf>
void PutPlane(std::vector<uint8_t>& out, int width, int height, int bits, BitOf valueAt) {
  for (int y = height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(size_t(RowBytes(width, bits)), 0);
    for (int x = 0; x < width; ++x) {
      uint32_t v = valueAt(x, y);
      int bit = x * bits;
      row[size_t(bit / 8)] |= uint8_t(v << (8 - bits - bit % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

int PaletteIndex(const IconResource& icon, int x, int y) {
  char c = icon.rows[y][x];
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;  // transparent: colour 0 under a set mask bit
}

}  // namespace

std::vector<uint8_t> EncodeIconFile(const IconResource& icon) {
  const int w = icon.width, h = icon.height;
  const uint32_t pixelBytes = uint32_t((RowBytes(w, 4) + RowBytes(w, 1)) * h);
  const uint32_t imageBytes = 40 + 16 * 4 + pixelBytes;
  std::vector<uint8_t> out;
  PutDirectory(out, 1, w, h, 16, 1, 4, imageBytes);
  PutImageHeader(out, w, h, 4, pixelBytes);
  for (int i = 0; i < 16; ++i) Put32(out, icon.palette[i]);  // blue, green, red, 0
  PutPlane(out, w, h, 4, [&](int x, int y) { return uint32_t(PaletteIndex(icon, x, y)); });
  PutPlane(out, w, h, 1, [&](int x, int y) { return uint32_t(IconPixel(icon, x, y) == 0); });
  return out;
}

std::vector<uint8_t> EncodeCursorFile(const CursorResource& cursor) {
  const int w = cursor.width, h = cursor.height;
  const uint32_t pixelBytes = uint32_t(RowBytes(w, 1) * 2 * h);
  const uint32_t imageBytes = 40 + 2 * 4 + pixelBytes;
  std::vector<uint8_t> out;
  PutDirectory(out, 2, w, h, 2, uint32_t(cursor.hotX), uint32_t(cursor.hotY), imageBytes);
  PutImageHeader(out, w, h, 1, pixelBytes);
  Put32(out, 0x000000);
  Put32(out, 0xFFFFFF);
  auto bits = [&](int x, int y, int wantAnd) {
    int a, b;
    CursorPixel(cursor, x, y, &a, &b);
    return uint32_t(wantAnd ? a : b);
  };
  PutPlane(out, w, h, 1, [&](int x, int y) { return bits(x, y, 0); });
  PutPlane(out, w, h, 1, [&](int x, int y) { return bits(x, y, 1); });
  return out;
}
