// The vector ray loops against the plain one: the same beam and pass lists,
// in the same order and bit for bit, the same clipped beams and the same
// frames, for the effect's own frames and for scenes far outside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "effect/effect_setup.h"
#include "effect/kernel_sets.h"
#include "effect/logo_layout.h"
#include "effect/ray_set.h"
#include "effect/render_scene.h"
#include "effect/scene_rays.h"
#include "raster/clip_line.h"
#include "raster/line_batch.h"
#include "raster/pixel_frames.h"
#include "tests/core/kernel_set_support.h"
#include "tests/core/prepared_effect.h"
#include "tests/core/raster_test_support.h"
#include "tests/core/scene_fixture.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct SceneOutput {
  std::vector<BeamEnd> beams;
  std::vector<PassSegment> passes;
  std::vector<uint32_t> pixels;  // empty without a frame
};

// Same bits, or both NaN: which NaN an operation passes on may depend on
// the order of its operands, and every NaN truncates to the same pixel.
bool SameSingle(float a, float b) {
  return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b) || (std::isnan(a) && std::isnan(b));
}

// Runs render (which draws one frame) with the kernel set onto a cleared
// frame.
template <typename Render>
SceneOutput RenderWith(int set, Render render) {
  EXPECT_EQ(SelectKernelSet(set), 1);
  if (g_accumFrame != nullptr) std::memset(g_accumFrame->pixels, 0, sizeof(g_accumFrame->pixels));
  render();
  SceneOutput out;
  out.beams.assign(g_beamEnds, g_beamEnds + g_beamCount);
  out.passes.assign(g_passSegments, g_passSegments + g_passCount);
  if (g_accumFrame != nullptr) out.pixels.assign(g_accumFrame->pixels, g_accumFrame->pixels + kFramePixels);
  return out;
}

void ExpectSameOutput(const SceneOutput& reference, const SceneOutput& candidate, const std::string& where) {
  ASSERT_EQ(candidate.beams.size(), reference.beams.size()) << where;
  ASSERT_EQ(candidate.passes.size(), reference.passes.size()) << where;
  for (size_t i = 0; i < reference.beams.size(); ++i) {
    const BeamEnd& r = reference.beams[i];
    const BeamEnd& c = candidate.beams[i];
    ASSERT_TRUE(c.colour == r.colour && SameSingle(c.x, r.x) && SameSingle(c.y, r.y))
        << where << ": beam " << i << " (" << c.x << ", " << c.y << ") against (" << r.x << ", " << r.y << ")";
  }
  for (size_t i = 0; i < reference.passes.size(); ++i) {
    const PassSegment& r = reference.passes[i];
    const PassSegment& c = candidate.passes[i];
    ASSERT_TRUE(c.colour == r.colour && SameSingle(c.farX, r.farX) && SameSingle(c.farY, r.farY) &&
                SameSingle(c.crossX, r.crossX) && SameSingle(c.crossY, r.crossY))
        << where << ": pass " << i;
  }
  ASSERT_EQ(candidate.pixels.size(), reference.pixels.size()) << where;
  ASSERT_TRUE(candidate.pixels == reference.pixels) << where << ": frames differ";
}

// The kernel sets with vector scene code that this processor runs.
std::vector<int> VectorSceneSets() {
  std::vector<int> sets;
  for (int set : KernelSetsUnderTest()) {
    if (KernelsOf(set).trace != TraceRaysScalar) sets.push_back(set);
  }
  return sets;
}

// The effect's frames with the committed logo.
class SceneRayFrames : public PreparedEffectTest {
 protected:
  void SetUp() override {
    if (VectorSceneSets().empty()) GTEST_SKIP() << "no vector scene code on this processor";
  }

 private:
  ScopedKernelSet kernelSet_;
};

