// Golden frames: hashes of whole frames at fixed times with the committed
// logo. Any change to the picture, on any kernel set, shows up here. When a
// change to the picture is intended, regenerate with
//   LIGHTSOURCE_PRINT_GOLDEN=1 build/tests/lightsource-core-tests --gtest_filter='*GoldenFrames.*/scalar'
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "effect/effect_setup.h"
#include "effect/kernel_sets.h"
#include "raster/pixel_frames.h"
#include "raster/resolve_frame.h"
#include "tests/core/kernel_set_support.h"
#include "tests/core/prepared_effect.h"

namespace {

// 64-bit FNV-1a over the bytes of the words, little-endian.
template <typename Word>
uint64_t HashWords(const Word* words, int count) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (int i = 0; i < count; ++i) {
    for (size_t b = 0; b < sizeof(Word); ++b) {
      h ^= static_cast<uint8_t>(words[i] >> (8 * b));
      h *= 0x100000001B3ull;
    }
  }
  return h;
}

struct GoldenFrame {
  uint32_t ms;
  uint64_t accumHash;   // the AccumFrame just before the resolve
  uint64_t screenHash;  // the ScreenFrame
};

// Times: the start, the light entering and crossing the frame, the two
// heaviest frames, the signed second reading past 2^31 and the last
// millisecond before the 32-bit wrap.
const GoldenFrame kGolden[] = {
    {0u, 0x4188544975CE6B29ull, 0xFDEC7308EFA28650ull},
    {1000u, 0x0562309F9F1E6487ull, 0xCC964961F51F103Dull},
    {8000u, 0x8435B6D89867198Dull, 0x80C0B246A4A93177ull},
    {23000u, 0xF127BDEC711A7437ull, 0x4B7B54AD9FE286DBull},
    {40000u, 0xBAFF3BABEFE19064ull, 0x4F337E984DA8375Bull},
    {60000u, 0x84CEB51CAD2B0C99ull, 0x942CB1FA738C8D77ull},
    {2147495000u, 0xE83420E75FD147ABull, 0xCFA1F29CD29D0081ull},
    {4294967295u, 0x8E957ED5A2B0F816ull, 0x7A60D2E322E19A17ull},
};

// Once per kernel set.
using GoldenFrames = PerKernelSet<PreparedEffectTest>;

TEST_P(GoldenFrames, TheSetRendersTheGoldenFrames) {
  const int set = GetParam();
  const bool print = std::getenv("LIGHTSOURCE_PRINT_GOLDEN") != nullptr;
  ASSERT_EQ(SelectKernelSet(set), 1);
  for (const GoldenFrame& golden : kGolden) {
    RenderEffectFrame(golden.ms, golden.ms);
    uint64_t accumHash = HashWords(g_accumFrame->pixels, kFramePixels);
    ResolveFrame(g_accumFrame, g_screenFrame);
    uint64_t screenHash = HashWords(g_screenFrame->pixels, kFramePixels);
    if (print && set == kKernelSetScalar) {
      std::printf("    {%" PRIu32 "u, 0x%016" PRIX64 "ull, 0x%016" PRIX64 "ull},\n", golden.ms, accumHash,
                  screenHash);
      continue;
    }
    EXPECT_EQ(accumHash, golden.accumHash) << KernelSetName(set) << " at " << golden.ms << " ms";
    EXPECT_EQ(screenHash, golden.screenHash) << KernelSetName(set) << " at " << golden.ms << " ms";
  }
}

INSTANTIATE_TEST_SUITE_P(KernelSets, GoldenFrames, EveryKernelSet(), KernelSetParamName());

}  // namespace
