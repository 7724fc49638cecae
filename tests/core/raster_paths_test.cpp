/*
 * Checks that the scalar, packed and run-time selected forms of line drawing and frame resolving
 * produce identical bytes, and that path selection itself answers correctly. Both comparisons use
 * twins: one random frame is copied twice, each frame goes through one form, and the results are
 * compared with memcmp. The selected path is state shared by the tests, so the fixture puts it
 * back after each one. Fixed seeds make a failure repeatable.
 */
#include "raster/raster_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "raster/draw_line.h"
#include "raster/frames.h"
#include "raster/resolve_frame.h"
#include "tests/core/raster_test_support.h"

namespace {

// Read during static initialisation, before any test selects a path.
const int kPathAtStartup = CurrentRasterPath();

// Restores the path that was selected before the test.
class RasterPathsTest : public ::testing::Test {
 protected:
  // Saved before the body runs, so TearDown undoes a selection even when an ASSERT leaves the test
  // early.
  void SetUp() override { saved_ = CurrentRasterPath(); }
  void TearDown() override { SelectRasterPath(saved_); }

 private:
  int saved_ = kRasterPathScalar;
};

TEST_F(RasterPathsTest, PathQueries) {
  EXPECT_EQ(RasterPathAvailable(kRasterPathScalar), 1);
#if defined(__x86_64__) || defined(_M_X64) || defined(__aarch64__) || defined(_M_ARM64)
  EXPECT_EQ(RasterPathAvailable(kRasterPathPacked), 1);
#endif
  for (int invalid : {-1, static_cast<int>(kRasterPathCount), 1000}) {
    EXPECT_EQ(RasterPathAvailable(invalid), 0) << invalid;
    EXPECT_EQ(SelectRasterPath(invalid), 0) << invalid;
    // A refused selection must leave the path alone. The startup value is a fair reference here
    // because earlier tests restored theirs and this one has not yet selected anything
    // successfully.
    EXPECT_EQ(CurrentRasterPath(), kPathAtStartup) << invalid;
    EXPECT_STREQ(RasterPathName(invalid), "unknown");
  }

  const int best = RasterPathAvailable(kRasterPathPacked) ? kRasterPathPacked : kRasterPathScalar;
  EXPECT_EQ(kPathAtStartup, best);
  // Scalar goes first so that SelectBestRasterPath has something to change where packed is
  // available; otherwise it could do nothing and still pass.
  ASSERT_EQ(SelectRasterPath(kRasterPathScalar), 1);
  EXPECT_EQ(CurrentRasterPath(), kRasterPathScalar);
  SelectBestRasterPath();
  EXPECT_EQ(CurrentRasterPath(), best);

  EXPECT_STREQ(RasterPathName(kRasterPathScalar), "scalar");
#if defined(__x86_64__) || defined(_M_X64)
  EXPECT_STREQ(RasterPathName(kRasterPathPacked), "sse2");
#elif defined(__aarch64__) || defined(_M_ARM64)
  EXPECT_STREQ(RasterPathName(kRasterPathPacked), "neon");
#endif
}

// A random segment within the brush precondition: long ones across the
// frame, short ones (including length 0 and 1), and ones on the edges.
void RandomSegment(TestRandom& random, int32_t s[4]) {
  // Half the draws give long segments, a quarter short ones and a quarter edge ones. Each Between
  // call is its own statement, which fixes the order of the draws for a given seed.
  switch (random.Between(0, 3)) {
    case 0:
    case 1:
      s[0] = random.Between(0, kBrushMaxX);
      s[1] = random.Between(0, kBrushMaxY);
      s[2] = random.Between(0, kBrushMaxX);
      s[3] = random.Between(0, kBrushMaxY);
      break;
    case 2:
      s[0] = random.Between(0, kBrushMaxX);
      s[1] = random.Between(0, kBrushMaxY);
      // From x = 1 an offset of -3 gives -2, which the clamp turns into 0.
      s[2] = std::clamp(s[0] + random.Between(-3, 3), 0, kBrushMaxX);
      s[3] = std::clamp(s[1] + random.Between(-3, 3), 0, kBrushMaxY);
      break;
    default:
      s[0] = random.Between(0, 1) * kBrushMaxX;
      s[1] = random.Between(0, kBrushMaxY);
      s[2] = random.Between(0, kBrushMaxX);
      s[3] = random.Between(0, 1) * kBrushMaxY;
      break;
  }
}

// Takes one draw per word whatever the mask, so the mask alters the pixels but not the segments
// drawn later.
void FillRandom(TestRandom& random, uint32_t* words, int count, uint32_t mask) {
  for (int i = 0; i < count; ++i) words[i] = random.Bits() & mask;
}

TEST_F(RasterPathsTest, EveryBrushMatchesTheScalarOneByteForByte) {
  TestRandom random(0xB205);
  // Each constructor points g_accumFrame at its own frame and remembers the previous target.
  // Destruction runs in reverse, so the target from before the test returns whatever the loop
  // assigned.
  InstalledAccumFrame reference;
  InstalledAccumFrame packed;
  InstalledAccumFrame selected;
  for (int round = 0; round < 24; ++round) {
    // Half the rounds also set the fourth byte, which no brush may change.
    FillRandom(random, reference.Frame()->pixels, kFramePixels, round % 2 ? 0xFFFFFFFF : 0x00FFFFFF);
    std::memcpy(packed.Frame(), reference.Frame(), sizeof(AccumFrame));
    std::memcpy(selected.Frame(), reference.Frame(), sizeof(AccumFrame));
    // Even rounds send DrawLine through the scalar path, odd ones through the packed path if there
    // is one.
    const int path = round % 2 == 0 || !RasterPathAvailable(kRasterPathPacked) ? kRasterPathScalar : kRasterPathPacked;
    ASSERT_EQ(SelectRasterPath(path), 1);
    for (int i = 0; i < 150; ++i) {
      int32_t s[4];
      RandomSegment(random, s);
      const uint32_t colour = random.Bits() & 0x00FFFFFF;
      g_accumFrame = reference.Frame();
      DrawLineScalar(s[0], s[1], s[2], s[3], colour);
      g_accumFrame = packed.Frame();
      DrawLinePacked(s[0], s[1], s[2], s[3], colour);
      g_accumFrame = selected.Frame();
      DrawLine(s[0], s[1], s[2], s[3], colour);
    }
    // Compared after 150 segments on the same frame, so drawing over earlier lines is covered too.
    ASSERT_EQ(std::memcmp(packed.Frame(), reference.Frame(), sizeof(AccumFrame)), 0) << "round " << round;
    ASSERT_EQ(std::memcmp(selected.Frame(), reference.Frame(), sizeof(AccumFrame)), 0)
        << "round " << round << " path " << RasterPathName(path);
  }
}

TEST_F(RasterPathsTest, EveryResolveMatchesTheScalarOneByteForByte) {
  TestRandom random(0x5E50);
  AccumFramePtr accum[3] = {AccumFramePtr(CreateAccumFrame()), AccumFramePtr(CreateAccumFrame()),
                            AccumFramePtr(CreateAccumFrame())};
  ScreenFramePtr screen[3] = {ScreenFramePtr(CreateScreenFrame()), ScreenFramePtr(CreateScreenFrame()),
                              ScreenFramePtr(CreateScreenFrame())};
  for (int round = 0; round < 8; ++round) {
    // Every byte random, the fourth included.
    FillRandom(random, accum[0]->pixels, kFramePixels, 0xFFFFFFFF);
    // The copies must be taken before resolving, which leaves its source zeroed; for the same
    // reason the frames are refilled every round.
    std::memcpy(accum[1].get(), accum[0].get(), sizeof(AccumFrame));
    std::memcpy(accum[2].get(), accum[0].get(), sizeof(AccumFrame));
    const int path = round % 2 == 0 || !RasterPathAvailable(kRasterPathPacked) ? kRasterPathScalar : kRasterPathPacked;
    ASSERT_EQ(SelectRasterPath(path), 1);
    ResolveFrameScalar(accum[0].get(), screen[0].get());
    ResolveFramePacked(accum[1].get(), screen[1].get());
    ResolveFrame(accum[2].get(), screen[2].get());
    for (int k = 1; k < 3; ++k) {
      ASSERT_EQ(std::memcmp(screen[k].get(), screen[0].get(), sizeof(ScreenFrame)), 0) << "round " << round << " twin " << k;
      ASSERT_EQ(std::memcmp(accum[k].get(), accum[0].get(), sizeof(AccumFrame)), 0) << "round " << round << " twin " << k;
    }
  }
  // Checking index 0 is enough, since memcmp has just shown the other two equal to it.
  for (uint32_t pixel : accum[0]->pixels) ASSERT_EQ(pixel, 0u);
}

}  // namespace
