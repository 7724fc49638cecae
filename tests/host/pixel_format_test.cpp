// The description of the ScreenFrame that InitPixelFormat hands to GDI, read
// as GDI reads it: a 40-byte header of little-endian fields, then the three
// 32-bit colour masks.
#include "host/pixel_format.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct Field {
  const char* name;
  int offset;
  int size;  // bytes
  int64_t value;
};

const Field kFields[] = {
    {"biSize", 0, 4, 40},
    {"biWidth", 4, 4, 320},
    {"biHeight", 8, 4, -240},  // the first row in memory is the top row
    {"biPlanes", 12, 2, 1},
    {"biBitCount", 14, 2, 16},
    {"biCompression", 16, 4, 3},  // BI_BITFIELDS: the masks give the channels
    {"biSizeImage", 20, 4, 0},
    {"biXPelsPerMeter", 24, 4, 0},
    {"biYPelsPerMeter", 28, 4, 0},
    {"biClrUsed", 32, 4, 0},
    {"biClrImportant", 36, 4, 0},
    {"red mask", 40, 4, 0xF800},
    {"green mask", 44, 4, 0x07E0},
    {"blue mask", 48, 4, 0x001F},
};

// A little-endian field's bytes.
uint64_t FieldAt(const uint8_t* bytes, int offset, int size) {
  uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[offset + i];
  return value;
}

TEST(PixelFormat, DescribesTheScreenFrameFieldByField) {
  ASSERT_EQ(InitPixelFormat(), 1);
  ASSERT_NE(g_bitmapInfo, nullptr);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(g_bitmapInfo);
  for (const Field& f : kFields) {
    const uint64_t width = (uint64_t(1) << (8 * f.size)) - 1;  // -240 is 0xFFFFFF10 in four bytes
    EXPECT_EQ(FieldAt(bytes, f.offset, f.size), uint64_t(f.value) & width) << f.name;
  }
}

}  // namespace
