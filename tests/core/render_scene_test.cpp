#include "effect/render_scene.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "effect/frame_motion.h"
#include "effect/logo_layout.h"
#include "effect/ray_set.h"
#include "effect/scene_rays.h"
#include "raster/clip_line.h"
#include "raster/pixel_frames.h"
#include "tests/core/scene_fixture.h"

namespace {

constexpr RotationAngles kIdentity = {0.0f, 0.0f, 0.0f};
constexpr float kQuarterTurn = 1.57079637f;  // pi/2 as a single

uint32_t Pixel(int x, int y) { return g_accumFrame->pixels[y * kFrameWidth + x]; }

// A frame to draw into, the ray set as the program builds it, the light at
// (0, -10, 3) and a logo of exactly 142 rows (so any read past row 141 is an
// overrun the sanitizers see). The effect's globals are put back afterwards.
class Scene : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    if (HasFatalFailure()) return;
    g_light = {0.0f, -10.0f, 3.0f};
    logo_.assign(kLogoMinRows * kLogoRowLength, 0);
    g_logoPixels = logo_.data();
  }
  void FillLogo(uint8_t v) { std::memset(logo_.data(), v, logo_.size()); }
  void FillLogoRow(int row, uint8_t v) {
    std::memset(logo_.data() + row * kLogoRowLength, v, kLogoRowLength);
  }
  void ClearFrame() { std::memset(frame_->pixels, 0, sizeof(frame_->pixels)); }
  // Leaves only the listed rays lit: a ray of colour 0 adds nothing.
  void KeepOnlyRays(std::initializer_list<int> rays) {
    std::vector<uint32_t> kept;
    for (int r : rays) kept.push_back(g_rayColour[r]);
    for (uint32_t& c : g_rayColour) c = 0;
    size_t i = 0;
    for (int r : rays) g_rayColour[r] = kept[i++];
  }

  std::vector<uint8_t> logo_;
};

struct ProjectionCase {
  double x;
  float y;
  double z;
  float screenX, screenY;
};

TEST(Projection, XUsesTheDoubleScaleAndYTheSingle) {
  const ProjectionCase cases[] = {
      {0.0, -10.0f, 3.0, 160.0f, 110.029907f},  // the light of the identity cases
      {-230.0, -10.0f, 3.0, -69.312065f, 110.029907f},
      {-4.87850743, -9.37820911f, 0.0, 155.12149f, 110.621788f},  // on the plane: scale 1
      // Here a single scale for x, or a double one for y, changes the result.
      {-287.0, -287.0f, -593.0, -545.159729f, -585.159668f},
  };
  for (const ProjectionCase& c : cases) {
    float x, y;
    ProjectPoint(c.x, c.y, c.z, &x, &y);
    EXPECT_EQ(x, c.screenX) << c.x << "," << c.y << "," << c.z;
    EXPECT_EQ(y, c.screenY) << c.x << "," << c.y << "," << c.z;
  }
}

TEST_F(Scene, Ray0IsCutAndPassesThroughAHole) {
  RenderScene(kIdentity);
  ASSERT_EQ(g_beamCount, kRayCount);
  const BeamEnd& beam = g_beamEnds[0];
  EXPECT_EQ(beam.colour, 0x00131718u);
  EXPECT_EQ(beam.x, 155.12149f);  // E = (-4.87850743, -9.37820911, 0)
  EXPECT_EQ(beam.y, 110.621788f);
  ASSERT_GT(g_passCount, 0);
  const PassSegment& pass = g_passSegments[0];  // ray 0, logo (157, 112)
  EXPECT_EQ(pass.colour, 0x00131718u);
  EXPECT_EQ(pass.farX, -37.0231438f);
  EXPECT_EQ(pass.farY, 133.933578f);
  EXPECT_EQ(pass.crossX, beam.x);
  EXPECT_EQ(pass.crossY, beam.y);

  const int throughHoles = g_passCount;

  // Solid under ray 0's crossing: the ray ends at the plane.
  logo_[112 * kLogoRowLength + 157] = 1;
  RenderScene(kIdentity);
  EXPECT_LT(g_passCount, throughHoles);
  EXPECT_NE(g_passSegments[0].farX, -37.0231438f);
}

struct BeamCase {
  int ray;
  int32_t endX, endY;
};