TEST_F(SceneRayFrames, VectorRaysMatchTheScalarOnesAtAnyTime) {
  TestRandom random(0x5CE4E);
  // The clock's ends, the heaviest frames, then anywhere, with the two
  // readings of a frame apart as well as equal.
  std::vector<std::pair<uint32_t, uint32_t>> readings = {
      {0, 0}, {23000, 23000}, {60000, 60000}, {0xFFFFFFFFu, 0xFFFFFFFFu}, {1, 46000}, {0xFFFFFFFFu, 0}};
  for (int i = 0; i < 24; ++i) {
    const uint32_t first = random.Bits();
    readings.push_back({first, i % 2 == 0 ? first : first + static_cast<uint32_t>(random.Between(0, 50))});
  }
  for (uint32_t ms = 0; ms < 46000; ms += 1900) readings.push_back({ms + 7, ms + 7});
  for (const auto& [first, second] : readings) {
    const auto render = [&, first = first, second = second] { RenderEffectFrame(first, second); };
    const SceneOutput reference = RenderWith(kKernelSetScalar, render);
    for (int set : VectorSceneSets()) {
      ExpectSameOutput(reference, RenderWith(set, render),
                       std::string(KernelSetName(set)) + " at " + std::to_string(first) + "/" +
                           std::to_string(second) + " ms");
      if (HasFatalFailure()) return;
    }
  }
}

// Scenes outside the effect's own: odd angles, lights off the screen, on
// the plane, on the eye's plane or not a number, other clip windows, other
// logos, crafted rays.
class SceneRayCases : public SceneFixture {
 protected:
  void SetUp() override {
    if (VectorSceneSets().empty()) GTEST_SKIP() << "no vector scene code on this processor";
    SceneFixture::SetUp();
    if (HasFatalFailure()) return;
    // Exactly the 142 rows that are read, so a read past them is an overrun.
    TestRandom random(0x10C0);
    randomLogo_.resize(kLogoMinRows * kLogoRowLength);
    for (uint8_t& v : randomLogo_) v = random.Between(0, 1) != 0 ? static_cast<uint8_t>(random.Between(1, 255)) : 0;
    holeLogo_.assign(kLogoMinRows * kLogoRowLength, 0);
  }

  // Every kernel set against the scalar one with each logo (holes at random, all
  // holes, none), with the frame and, unless only the clipping is of
  // interest, without it.
  void ExpectKernelSetsAgree(const RotationAngles& angles, const std::string& where, bool withoutFrame = true) {
    const uint8_t* logos[] = {randomLogo_.data(), holeLogo_.data(), nullptr};
    for (int l = 0; l < 3; ++l) {
      g_logoPixels = logos[l];
      for (AccumFrame* frame : {frame_.get(), static_cast<AccumFrame*>(nullptr)}) {
        if (frame == nullptr && !withoutFrame) continue;
        g_accumFrame = frame;
        const auto render = [&] { RenderScene(angles); };
        const SceneOutput reference = RenderWith(kKernelSetScalar, render);
        for (int set : VectorSceneSets()) {
          ExpectSameOutput(reference, RenderWith(set, render),
                           std::string(KernelSetName(set)) + ", " + where + ", logo " + std::to_string(l) +
                               (frame == nullptr ? ", no frame" : ""));
          if (HasFatalFailure()) return;
        }
      }
    }
    g_accumFrame = frame_.get();
  }

  std::vector<uint8_t> randomLogo_, holeLogo_;

 private:
  ScopedKernelSet kernelSet_;
};

