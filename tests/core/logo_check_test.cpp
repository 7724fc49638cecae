/*
 * Feeds hand-built image headers to LogoImageProblem, where a null result means accepted, and
 * compares that with each expected verdict.
 */
#include "effect/logo_check.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct LogoCase {
  const char* name;
  int32_t width;
  // Negative for top-down rows; the magnitude counts, so -141 is refused like 141.
  int32_t height;
  uint32_t bitsPerPixel;
  // Bytes per row, padded to four: 319 pixels still take 320, so only the width refuses "narrow".
  int32_t stride;
  bool accepted;
};

TEST(LogoCheck, AcceptsOnly8BitRowsOf320WithAtLeast142Rows) {
  // One byte backs every case, so the check must not read whole rows.
  static uint8_t store[1];
  const LogoCase cases[] = {
      {"bottom-up 320x142", 320, 142, 8, 320, true},
      {"top-down 320x-240", 320, -240, 8, 320, true},
      {"one row short", 320, 141, 8, 320, false},
      {"top-down one row short", 320, -141, 8, 320, false},
      {"24 bits", 320, 240, 24, 960, false},
      {"narrow", 319, 240, 8, 320, false},
      {"wide", 321, 240, 8, 324, false},
  };
  for (const LogoCase& c : cases) {
    BitmapImage image{c.width, c.height, c.bitsPerPixel, c.stride, store, nullptr};
    EXPECT_EQ(LogoImageProblem(image) == nullptr, c.accepted) << c.name;
  }
  BitmapImage empty{};
  EXPECT_NE(LogoImageProblem(empty), nullptr);
}

}  // namespace
