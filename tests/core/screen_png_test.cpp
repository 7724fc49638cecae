// The PNG encoder: what it writes decodes (with stb_image, a decoder apart
// from the encoder) to the ScreenFrame with every field widened by repeating
// its top bits, and to an RGBA picture's own bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "raster/pixel_frames.h"
#include "raster/screen_png.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace {

struct Widening {
  uint16_t pixel;
  uint8_t red, green, blue;
};

// The corners of each field and a pattern in the middle.
const Widening kWidenings[] = {
    {0x0000, 0, 0, 0},       {0xFFFF, 255, 255, 255}, {0xF800, 255, 0, 0},
    {0x07E0, 0, 255, 0},     {0x001F, 0, 0, 255},     {0x0821, 8, 4, 8},
    {0x8410, 132, 130, 132}, {0x7BEF, 123, 125, 123}, {0xA554, 165, 170, 165},
};

TEST(ScreenPng, DecodesToTheFrameWithEveryFieldWidened) {
  ScreenFrame* screen = CreateScreenFrame();
  ASSERT_NE(screen, nullptr);
  constexpr int kCases = sizeof kWidenings / sizeof kWidenings[0];
  // Each case fills one run of pixels; the rest counts through all 16-bit
  // values, so that rows and filters see varied data.
  for (int i = 0; i < kFramePixels; ++i) {
    screen->pixels[i] = i < kCases * 320 ? kWidenings[i / 320].pixel : uint16_t(i * 40503u);
  }
  std::vector<uint8_t> png;
  ASSERT_EQ(EncodeScreenPng(*screen, kPngCompressionFast, &png), 1);

  int width = 0, height = 0, channels = 0;
  uint8_t* rgb = stbi_load_from_memory(png.data(), int(png.size()), &width, &height, &channels, 0);
  ASSERT_NE(rgb, nullptr) << stbi_failure_reason();
  EXPECT_EQ(width, kFrameWidth);
  EXPECT_EQ(height, kFrameHeight);
  EXPECT_EQ(channels, 3);
  for (int i = 0; i < kFramePixels && width == kFrameWidth && height == kFrameHeight; ++i) {
    const unsigned v = screen->pixels[i];
    const unsigned r = v >> 11, g = (v >> 5) & 0x3F, b = v & 0x1F;
    ASSERT_EQ(rgb[3 * i], (r << 3) | (r >> 2)) << "pixel " << i;
    ASSERT_EQ(rgb[3 * i + 1], (g << 2) | (g >> 4)) << "pixel " << i;
    ASSERT_EQ(rgb[3 * i + 2], (b << 3) | (b >> 2)) << "pixel " << i;
  }
  for (int c = 0; c < kCases; ++c) {
    const uint8_t* p = rgb + 3 * 320 * c;
    EXPECT_EQ(p[0], kWidenings[c].red) << std::hex << kWidenings[c].pixel;
    EXPECT_EQ(p[1], kWidenings[c].green) << std::hex << kWidenings[c].pixel;
    EXPECT_EQ(p[2], kWidenings[c].blue) << std::hex << kWidenings[c].pixel;
  }
  stbi_image_free(rgb);
  ReleaseScreenFrame(screen);
}

// An RGBA picture (the icons') decodes to its bytes, alpha included; bytes
// that do not match the size are refused.
TEST(ScreenPng, RgbaPictureDecodesToItsBytes) {
  const int width = 5, height = 3;
  std::vector<uint8_t> rgba(width * height * 4);
  for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 37 + 11);
  std::vector<uint8_t> png;
  ASSERT_EQ(EncodeRgbaPng(width, height, rgba, &png), 1);
  int w = 0, h = 0, channels = 0;
  uint8_t* decoded = stbi_load_from_memory(png.data(), int(png.size()), &w, &h, &channels, 0);
  ASSERT_NE(decoded, nullptr) << stbi_failure_reason();
  EXPECT_EQ(w, width);
  EXPECT_EQ(h, height);
  ASSERT_EQ(channels, 4);
  EXPECT_EQ(std::vector<uint8_t>(decoded, decoded + rgba.size()), rgba);
  stbi_image_free(decoded);

  rgba.pop_back();
  EXPECT_EQ(EncodeRgbaPng(width, height, rgba, &png), 0);
  EXPECT_TRUE(png.empty());
  EXPECT_EQ(EncodeRgbaPng(0, height, {}, &png), 0);
}

}  // namespace
