/*
 * Checks the conversion of accumulation pixels to 16-bit screen pixels, first pixel by pixel
 * against a table, then over whole frames. The whole-frame tests share a fixture and run once per
 * resolver: they fill the accum frame, resolve it and compare the screen. Resolving must also
 * leave the accum frame at zero, which two of them depend on.
 */
#include "raster/resolve_frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "effect/kernel_sets.h"
#include "raster/pixel_frames.h"
#include "tests/core/kernel_set_support.h"
#include "tests/core/raster_test_support.h"

namespace {

// An accum word holds red, green and blue in bits 16-23, 8-15 and 0-7; the screen word keeps their
// top 5, 6 and 4 bits. For 0x00888888 that is 17, 34 and 8, so 0x8800 + 0x0440 + 0x0010 = 0x8C50.
struct PixelCase {
  uint32_t accum;
  uint16_t screen;
};

// Blue keeps only its top four bits, so the lowest bit of the blue field is
// always 0; the fourth byte plays no part.
const PixelCase kPixelCases[] = {
    {0x00FFFFFF, 0xFFFE}, {0x00FF0000, 0xF800}, {0x0000FF00, 0x07E0}, {0x000000FF, 0x001E},
    {0x0000000F, 0x0000}, {0x00000010, 0x0002}, {0x00888888, 0x8C50}, {0x00808080, 0x8410},
    {0x00101010, 0x1082}, {0x00080808, 0x0840}, {0x00070707, 0x0020}, {0xFF000000, 0x0000},
    {0xFFFFFFFF, 0xFFFE}, {0x00000000, 0x0000}, {0x00040300, 0x0000}, {0x00F80400, 0xF820},
    {0x7F123456, 0x11AA},
};
constexpr int kPixelCaseCount = sizeof(kPixelCases) / sizeof(kPixelCases[0]);

TEST(ResolvePixel, PixelTable) {
  for (const PixelCase& c : kPixelCases) EXPECT_EQ(ResolvePixel(c.accum), c.screen) << std::hex << c.accum;
}

using Resolver = KernelTwin<ResolveFrameFunction>;

// Every test runs on the reference, each twin and the dispatcher.
class ResolveFrameTest : public KernelTwinTest<ResolveFrameFunction> {
 protected:
  void SetUp() override {
    KernelTwinTest::SetUp();
    // A skip in the base set-up only returns from that function, so it has to be tested here as
    // well.
    if (IsSkipped()) return;
    ASSERT_NE(accum_, nullptr);
    ASSERT_NE(screen_, nullptr);
    // No expected value in this file is 0xAAAA, so a pixel the resolver fails to write shows up.
    for (uint16_t& word : screen_->pixels) word = 0xAAAA;
  }
  void Resolve() { Twin()(accum_.get(), screen_.get()); }

  AccumFramePtr accum_{CreateAccumFrame()};
  ScreenFramePtr screen_{CreateScreenFrame()};
};

INSTANTIATE_TEST_SUITE_P(Resolvers, ResolveFrameTest,
                         ::testing::Values(Resolver{"scalar", ResolveFrameScalar, kKernelSetScalar},
                                           Resolver{"packed", KernelsOf(kKernelSetStraight).resolve, kKernelSetStraight},
                                           Resolver{"avx2", KernelsOf(kKernelSetAvx2Rows).resolve, kKernelSetAvx2Rows},
                                           Resolver{"avx512", KernelsOf(kKernelSetAvx512Rows).resolve, kKernelSetAvx512Rows},
                                           Resolver{"selected", ResolveFrame, kKernelSetScalar}),
                         KernelTwinName());

// The table repeats across the whole frame; its odd length puts every case
// at even and odd positions and in every lane of a packed step.
TEST_P(ResolveFrameTest, ConvertsEveryPixelInPlaceAndClearsTheAccumFrame) {
  for (int i = 0; i < kFramePixels; ++i) accum_->pixels[i] = kPixelCases[i % kPixelCaseCount].accum;
  Resolve();
  for (int i = 0; i < kFramePixels; ++i) {
    ASSERT_EQ(screen_->pixels[i], kPixelCases[i % kPixelCaseCount].screen) << "pixel " << i;
    ASSERT_EQ(accum_->pixels[i], 0u) << "pixel " << i;
  }
}

// The two pixels at each end of the frame differ, so a swap within a pair would put 0xFFFE at
// pixel 1 instead of pixel 0.
TEST_P(ResolveFrameTest, KeepsThePixelsOfAPairInOrder) {
  accum_->pixels[0] = 0x00FFFFFF;
  accum_->pixels[1] = 0x00000000;
  accum_->pixels[kFramePixels - 2] = 0x00000000;
  accum_->pixels[kFramePixels - 1] = 0x00FF0000;
  Resolve();
  EXPECT_EQ(screen_->pixels[0], 0xFFFE);
  EXPECT_EQ(screen_->pixels[1], 0x0000);
  EXPECT_EQ(screen_->pixels[kFramePixels - 2], 0x0000);
  EXPECT_EQ(screen_->pixels[kFramePixels - 1], 0xF800);
}

TEST_P(ResolveFrameTest, SecondResolveWithoutDrawingGivesABlackScreen) {
  for (int i = 0; i < kFramePixels; ++i) accum_->pixels[i] = 0x00FFFFFF;
  Resolve();
  Resolve();
  // The first pass left 0xFFFE everywhere, so a 0 proves that the second pass wrote the pixel from
  // a cleared accum frame.
  for (int i = 0; i < kFramePixels; ++i) ASSERT_EQ(screen_->pixels[i], 0) << "pixel " << i;
}

TEST(ResolveFrame, MissingFrameDoesNothing) {
  AccumFramePtr accum(CreateAccumFrame());
  ScreenFramePtr screen(CreateScreenFrame());
  accum->pixels[0] = 0x00FFFFFF;
  ResolveFrame(nullptr, screen.get());
  ResolveFrame(accum.get(), nullptr);
  // Nothing here writes the screen beforehand, so this also relies on a new frame starting at 0.
  EXPECT_EQ(screen->pixels[0], 0);
  EXPECT_EQ(accum->pixels[0], 0x00FFFFFFu);
}

}  // namespace
