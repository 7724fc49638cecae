// A fixture for tests that render scenes: a zeroed AccumFrame installed as
// g_accumFrame, the effect's clip window (0, 0 to 316, 236) and the ray set
// as the program builds it. The frame, the logo, the light, the clip window,
// the ray set and the generator's state are put back afterwards, so that a
// later set-up in the same process generates the program's ray set.
#pragma once
#include <gtest/gtest.h>

#include "effect/ray_set.h"
#include "effect/render_scene.h"
#include "raster/clip_line.h"
#include "raster/pixel_frames.h"
#include "tests/core/raster_test_support.h"

class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    savedFrame_ = g_accumFrame;
    savedLogo_ = g_logoPixels;
    savedLight_ = g_light;
    savedClip_ = g_clipRect;
    savedRandom_ = g_randomState;
    saved_ = true;
    frame_.reset(CreateAccumFrame());
    ASSERT_NE(frame_, nullptr);
    g_accumFrame = frame_.get();
    SetClipRect(0, 0, 316, 236);
    g_randomState = 1;
    GenerateRays();
  }
  void TearDown() override {
    if (!saved_) return;  // skipped before SetUp
    g_accumFrame = savedFrame_;
    g_logoPixels = savedLogo_;
    g_light = savedLight_;
    g_clipRect = savedClip_;
    g_randomState = 1;
    GenerateRays();
    g_randomState = savedRandom_;
  }

  AccumFramePtr frame_;

 private:
  bool saved_ = false;
  AccumFrame* savedFrame_ = nullptr;
  const uint8_t* savedLogo_ = nullptr;
  Point3 savedLight_{};
  ClipRect savedClip_{};
  decltype(g_randomState) savedRandom_{};
};