TEST_F(SceneRayCases, OddAnglesLightsAndWindows) {
  const RotationAngles angleSets[] = {
      {0.0f, 0.0f, 0.0f},         {1.57079637f, 0.0f, 0.0f}, {0.0f, 1.57079637f, 0.0f}, {0.0f, 0.0f, 1.57079637f},
      {-2.5f, 0.75f, 3.1f},       {1e7f, -3e5f, 12345.678f}, {kNaN, 0.0f, 0.0f},
  };
  const Point3 lights[] = {
      {0.0f, -10.0f, 3.0f},      // the effect's
      {-230.0f, -10.0f, 3.0f},   // off the screen to the left
      {230.0f, -10.0f, 3.0f},    // and to the right
      {0.0f, -10.0f, 0.0f},      // on the plane: t is 0, nothing is cut
      {0.0f, -10.0f, -3.0f},     // in front of it: rays away from the viewer are cut
      {0.0f, -10.0f, -1000.0f},  // on the eye's plane: an infinite scale
      {kNaN, -10.0f, 3.0f},      {0.0f, kInf, 3.0f}, {1e30f, -1e30f, 3.0f},
  };
  const ClipRect windows[] = {
      {0, 316, 0, 236},    // the effect's
      {10, 629, 10, 469},  // the initial one, wider than the frame
      {100, 200, 60, 150}, // a small one: most beams are clipped
  };
  // Every angle set in the effect's window; in the others, whose only
  // business is the clipping, a few.
  for (const ClipRect& w : windows) {
    const bool effectWindow = &w == &windows[0];
    SetClipRect(w.xmin, w.ymin, w.xmax, w.ymax);
    for (const Point3& light : lights) {
      g_light = light;
      for (const RotationAngles& a : angleSets) {
        if (!effectWindow && &a != &angleSets[0] && &a != &angleSets[4] && &a != &angleSets[5]) continue;
        ExpectKernelSetsAgree(a,
                         "angles (" + std::to_string(a.angleZ) + ", " + std::to_string(a.angleY) + ", " +
                             std::to_string(a.angleX) + "), light (" + std::to_string(light.x) + ", " +
                             std::to_string(light.y) + ", " + std::to_string(light.z) + "), window " +
                             std::to_string(w.xmin) + ".." + std::to_string(w.xmax),
                         effectWindow);
        if (HasFatalFailure()) return;
      }
    }
  }
}

TEST_F(SceneRayCases, CraftedRaysAtEveryBoundary) {
  // Identity rotation, light (0, -10, 3). With z = -6 a ray is cut halfway
  // (t = T = 0.5), so x and y land at half their values on the plane; the
  // tested band is -162 < x < 159 and -26 < y + 10 < 21 there.
  const Point3 crafted[] = {
      {-324.0f, 0.0f, -6.0f},      {-323.99997f, 0.0f, -6.0f}, {318.0f, 0.0f, -6.0f},   {317.99997f, 0.0f, -6.0f},
      {0.0f, -32.0f, -6.0f},       {0.0f, -31.99998f, -6.0f},  {0.0f, 62.0f, -6.0f},    {0.0f, 61.99998f, -6.0f},
      {-1.9999999f, 0.0f, -6.0f},  {1.9999999f, 0.0f, -6.0f},  // crossing x within (-1, 1): column 161
      {5.0f, 5.0f, -3.0f},         {5.0f, 5.0f, -3.0000002f},  // t = 1 is not cut, just past it is
      {5.0f, 5.0f, 0.0f},          {5.0f, 5.0f, -0.0f},        {5.0f, 5.0f, -1e-30f},  {5.0f, 5.0f, -1e-40f},
      {kNaN, 1.0f, -6.0f},         {1.0f, kNaN, -6.0f},        {1.0f, 1.0f, kNaN},     {kInf, 1.0f, -6.0f},
      {1.0f, -kInf, 1.0f},         {1.0f, 1.0f, -kInf},        {1e30f, 1e30f, -1e30f}, {-5e3f, 2e4f, -7.0f},
      {0.0f, 0.0f, -2000.0f},      {0.0f, 0.0f, -997.0f},      // far points behind the eye, and on its plane
  };
  constexpr int kCrafted = sizeof(crafted) / sizeof(crafted[0]);
  for (int i = 0; i < kCrafted; ++i) g_rayDir[i] = crafted[i];
  // A second copy shifted by one lane, so that each ray also meets the
  // vector code in another lane.
  for (int i = 0; i < kCrafted; ++i) g_rayDir[101 + i] = crafted[i];
  g_light = {0.0f, -10.0f, 3.0f};
  ExpectKernelSetsAgree({0.0f, 0.0f, 0.0f}, "crafted rays");

  // The crafted rays do lie on both sides of the band's edges: of each of
  // the first four pairs, with holes everywhere, only the second passes.
  for (int i = 0; i < 8; ++i) g_rayColour[i] = 0x00A0B000u + static_cast<uint32_t>(i);
  g_logoPixels = holeLogo_.data();
  const SceneOutput vector = RenderWith(VectorSceneSets().back(), [] { RenderScene({0.0f, 0.0f, 0.0f}); });
  auto passes = [&](int ray) {
    for (const PassSegment& pass : vector.passes) {
      if (pass.colour == 0x00A0B000u + static_cast<uint32_t>(ray)) return true;
    }
    return false;
  };
  for (int pair = 0; pair < 4; ++pair) {
    EXPECT_FALSE(passes(2 * pair)) << "ray " << 2 * pair;
    EXPECT_TRUE(passes(2 * pair + 1)) << "ray " << 2 * pair + 1;
  }
}

