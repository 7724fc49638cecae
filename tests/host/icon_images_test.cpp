// The icon at the desktops' sizes: whole multiples are blocks of the icon's
// own pixels, other sizes average what each new pixel covers by area and by
// alpha, so that transparent pixels lend no colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "resources/icon_images.h"
#include "resources/resources.h"

namespace {

// Red, transparent / white, yellow.
const uint32_t kPalette[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF0000, 0, 0xFFFF00, 0, 0, 0, 0xFFFFFF};
const char* const kRows[2] = {"9.", "FB"};
const IconResource kSquare = {1, 2, 2, kPalette, kRows};

uint32_t Rgba(const std::vector<uint8_t>& image, int width, int x, int y) {
  const uint8_t* p = &image[(size_t(y) * width + x) * 4];
  return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

TEST(IconImages, AveragesByAreaAndAlpha) {
  struct Case {
    int size, x, y;
    uint32_t rgba;  // 0xRRGGBBAA
  };
  const Case cases[] = {
      // At its own size the icon itself, transparent pixels all zero.
      {2, 0, 0, 0xFF0000FF}, {2, 1, 0, 0x00000000}, {2, 0, 1, 0xFFFFFFFF}, {2, 1, 1, 0xFFFF00FF},
      // Twice the size: blocks.
      {4, 1, 1, 0xFF0000FF}, {4, 2, 1, 0x00000000}, {4, 3, 3, 0xFFFF00FF},
      // One pixel: three opaque quarters and a transparent one. The colour
      // averages the three (not darkened by the fourth), alpha 3/4 of 255.
      {1, 0, 0, 0xFFAA55BF},
      // One and a half times: a corner covers one icon pixel, an edge half
      // of two (red and nothing: red at half alpha; red and white: pink),
      // the centre a quarter of each. Halves round up.
      {3, 0, 0, 0xFF0000FF}, {3, 1, 0, 0xFF000080}, {3, 0, 1, 0xFF8080FF}, {3, 1, 1, 0xFFAA55BF},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> image = IconImageAtSize(kSquare, c.size, c.size);
    ASSERT_EQ(image.size(), size_t(c.size) * c.size * 4);
    EXPECT_EQ(Rgba(image, c.size, c.x, c.y), c.rgba) << c.size << " at " << c.x << "," << c.y;
  }
  EXPECT_TRUE(IconImageAtSize(kSquare, 0, 4).empty());
}

// Icon 101 at its own size and at whole multiples is exactly its pixel rows.
TEST(IconImages, Icon101AtWholeMultiplesIsItsRows) {
  const IconResource& icon = *FindIconResource(kIconId);
  for (int factor : {1, 2, 8}) {
    const int size = icon.width * factor;
    const std::vector<uint8_t> image = IconImageAtSize(icon, size, size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const uint32_t pixel = IconPixel(icon, x / factor, y / factor);
        const uint32_t expected = pixel >> 24 == 0 ? 0 : (pixel << 8 | pixel >> 24);
        ASSERT_EQ(Rgba(image, size, x, y), expected) << "x" << factor << " at " << x << "," << y;
      }
    }
  }
}

}  // namespace
