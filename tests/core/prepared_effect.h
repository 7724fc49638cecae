// A test suite that renders whole frames of the effect with the committed
// logo: everything is prepared once for the suite and released after it,
// leaving the fastest kernel set selected again.
#pragma once
#include <gtest/gtest.h>

#include "effect/effect_setup.h"
#include "effect/kernel_sets.h"

class PreparedEffectTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* problem = "";
    ASSERT_EQ(PrepareEffectFrames(LIGHTSOURCE_SOURCE_DIR "/assets/lgo320.bmp", &problem), 1) << problem;
  }
  static void TearDownTestSuite() {
    ReleaseEffectFrames();
    SelectBestKernelSet();
  }
};