// One kernel set's twins called directly: the lists, and the clipped beams and
// passes sorted (the twins may list those in different orders; the batch
// draws them alike).
struct TwinOutput {
  SceneOutput lists;
  std::vector<ClippedLine> beamLines, passLines;
};

void SortLines(std::vector<ClippedLine>* lines) {
  std::sort(lines->begin(), lines->end(), [](const ClippedLine& a, const ClippedLine& b) {
    return std::tie(a.x1, a.y1, a.x2, a.y2, a.colour) < std::tie(b.x1, b.y1, b.x2, b.y2, b.colour);
  });
}

TwinOutput RunTwins(int set, SceneRays frame) {
  const TraceRaysFunction trace = KernelsOf(set).trace;
  const ClipPassesFunction clip = KernelsOf(set).clip;
  TwinOutput out;
  out.beamLines.resize(kRayCount);
  frame.beamLines = out.beamLines.data();
  out.beamLines.resize(trace(frame));
  out.lists.beams.assign(g_beamEnds, g_beamEnds + g_beamCount);
  out.lists.passes.assign(g_passSegments, g_passSegments + g_passCount);
  out.passLines.resize(kRayCount);
  out.passLines.resize(clip(out.passLines.data()));
  SortLines(&out.beamLines);
  SortLines(&out.passLines);
  return out;
}

void ExpectSameLines(const std::vector<ClippedLine>& reference, const std::vector<ClippedLine>& candidate,
                     const std::string& where) {
  ASSERT_EQ(candidate.size(), reference.size()) << where;
  for (size_t i = 0; i < reference.size(); ++i) {
    const ClippedLine& r = reference[i];
    const ClippedLine& c = candidate[i];
    ASSERT_TRUE(r.x1 == c.x1 && r.y1 == c.y1 && r.x2 == c.x2 && r.y2 == c.y2 && r.colour == c.colour)
        << where << ": line " << i << " (" << c.x1 << ", " << c.y1 << ") to (" << c.x2 << ", " << c.y2
        << "), not (" << r.x1 << ", " << r.y1 << ") to (" << r.x2 << ", " << r.y2 << ")";
  }
}

void ExpectSameTwins(const SceneRays& frame, const std::string& where) {
  const TwinOutput reference = RunTwins(kKernelSetScalar, frame);
  for (int set : VectorSceneSets()) {
    const TwinOutput vector = RunTwins(set, frame);
    const std::string at = std::string(KernelSetName(set)) + ", " + where;
    ExpectSameOutput(reference.lists, vector.lists, at);
    ExpectSameLines(reference.beamLines, vector.beamLines, at + ", beams");
    ExpectSameLines(reference.passLines, vector.passLines, at + ", passes");
  }
}

