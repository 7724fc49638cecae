// The frame written into locked surface memory: the 5-6-5 copy (one block or
// row by row) and the 5-5-5 conversion, against a per-pixel statement of
// the rule, with the bytes beyond each row watched.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "host/surface_copy.h"
#include "raster/pixel_frames.h"

namespace {

constexpr uint8_t kUntouched = 0xA5;

// The rule pixel by pixel: blue stays; the upper five green bits and the red
// bits move down by one; bit 15 of the first pixel of each pair (even
// column) is bit 0 of the next pixel, of the second pixel 0.
uint16_t Expected555(const uint16_t* row, int x) {
  uint16_t p = row[x];
  uint16_t value = uint16_t((p & 0x001F) | ((p >> 1) & 0x7FE0));
  if (x % 2 == 0) value = uint16_t(value | ((row[x + 1] & 1) << 15));
  return value;
}

std::vector<uint16_t> RandomFrame(uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint16_t> frame(kFramePixels);
  for (uint16_t& p : frame) p = uint16_t(random());
  return frame;
}

uint16_t SurfaceWord(const std::vector<uint8_t>& surface, size_t offset) {
  return uint16_t(surface[offset] | (surface[offset + 1] << 8));
}

struct Masks {
  uint32_t red, green, blue;
};
constexpr Masks k565 = {0xF800, 0x07E0, 0x001F};
constexpr Masks k555 = {0x7C00, 0x03E0, 0x001F};

// Writes the frame into a surface of the given pitch (with room for it and
// some slack after) filled with kUntouched; the surface comes back.
std::vector<uint8_t> Write(const std::vector<uint16_t>& frame, int32_t pitch, Masks masks,
                           int width = kFrameWidth, int height = kFrameHeight) {
  std::vector<uint8_t> surface(size_t(pitch) * size_t(height) + 64, kUntouched);
  EXPECT_EQ(WriteFrameToSurface(surface.data(), pitch, masks.red, masks.green, masks.blue,
                                frame.data(), width, height),
            1);
  return surface;
}

TEST(SurfaceCopy, ConversionOfPairs) {
  struct Case {
    uint16_t in[2];
    uint16_t out[2];
  };
  const Case cases[] = {
      {{0x07E0, 0x0000}, {0x03E0, 0x0000}},  // pure green, black
      {{0xFFFF, 0x0000}, {0x7FFF, 0x0000}},  // white, black
      {{0xFFFF, 0x0001}, {0xFFFF, 0x0001}},  // white, then bit 0 of the next pixel in bit 15
      {{0x0001, 0xFFFF}, {0x8001, 0x7FFF}},  // the second pixel's bit 15 is always 0
      {{0xF800, 0x001E}, {0x7C00, 0x001E}},  // red moves, blue stays
      {{0x0020, 0x0020}, {0x0000, 0x0000}},  // the lowest green bit is dropped
  };
  for (const Case& c : cases) {
    uint32_t pair = uint32_t(c.in[0]) | (uint32_t(c.in[1]) << 16);
    uint32_t out = Rgb565PairTo555(pair);
    EXPECT_EQ(out & 0xFFFF, c.out[0]) << std::hex << c.in[0] << " " << c.in[1];
    EXPECT_EQ(out >> 16, c.out[1]) << std::hex << c.in[0] << " " << c.in[1];

    // The same values through the whole function, at the start of a row.
    std::vector<uint16_t> frame(kFramePixels, 0);
    frame[0] = c.in[0];
    frame[1] = c.in[1];
    std::vector<uint8_t> surface = Write(frame, 640, k555);
    EXPECT_EQ(SurfaceWord(surface, 0), c.out[0]);
    EXPECT_EQ(SurfaceWord(surface, 2), c.out[1]);
  }
}

TEST(SurfaceCopy, MasksDecideTheLayout) {
  EXPECT_EQ(SurfaceIsRgb565(0xF800, 0x07E0, 0x001F), 1);
  // Any masks that together cover all 16 bits count as 5-6-5.
  EXPECT_EQ(SurfaceIsRgb565(0x001F, 0x07E0, 0xF800), 1);
  EXPECT_EQ(SurfaceIsRgb565(0xFFFF, 0, 0), 1);
  EXPECT_EQ(SurfaceIsRgb565(0xFF00, 0x00F0, 0x000F), 1);
  EXPECT_EQ(SurfaceIsRgb565(0x7C00, 0x03E0, 0x001F), 0);
  EXPECT_EQ(SurfaceIsRgb565(0, 0, 0), 0);
  EXPECT_EQ(SurfaceIsRgb565(0xF800, 0x07E0, 0x000F), 0);
}

// Every pitch: the 5-6-5 frame arrives unchanged in each row, the 5-5-5
// frame converted, and nothing past the row's 640 bytes is written.
TEST(SurfaceCopy, WholeRandomFrameAtEveryPitch) {
  const std::vector<uint16_t> frame = RandomFrame(20261222);
  const int32_t pitches[] = {640, 641, 642, 644, 646, 1024, 1280, 2048 + 6};
  const Masks layouts[] = {k565, {0x001F, 0x07E0, 0xF800}, {0xFFFF, 0, 0}, k555, {0, 0, 0}};
  for (int32_t pitch : pitches) {
    for (const Masks& masks : layouts) {
      const bool copy = SurfaceIsRgb565(masks.red, masks.green, masks.blue);
      // The conversion steps by the pitch rounded down to a multiple of 4.
      const int32_t step = copy ? pitch : (pitch & ~3);
      std::vector<uint8_t> surface = Write(frame, pitch, masks);
      int wrong = 0;
      for (int y = 0; y < kFrameHeight; ++y) {
        const uint16_t* row = frame.data() + y * kFrameWidth;
        for (int x = 0; x < kFrameWidth; ++x) {
          uint16_t expected = copy ? row[x] : Expected555(row, x);
          wrong += SurfaceWord(surface, size_t(y) * step + 2 * x) != expected;
        }
      }
      EXPECT_EQ(wrong, 0) << "pitch " << pitch << " copy " << copy;
      // Every byte no row covers still holds the fill.
      std::vector<bool> covered(surface.size(), false);
      for (int y = 0; y < kFrameHeight; ++y) {
        for (int b = 0; b < 2 * kFrameWidth; ++b) covered[size_t(y) * step + b] = true;
      }
      int touched = 0;
      for (size_t i = 0; i < surface.size(); ++i) touched += !covered[i] && surface[i] != kUntouched;
      EXPECT_EQ(touched, 0) << "pitch " << pitch << " copy " << copy;
    }
  }
}

// A pitch of exactly one row makes the whole frame one block of 153,600
// bytes, the frame itself.
TEST(SurfaceCopy, RowPitchIsOneBlock) {
  const std::vector<uint16_t> frame = RandomFrame(7);
  std::vector<uint8_t> surface = Write(frame, 640, k565);
  EXPECT_EQ(std::memcmp(surface.data(), frame.data(), 153600), 0);
  for (size_t i = 153600; i < surface.size(); ++i) ASSERT_EQ(surface[i], kUntouched);
}

TEST(SurfaceCopy, RefusesOverlappingRowsAndOddWidths) {
  const std::vector<uint16_t> frame = RandomFrame(1);
  std::vector<uint8_t> surface(size_t(1024) * kFrameHeight, kUntouched);
  // 639 bytes is shorter than a row, for the copy and the conversion alike.
  EXPECT_EQ(WriteFrameToSurface(surface.data(), 639, 0xF800, 0x07E0, 0x001F, frame.data(), 320, 240), 0);
  EXPECT_EQ(WriteFrameToSurface(surface.data(), 639, 0x7C00, 0x03E0, 0x001F, frame.data(), 320, 240), 0);
  EXPECT_EQ(WriteFrameToSurface(surface.data(), -640, 0xF800, 0x07E0, 0x001F, frame.data(), 320, 240), 0);
  EXPECT_EQ(WriteFrameToSurface(surface.data(), 640, 0x7C00, 0x03E0, 0x001F, frame.data(), 318, 240), 0);
  EXPECT_EQ(WriteFrameToSurface(nullptr, 640, 0xF800, 0x07E0, 0x001F, frame.data(), 320, 240), 0);
  for (uint8_t b : surface) ASSERT_EQ(b, kUntouched);
}

}  // namespace
