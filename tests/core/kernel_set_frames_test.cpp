// Whole frames of the effect on every kernel set against the scalar
// reference, byte for byte: the AccumFrame just before the resolve and the
// ScreenFrame after it, at many times (the light on and off the screen),
// starting from a cleared frame and from random ones.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "effect/effect_setup.h"
#include "effect/kernel_sets.h"
#include "raster/pixel_frames.h"
#include "raster/resolve_frame.h"
#include "tests/core/kernel_set_support.h"
#include "tests/core/prepared_effect.h"
#include "tests/core/raster_test_support.h"

namespace {

// Once per kernel set but the reference.
class KernelSetFrames : public PerKernelSet<PreparedEffectTest> {
 protected:
  // Renders the frame at ms onto start with the set; keeps the AccumFrame
  // before the resolve in accum and the ScreenFrame in screen.
  static void Render(int set, uint32_t ms, const AccumFrame& start, AccumFrame* accum, ScreenFrame* screen) {
    ASSERT_EQ(SelectKernelSet(set), 1);
    std::memcpy(g_accumFrame, &start, sizeof(AccumFrame));
    RenderEffectFrame(ms, ms);
    std::memcpy(accum, g_accumFrame, sizeof(AccumFrame));
    ResolveFrame(g_accumFrame, g_screenFrame);
    std::memcpy(screen, g_screenFrame, sizeof(ScreenFrame));
  }
};

TEST_P(KernelSetFrames, TheSetRendersTheScalarFrames) {
  const int set = GetParam();
  TestRandom random(0xF4A3E);
  // Across the light's 46-second crossing (it starts and ends off the
  // screen), then anywhere in the 32-bit clock.
  std::vector<uint32_t> times;
  for (uint32_t ms = 0; ms < 46000; ms += 2300) times.push_back(ms + static_cast<uint32_t>(random.Between(0, 999)));
  for (int i = 0; i < 12; ++i) times.push_back(random.Bits());

  AccumFramePtr start(CreateAccumFrame());
  AccumFramePtr referenceAccum(CreateAccumFrame());
  AccumFramePtr candidateAccum(CreateAccumFrame());
  ScreenFramePtr referenceScreen(CreateScreenFrame());
  ScreenFramePtr candidateScreen(CreateScreenFrame());
  for (size_t t = 0; t < times.size(); ++t) {
    // Every other frame starts from random bytes, so that the beams and
    // passes saturate against everything.
    std::memset(start.get(), 0, sizeof(AccumFrame));
    if (t % 2 == 1) {
      for (uint32_t& pixel : start->pixels) pixel = random.Bits() & 0x00FFFFFF;
    }
    Render(kKernelSetScalar, times[t], *start, referenceAccum.get(), referenceScreen.get());
    Render(set, times[t], *start, candidateAccum.get(), candidateScreen.get());
    ASSERT_EQ(std::memcmp(candidateAccum.get(), referenceAccum.get(), sizeof(AccumFrame)), 0)
        << KernelSetName(set) << " at " << times[t] << " ms";
    ASSERT_EQ(std::memcmp(candidateScreen.get(), referenceScreen.get(), sizeof(ScreenFrame)), 0)
        << KernelSetName(set) << " at " << times[t] << " ms";
  }
}

INSTANTIATE_TEST_SUITE_P(KernelSets, KernelSetFrames, EveryKernelSet(false), KernelSetParamName());

}  // namespace