// On a rotation of ones each of the three rays below comes out differently
// for each way of grouping a row's three products, so a lane that sums in
// another order shows.
TEST_F(SceneRayCases, TwinsKeepEachSumsGrouping) {
  constexpr float kBig = 1152921504606846976.0f;  // 2^60: 2^60 + 1 rounds back to 2^60 in double
  const Point3 crafted[] = {{-kBig, kBig, 1.0f}, {1.0f, kBig, -kBig}, {-kBig, 1.0f, kBig}};
  for (int copy = 0; copy < 8; ++copy) {
    for (int i = 0; i < 3; ++i) g_rayDir[copy * 5 + i] = crafted[i];  // in every lane of four and of eight
  }
  SceneRays frame{};
  frame.m = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0, 1.0f, 1.0};
  frame.lightY = -10.0f;
  frame.lightZ = 3.0f;
  frame.logo = holeLogo_.data();
  frame.lightColumn = 160;
  frame.lightRow = 110;
  // (y + z) + x is 0, 1 and 0 for the three rays: beams 0 and 2 end at
  // the light's screen x, beam 1 right of it.
  const TwinOutput reference = RunTwins(kKernelSetScalar, frame);
  EXPECT_EQ(reference.lists.beams[0].x, 160.0f);
  EXPECT_GT(reference.lists.beams[1].x, 160.5f);
  EXPECT_EQ(reference.lists.beams[2].x, 160.0f);
  ExpectSameTwins(frame, "ones");
}

// Beams of every length and direction from lights inside and outside
// windows of several shapes, and the passes of a logo with holes at random:
// the vector twins' lines are exactly those ClipLineForBatch makes, ends
// clamped far off the screen included.
TEST_F(SceneRayCases, ClippedBeamsAreClipLineForBatchs) {
  TestRandom random(0xC119);
  for (Point3& d : g_rayDir) {
    // Lengths from a few units to far past the eye's plane.
    const float scale = static_cast<float>(1 << random.Between(0, 14));
    d = {static_cast<float>(random.Between(-1000, 1000)) * scale / 64.0f,
         static_cast<float>(random.Between(-1000, 1000)) * scale / 64.0f,
         static_cast<float>(random.Between(-1000, 1000)) * scale / 64.0f};
  }
  const ClipRect windows[] = {
      {0, 316, 0, 236}, {0, 316, 0, 238}, {100, 200, 60, 150}, {150, 150, 20, 220}, {10, 629, 10, 469},
  };
  for (const ClipRect& w : windows) {
    SetClipRect(w.xmin, w.ymin, w.xmax, w.ymax);
    for (int n = 0; n < 12; ++n) {
      // Any matrix serves: the twins must agree on whatever they are given.
      auto entry = [&] { return static_cast<float>(random.Between(-1000, 1000)) / 1000.0f; };
      SceneRays frame{};
      frame.m = {entry(), entry(), entry(), entry(), entry(), entry(), entry(), entry(), entry()};
      frame.lightX = static_cast<float>(random.Between(-300, 300));
      frame.lightY = static_cast<float>(random.Between(-200, 200));
      frame.lightZ = static_cast<float>(random.Between(-5, 5));
      frame.logo = randomLogo_.data();
      // Mostly inside the window, sometimes on an edge or outside it.
      frame.lightColumn = n % 4 == 3 ? w.xmin - 1 : random.Between(w.xmin, w.xmax);
      frame.lightRow = n % 4 == 2 ? w.ymax : random.Between(w.ymin, w.ymax);
      ExpectSameTwins(frame, "window " + std::to_string(w.xmin) + ".." + std::to_string(w.xmax) + " x " +
                                 std::to_string(w.ymin) + ".." + std::to_string(w.ymax) + ", case " +
                                 std::to_string(n));
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