TEST_F(Scene, UncutBeamEnds) {
  const BeamCase cases[] = {
      {10, 247, 10},     // away from the viewer: (110.33, -137.873993, 264.799988)
      {1499, 283, 320},  // runs off the bottom; the clipper shortens it
  };
  RenderScene(kIdentity);
  for (const BeamCase& c : cases) {
    EXPECT_EQ(static_cast<int32_t>(g_beamEnds[c.ray].x), c.endX) << c.ray;
    EXPECT_EQ(static_cast<int32_t>(g_beamEnds[c.ray].y), c.endY) << c.ray;
  }
}

TEST_F(Scene, CutRaysAndTheLogoTestBand) {
  FillLogo(0);
  RenderScene(kIdentity);
  // A cut ray's beam stops short of the ray's full length.
  int cut = 0;
  for (int i = 0; i < kRayCount; ++i) {
    const Point3 d = g_rayDir[i];
    float x, y;
    ProjectPoint(double{d.x}, static_cast<float>(-10.0 + d.y), 3.0 + d.z, &x, &y);
    if (g_beamEnds[i].x != x || g_beamEnds[i].y != y) ++cut;
  }
  EXPECT_EQ(cut, 744);
  EXPECT_EQ(g_passCount, 694);

  FillLogo(200);
  RenderScene(kIdentity);
  EXPECT_EQ(g_passCount, 0);

  // Row 141 is tested though never stamped: solid there, it stops rays.
  FillLogo(0);
  FillLogoRow(141, 200);
  RenderScene(kIdentity);
  const int throughAllButRow141 = g_passCount;
  EXPECT_LT(throughAllButRow141, 694);
  FillLogo(200);
  FillLogoRow(141, 0);
  RenderScene(kIdentity);
  EXPECT_EQ(g_passCount, 694 - throughAllButRow141);
}

TEST_F(Scene, BeamsAreDrawnFromTheLightsTruncatedPosition) {
  KeepOnlyRays({10});
  RenderScene(kIdentity);
  std::vector<uint32_t> rendered(frame_->pixels, frame_->pixels + kFramePixels);
  ClearFrame();
  DrawClippedLine(160, 110, 247, 10, 0x00150F1C);
  EXPECT_TRUE(std::memcmp(rendered.data(), frame_->pixels, sizeof(frame_->pixels)) == 0);
}

TEST_F(Scene, PassSegmentIsDrawnFromTheCrossingToTheFarPoint) {
  KeepOnlyRays({0});
  RenderScene(kIdentity);
  std::vector<uint32_t> rendered(frame_->pixels, frame_->pixels + kFramePixels);
  ClearFrame();
  DrawClippedLine(160, 110, 155, 110, 0x00131718);
  DrawClippedLine(155, 110, -37, 133, 0x00131718);
  EXPECT_TRUE(std::memcmp(rendered.data(), frame_->pixels, sizeof(frame_->pixels)) == 0);
}

TEST_F(Scene, StampReplacesBeamsAndHolesKeepLight) {
  const uint8_t v = 0xC3;
  FillLogo(v);
  RenderScene(kIdentity);
  for (int y = kLogoFirstTestedRow; y <= kLogoLastStampedRow; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) ASSERT_EQ(Pixel(x, y), 0x00C3C3C3u) << x << "," << y;
  }
  // Row 141 shows the beams, not the logo.
  int grey = 0, lit = 0;
  for (int x = 0; x < kFrameWidth; ++x) {
    grey += Pixel(x, 141) == 0x00C3C3C3u;
    lit += Pixel(x, 141) != 0;
  }
  EXPECT_EQ(grey, 0);
  EXPECT_GT(lit, 0);

  // The light at (160, 110) sits in the band: over holes its beams show.
  FillLogo(0);
  ClearFrame();
  RenderScene(kIdentity);
  EXPECT_NE(Pixel(160, 110), 0u);
}

// 64-bit FNV-1a over the little-endian bytes of 32-bit words.
class ListHash {
 public:
  void Add(uint32_t word) {
    for (int b = 0; b < 4; ++b) {
      hash_ ^= (word >> (8 * b)) & 0xFF;
      hash_ *= 0x100000001B3ull;
    }
  }
  void Add(float v) { Add(std::bit_cast<uint32_t>(v)); }
  uint64_t value() const { return hash_; }

 private:
  uint64_t hash_ = 0xCBF29CE484222325ull;
};

struct ListsCase {
  uint32_t ms;  // both clock readings
  int passCount;
  uint64_t hash;  // every beam end, then the pass count and every segment
};

