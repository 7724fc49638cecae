#include "effect/kernel_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "raster/draw_line.h"
#include "raster/pixel_frames.h"
#include "raster/resolve_frame.h"
#include "tests/core/kernel_set_support.h"
#include "tests/core/raster_test_support.h"

namespace {

// Read during static initialisation, before any test selects a set.
const int kSetAtStartup = CurrentKernelSet();

// Restores the set that was selected before the test.
class KernelSetsTest : public ::testing::Test {
 private:
  ScopedKernelSet kernelSet_;
};

TEST_F(KernelSetsTest, KernelSetQueries) {
  EXPECT_EQ(KernelSetAvailable(kKernelSetScalar), 1);
#if defined(__x86_64__) || defined(_M_X64) || defined(__aarch64__) || defined(_M_ARM64)
  EXPECT_EQ(KernelSetAvailable(kKernelSetStraight), 1);
  EXPECT_EQ(KernelSetAvailable(kKernelSetRows), 1);
#endif
#if !defined(__x86_64__) && !defined(_M_X64)
  EXPECT_EQ(KernelSetAvailable(kKernelSetAvx2Rows), 0);
  EXPECT_EQ(KernelSetAvailable(kKernelSetAvx512Rows), 0);
#endif
  // Exactly the sets that cannot run have a reason.
  for (int set = 0; set < kKernelSetCount; ++set) {
    EXPECT_EQ(KernelSetUnavailableReason(set) == nullptr, KernelSetAvailable(set) == 1) << KernelSetName(set);
  }
  // AVX-512 kernels run only where AVX2 ones do.
  if (KernelSetAvailable(kKernelSetAvx512Rows)) {
    EXPECT_EQ(KernelSetAvailable(kKernelSetAvx2Rows), 1);
  }
  for (int invalid : {-1, static_cast<int>(kKernelSetCount), 1000}) {
    const int before = CurrentKernelSet();
    EXPECT_EQ(KernelSetAvailable(invalid), 0) << invalid;
    EXPECT_EQ(SelectKernelSet(invalid), 0) << invalid;
    EXPECT_EQ(CurrentKernelSet(), before) << invalid;
    EXPECT_STREQ(KernelSetName(invalid), "unknown");
  }

  // Before any selection the baseline runs, which needs no CPU check; the
  // best set adds AVX-512, or else AVX2, where the processor has it.
  const int baseline = KernelSetAvailable(kKernelSetRows) ? kKernelSetRows : kKernelSetScalar;
  const int best = KernelSetAvailable(kKernelSetAvx512Rows) ? kKernelSetAvx512Rows
                   : KernelSetAvailable(kKernelSetAvx2Rows) ? kKernelSetAvx2Rows
                                                            : baseline;
  EXPECT_EQ(kSetAtStartup, baseline);
  ASSERT_EQ(SelectKernelSet(kKernelSetScalar), 1);
  EXPECT_EQ(CurrentKernelSet(), kKernelSetScalar);
  SelectBestKernelSet();
  EXPECT_EQ(CurrentKernelSet(), best);

  EXPECT_STREQ(KernelSetName(kKernelSetScalar), "scalar");
  EXPECT_STREQ(KernelSetName(kKernelSetAvx2Rows), "avx2-rows");
  EXPECT_STREQ(KernelSetName(kKernelSetAvx512Rows), "avx512-rows");
#if defined(__x86_64__) || defined(_M_X64)
  EXPECT_STREQ(KernelSetName(kKernelSetStraight), "sse2-straight");
  EXPECT_STREQ(KernelSetName(kKernelSetRows), "sse2-rows");
#elif defined(__aarch64__) || defined(_M_ARM64)
  EXPECT_STREQ(KernelSetName(kKernelSetStraight), "neon-straight");
  EXPECT_STREQ(KernelSetName(kKernelSetRows), "neon-rows");
#endif
}

// A random segment within the brush precondition, of one of several shapes
// that reach different parts of the row brushes: long and short ones, flat
// runs of every length (horizontal and nearly so), steep ones (vertical,
// nearly vertical, exact diagonals), segments on the right and bottom edges
// where chunks would reach past the row, and fans from one point like the
// beams from the light.
void RandomSegment(TestRandom& random, int32_t s[4]) {
  const int32_t x = random.Between(0, kBrushMaxX);
  const int32_t y = random.Between(0, kBrushMaxY);
  s[0] = x;
  s[1] = y;
  switch (random.Between(0, 8)) {
    case 0:  // anywhere to anywhere
      s[2] = random.Between(0, kBrushMaxX);
      s[3] = random.Between(0, kBrushMaxY);
      break;
    case 1:  // short, including length 0 and 1
      s[2] = x + random.Between(-3, 3);
      s[3] = y + random.Between(-3, 3);
      break;
    case 2:  // flat: a few rows over a long way
      s[2] = random.Between(0, kBrushMaxX);
      s[3] = y + random.Between(-4, 4);
      break;
    case 3:  // steep: a few columns over a long way
      s[2] = x + random.Between(-4, 4);
      s[3] = random.Between(0, kBrushMaxY);
      break;
    case 4: {  // an exact diagonal
      const int32_t d = random.Between(-kBrushMaxY, kBrushMaxY);
      s[2] = x + d * (random.Between(0, 1) ? 1 : -1);
      s[3] = y + d;
      break;
    }
    case 5:  // from or to the right edge, where chunks are cut short
      s[0] = kBrushMaxX - random.Between(0, 12);
      s[2] = random.Between(0, kBrushMaxX);
      s[3] = random.Between(0, kBrushMaxY);
      if (random.Between(0, 1)) {
        std::swap(s[0], s[2]);
        std::swap(s[1], s[3]);
      }
      break;
    case 6:  // along the right or bottom edge
      s[0] = kBrushMaxX - random.Between(0, 3);
      s[2] = kBrushMaxX - random.Between(0, 3);
      s[3] = random.Between(0, 1) ? random.Between(0, kBrushMaxY) : kBrushMaxY - random.Between(0, 2);
      break;
    case 7:  // a fan from one point
      s[0] = 160;
      s[1] = 110;
      s[2] = random.Between(0, kBrushMaxX);
      s[3] = random.Between(0, kBrushMaxY);
      break;
    default:  // the frame's corners
      s[0] = random.Between(0, 1) * kBrushMaxX;
      s[1] = random.Between(0, 1) * kBrushMaxY;
      s[2] = random.Between(0, kBrushMaxX);
      s[3] = random.Between(0, 1) * kBrushMaxY;
      break;
  }
  s[2] = std::clamp(s[2], 0, kBrushMaxX);
  s[3] = std::clamp(s[3], 0, kBrushMaxY);
}

void FillRandom(TestRandom& random, uint32_t* words, int count, uint32_t mask) {
  for (int i = 0; i < count; ++i) words[i] = random.Bits() & mask;
}

// Colours of every size: dim ones that add up slowly, bright ones that
// saturate at once, single channels, and channels of 1 (half colour 0).
uint32_t RandomColour(TestRandom& random) {
  switch (random.Between(0, 3)) {
    case 0: return random.Bits() & 0x003F3F3F;
    case 1: return random.Bits() & 0x00FFFFFF;
    case 2: return 0xFFu << (8 * random.Between(0, 2));
    default: return 0x00010101u * static_cast<uint32_t>(random.Between(1, 3));
  }
}

// Draws segment s (x1, y1, x2, y2) with the scalar reference into reference
// and with the selected set into candidate.
void DrawWithBoth(const InstalledAccumFrame& reference, const InstalledAccumFrame& candidate, const int32_t* s,
                  uint32_t colour) {
  g_accumFrame = reference.Frame();
  DrawLineScalar(s[0], s[1], s[2], s[3], colour);
  g_accumFrame = candidate.Frame();
  DrawLine(s[0], s[1], s[2], s[3], colour);
}

TEST_F(KernelSetsTest, EveryBrushMatchesTheScalarOneByteForByte) {
  TestRandom random(0xB205);
  InstalledAccumFrame reference;
  InstalledAccumFrame candidate;
  for (int set : KernelSetsUnderTest()) {
    ASSERT_EQ(SelectKernelSet(set), 1);
    for (int round = 0; round < 24; ++round) {
      // Start frames: zero, random, or nearly white so that everything
      // saturates; half the rounds also set the fourth byte, which no brush
      // may change.
      const uint32_t mask = round % 2 ? 0xFFFFFFFF : 0x00FFFFFF;
      FillRandom(random, reference.Frame()->pixels, kFramePixels, mask);
      if (round % 3 == 0) std::memset(reference.Frame(), 0, sizeof(AccumFrame));
      if (round % 3 == 1) {
        for (uint32_t& pixel : reference.Frame()->pixels) pixel |= 0x00E0E0E0;
      }
      std::memcpy(candidate.Frame(), reference.Frame(), sizeof(AccumFrame));
      for (int i = 0; i < 200; ++i) {
        int32_t s[4];
        RandomSegment(random, s);
        DrawWithBoth(reference, candidate, s, RandomColour(random));
      }
      ASSERT_EQ(std::memcmp(candidate.Frame(), reference.Frame(), sizeof(AccumFrame)), 0)
          << KernelSetName(set) << " round " << round;
    }
  }
}

// One segment at a time onto a random frame, each compared at once, so a
// mismatch names the segment.
TEST_F(KernelSetsTest, EverySingleSegmentMatchesTheScalarOne) {
  TestRandom random(0x5E6);
  InstalledAccumFrame start;
  InstalledAccumFrame reference;
  InstalledAccumFrame candidate;
  FillRandom(random, start.Frame()->pixels, kFramePixels, 0x00FFFFFF);
  for (int set : KernelSetsUnderTest()) {
    ASSERT_EQ(SelectKernelSet(set), 1);
    for (int i = 0; i < 400; ++i) {
      int32_t s[4];
      RandomSegment(random, s);
      const uint32_t colour = RandomColour(random);
      std::memcpy(reference.Frame(), start.Frame(), sizeof(AccumFrame));
      std::memcpy(candidate.Frame(), start.Frame(), sizeof(AccumFrame));
      DrawWithBoth(reference, candidate, s, colour);
      ASSERT_EQ(std::memcmp(candidate.Frame(), reference.Frame(), sizeof(AccumFrame)), 0)
          << KernelSetName(set) << ": (" << s[0] << ", " << s[1] << ") to (" << s[2] << ", " << s[3]
          << ") colour " << std::hex << colour;
    }
  }
}

// Every slope of a flat line and of a steep one from the same start, in
// all four directions: every run length the row brushes meet, and lines of
// every length along the right edge (steep ones 8, 9, 16 and 17 steps long:
// whole and cut blocks of eight rows).
TEST_F(KernelSetsTest, EverySlopeMatchesTheScalarOne) {
  InstalledAccumFrame reference;
  InstalledAccumFrame candidate;
  for (int set : KernelSetsUnderTest()) {
    ASSERT_EQ(SelectKernelSet(set), 1);
    for (int32_t along : {1, 2, 5, 8, 9, 16, 17, 40, 158}) {
      for (int32_t across = 0; across <= along; ++across) {
        std::memset(reference.Frame(), 0, sizeof(AccumFrame));
        std::memset(candidate.Frame(), 0, sizeof(AccumFrame));
        const int32_t cx = 158, cy = 119;
        const int32_t ends[8][2] = {{along, across},  {-along, across},  {along, -across},  {-along, -across},
                                    {across, along},  {-across, along},  {across, -along},  {-across, -along}};
        for (const auto& e : ends) {
          const int32_t x2 = std::clamp(cx + e[0], 0, kBrushMaxX);
          const int32_t y2 = std::clamp(cy + e[1], 0, kBrushMaxY);
          g_accumFrame = reference.Frame();
          DrawLineScalar(cx, cy, x2, y2, 0x00C08040);
          DrawLineScalar(kBrushMaxX, y2, kBrushMaxX - std::min(along, across), cy, 0x00402010);
          g_accumFrame = candidate.Frame();
          DrawLine(cx, cy, x2, y2, 0x00C08040);
          DrawLine(kBrushMaxX, y2, kBrushMaxX - std::min(along, across), cy, 0x00402010);
        }
        ASSERT_EQ(std::memcmp(candidate.Frame(), reference.Frame(), sizeof(AccumFrame)), 0)
            << KernelSetName(set) << " along " << along << " across " << across;
      }
    }
  }
}

// The row kernels add whole chunks that may reach past the end of a row; at
// the end of the frame they land in its overhang, which must stay zero.
// Lines into the last rows and the bottom-right corner: the longest rows a
// line can have (every chunk a row can take), short and steep ones.
TEST_F(KernelSetsTest, LinesAtTheFrameEndLeaveTheOverhangZero) {
  TestRandom random(0x0E4D);
  InstalledAccumFrame reference;
  InstalledAccumFrame candidate;
  const int32_t fixed[][4] = {
      {0, kBrushMaxY, kBrushMaxX, kBrushMaxY},      {kBrushMaxX, kBrushMaxY, 0, kBrushMaxY},
      {0, kBrushMaxY - 1, kBrushMaxX, kBrushMaxY},  {kBrushMaxX, kBrushMaxY - 2, 0, kBrushMaxY},
      {kBrushMaxX, kBrushMaxY - 8, kBrushMaxX, kBrushMaxY}, {kBrushMaxX - 1, kBrushMaxY, kBrushMaxX, 200},
      {kBrushMaxX - 3, kBrushMaxY, kBrushMaxX, kBrushMaxY - 1}, {kBrushMaxX, kBrushMaxY, kBrushMaxX - 1, kBrushMaxY},
  };
  for (int set : KernelSetsUnderTest()) {
    ASSERT_EQ(SelectKernelSet(set), 1);
    FillRandom(random, reference.Frame()->pixels, kFramePixels, 0x00FFFFFF);
    std::memcpy(candidate.Frame(), reference.Frame(), sizeof(AccumFrame));
    for (int i = 0; i < 48; ++i) {
      int32_t s[4];
      if (i < static_cast<int>(std::size(fixed))) {
        std::copy(std::begin(fixed[i]), std::end(fixed[i]), s);
      } else {
        s[0] = random.Between(0, kBrushMaxX);
        s[1] = random.Between(kBrushMaxY - 20, kBrushMaxY);
        s[2] = random.Between(kBrushMaxX - 40, kBrushMaxX);
        s[3] = random.Between(kBrushMaxY - 3, kBrushMaxY);
      }
      DrawWithBoth(reference, candidate, s, RandomColour(random));
      ASSERT_EQ(std::memcmp(candidate.Frame(), reference.Frame(), sizeof(AccumFrame)), 0)
          << KernelSetName(set) << ": (" << s[0] << ", " << s[1] << ") to (" << s[2] << ", " << s[3] << ")";
    }
    for (uint32_t word : candidate.Frame()->overhang) ASSERT_EQ(word, 0u) << KernelSetName(set);
  }
}

TEST_F(KernelSetsTest, EveryResolveMatchesTheScalarOneByteForByte) {
  TestRandom random(0x5E50);
  AccumFramePtr reference(CreateAccumFrame());
  AccumFramePtr candidate(CreateAccumFrame());
  ScreenFramePtr referenceScreen(CreateScreenFrame());
  ScreenFramePtr candidateScreen(CreateScreenFrame());
  for (int set : AvailableKernelSets()) {
    ASSERT_EQ(SelectKernelSet(set), 1);
    for (int round = 0; round < 4; ++round) {
      // Every byte random, the fourth included.
      FillRandom(random, reference->pixels, kFramePixels, 0xFFFFFFFF);
      std::memcpy(candidate.get(), reference.get(), sizeof(AccumFrame));
      std::memset(candidateScreen.get(), 0xAA, sizeof(ScreenFrame));
      ResolveFrameScalar(reference.get(), referenceScreen.get());
      ResolveFrame(candidate.get(), candidateScreen.get());
      ASSERT_EQ(std::memcmp(candidateScreen.get(), referenceScreen.get(), sizeof(ScreenFrame)), 0)
          << KernelSetName(set) << " round " << round;
      for (uint32_t pixel : candidate->pixels) ASSERT_EQ(pixel, 0u) << KernelSetName(set);
    }
  }
}

}  // namespace