// Every rounding step of the rotation, the plane test and the projection
// shows in some of the 1,500 rays; hashes of independently worked lists.
TEST_F(Scene, ListsAtFixedTimes) {
  const ListsCase cases[] = {
      {1000u, 0, 0x9E65389F6155228BULL},
      {8000u, 672, 0x8EA9FF8C1A854695ULL},
      {40000u, 25, 0x1053BD01CE526F14ULL},
      {60000u, 660, 0xBD3B807CBCAF66AFULL},
      {2147495000u, 0, 0x0E944ADBC6494146ULL},
      {4294967295u, 1, 0x2FA6567802187596ULL},
  };
  for (const ListsCase& c : cases) {
    g_light = LightForTime(c.ms);
    RenderScene(AnglesForTime(c.ms));
    ListHash h;
    for (int i = 0; i < g_beamCount; ++i) {
      h.Add(g_beamEnds[i].x);
      h.Add(g_beamEnds[i].y);
    }
    h.Add(static_cast<uint32_t>(g_passCount));
    for (int i = 0; i < g_passCount; ++i) {
      const PassSegment& p = g_passSegments[i];
      h.Add(p.farX);
      h.Add(p.farY);
      h.Add(p.crossX);
      h.Add(p.crossY);
    }
    EXPECT_EQ(g_passCount, c.passCount) << c.ms;
    EXPECT_EQ(h.value(), c.hash) << c.ms;
  }
}

struct AxisCase {
  const char* name;
  RotationAngles angles;
  Point3 dir;
  bool passes;  // cut at the plane, so the far point is in the pass list
  float x, y;   // screen position of the far point
};

TEST_F(Scene, QuarterTurnsAboutEachAxis) {
  // Light (0, -10, 3); a 300-unit ray turned onto another axis.
  const AxisCase cases[] = {
      // z: (d, 0, 0) -> (0, d, 0), downwards: end (0, 290, 3).
      {"z", {kQuarterTurn, 0, 0}, {300, 0, 0}, false, 160.0f, 290.0f * 1000 / 1003 + 120},
      // y: (d, 0, 0) -> (0, 0, -d), towards the viewer: far point (0, -10, -297).
      {"y", {0, kQuarterTurn, 0}, {300, 0, 0}, true, 160.0f, -10.0f * 1000 / 703 + 120},
      // x: (0, d, 0) -> (0, 0, d), away from the viewer: end (0, -10, 303).
      {"x", {0, 0, kQuarterTurn}, {0, 300, 0}, false, 160.0f, -10.0f * 1000 / 1303 + 120},
  };
  for (const AxisCase& c : cases) {
    g_rayDir[0] = c.dir;
    RenderScene(c.angles);
    float x = c.passes ? g_passSegments[0].farX : g_beamEnds[0].x;
    float y = c.passes ? g_passSegments[0].farY : g_beamEnds[0].y;
    EXPECT_NEAR(x, c.x, 1e-3) << c.name;
    EXPECT_NEAR(y, c.y, 1e-3) << c.name;
    if (c.passes) {
      EXPECT_EQ(g_passSegments[0].crossX, g_beamEnds[0].x) << c.name;
    }
  }
}

TEST_F(Scene, PassesStartWhereTheirBeamsEnd) {
  g_light = {-230.0f, -10.0f, 3.0f};  // off the frame: screen x -69.3
  RenderScene(kIdentity);
  ASSERT_GT(g_passCount, 0);
  // Both lists are in ray order, so each pass matches a later beam.
  int beam = 0;
  for (int i = 0; i < g_passCount; ++i) {
    const PassSegment& pass = g_passSegments[i];
    while (beam < g_beamCount &&
           (g_beamEnds[beam].x != pass.crossX || g_beamEnds[beam].y != pass.crossY ||
            g_beamEnds[beam].colour != pass.colour)) {
      ++beam;
    }
    ASSERT_LT(beam, g_beamCount) << "pass " << i;
    ++beam;
  }
  int lit = 0;
  for (int n = 0; n < kFramePixels; ++n) lit += frame_->pixels[n] != 0;
  EXPECT_GT(lit, 0);
}

TEST_F(Scene, MissingLogoOrFrameIsHarmless) {
  g_logoPixels = nullptr;
  RenderScene(kIdentity);
  EXPECT_EQ(g_beamCount, kRayCount);
  EXPECT_EQ(g_passCount, 0);
  g_logoPixels = logo_.data();
  g_accumFrame = nullptr;
  RenderScene(kIdentity);
  EXPECT_EQ(g_passCount, 694);
  // A light on the eye's plane gives infinite scales, not undefined ones.
  g_accumFrame = frame_.get();
  g_light = {0.0f, -10.0f, -1000.0f};
  RenderScene(kIdentity);
  EXPECT_EQ(g_beamCount, kRayCount);
}

}  // namespace
