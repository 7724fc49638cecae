#include "raster/clip_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "raster/draw_line.h"
#include "raster/pixel_frames.h"
#include "tests/core/raster_test_support.h"

namespace {

// Read during static initialisation, before any test can change it.
const ClipRect kClipRectAtStartup = g_clipRect;

constexpr ClipRect kEffectWindow = {0, 316, 0, 236};

class ClipLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_clipRect;
    g_clipRect = kEffectWindow;
  }
  void TearDown() override { g_clipRect = saved_; }

 private:
  ClipRect saved_{};
};

bool Inside(int32_t x, int32_t y, const ClipRect& w) {
  return x >= w.xmin && x <= w.xmax && y >= w.ymin && y <= w.ymax;
}

TEST_F(ClipLineTest, WindowStartsAtItsInitialValueAndIsStoredInFieldOrder) {
  EXPECT_EQ(kClipRectAtStartup.xmin, 10);
  EXPECT_EQ(kClipRectAtStartup.xmax, 629);
  EXPECT_EQ(kClipRectAtStartup.ymin, 10);
  EXPECT_EQ(kClipRectAtStartup.ymax, 469);

  SetClipRect(1, 2, 3, 4);  // xmin, ymin, xmax, ymax
  EXPECT_EQ(g_clipRect.xmin, 1);
  EXPECT_EQ(g_clipRect.xmax, 3);
  EXPECT_EQ(g_clipRect.ymin, 2);
  EXPECT_EQ(g_clipRect.ymax, 4);
}

enum Outcome { kAccepted, kRejectedUnchanged, kRejected };

struct ClipCase {
  const char* name;
  int32_t in[4];
  Outcome outcome;
  int32_t out[4];  // the clipped segment when accepted
};

// All against the window 0..316 by 0..236.
const ClipCase kClipCases[] = {
    {"inside", {10, 20, 300, 200}, kAccepted, {10, 20, 300, 200}},
    {"border is inside", {0, 0, 316, 236}, kAccepted, {0, 0, 316, 236}},
    {"equal points inside", {50, 60, 50, 60}, kAccepted, {50, 60, 50, 60}},
    {"along the left border", {0, 5, 0, 200}, kAccepted, {0, 5, 0, 200}},
    {"along the right border", {316, 5, 316, 200}, kAccepted, {316, 5, 316, 200}},
    {"along the top border", {5, 0, 300, 0}, kAccepted, {5, 0, 300, 0}},
    {"along the bottom border", {5, 236, 300, 236}, kAccepted, {5, 236, 300, 236}},
    {"both left", {-5, 10, -1, 200}, kRejectedUnchanged, {}},
    {"equal points outside", {317, 5, 317, 5}, kRejectedUnchanged, {}},
    {"both below, one also left", {-20, 300, 40, 237}, kRejectedUnchanged, {}},
    // End point 2's move is anchored at end point 2 (anchored at 1: 116).
    {"0x12", {-50, 100, 400, 120}, kAccepted, {0, 102, 316, 117}},
    {"0x21", {400, 120, -50, 100}, kAccepted, {316, 117, 0, 102}},
    {"0x12 order matters", {-57, 9, 341, 225}, kAccepted, {0, 39, 316, 212}},
    {"0x21 order matters", {341, 225, -57, 9}, kAccepted, {316, 212, 0, 40}},
    {"0x28 both at corner", {470, 113, 128, 388}, kAccepted, {316, 236, 316, 236}},
    {"0x82 lands right of xmax", {128, 388, 470, 113}, kRejected, {}},
    {"0x14 lands above ymin", {-100, 20, 50, -80}, kRejected, {}},
    // End point 1 goes onto ymin before xmin (the other order: (0, 56)).
    {"0x58", {-12, -9, 36, 254}, kAccepted, {0, 59, 33, 236}},
    // The mirror images go onto the vertical edge first (else y1 110, 204).
    {"0x68", {347, -5, 278, 253}, kAccepted, {316, 109, 282, 236}},
    {"0x94", {-47, 307, 119, -56}, kAccepted, {0, 205, 94, 0}},
    {"0x05 one move", {160, 120, -700, -500}, kAccepted, {160, 120, 0, 4}},
    {"0x48", {100, -50, 100, 300}, kAccepted, {100, 0, 100, 236}},
    // Opposite corners: end point 1 onto its horizontal edge before end point
    // 2 (the other order: x2 289, x1 218).
    {"0x5A", {-44, -108, 354, 304}, kAccepted, {60, 0, 288, 236}},
    {"0xA5", {325, 363, -65, -97}, kAccepted, {217, 236, 17, 0}},
    {"0x96 truncates into the corner", {-889, 584, 481, -316}, kAccepted, {0, 0, 0, 0}},
};

TEST_F(ClipLineTest, CaseTable) {
  for (const ClipCase& c : kClipCases) {
    int32_t x1 = c.in[0], y1 = c.in[1], x2 = c.in[2], y2 = c.in[3];
    const int result = ClipLine(x1, y1, x2, y2);
    EXPECT_EQ(result, c.outcome == kAccepted ? 1 : 0) << c.name;
    if (c.outcome == kAccepted) {
      EXPECT_EQ(x1, c.out[0]) << c.name;
      EXPECT_EQ(y1, c.out[1]) << c.name;
      EXPECT_EQ(x2, c.out[2]) << c.name;
      EXPECT_EQ(y2, c.out[3]) << c.name;
    } else if (c.outcome == kRejectedUnchanged) {
      EXPECT_EQ(x1, c.in[0]) << c.name;
      EXPECT_EQ(y1, c.in[1]) << c.name;
      EXPECT_EQ(x2, c.in[2]) << c.name;
      EXPECT_EQ(y2, c.in[3]) << c.name;
    }
  }
}

TEST_F(ClipLineTest, InitialWindow) {
  g_clipRect = kClipRectAtStartup;
  int32_t x1 = 5, y1 = 5, x2 = 20, y2 = 20;
  ASSERT_EQ(ClipLine(x1, y1, x2, y2), 1);
  EXPECT_EQ(x1, 10);
  EXPECT_EQ(y1, 10);
  EXPECT_EQ(x2, 20);
  EXPECT_EQ(y2, 20);
}

// Whether the exact segment meets the rectangle [xmin, xmax] x [ymin, ymax]
// (Liang-Barsky, in double precision; exact enough for integer inputs of
// this size and the margins used below).
bool SegmentMeetsBox(double x1, double y1, double x2, double y2, double xmin, double xmax, double ymin,
                     double ymax) {
  if (xmin > xmax || ymin > ymax) return false;
  double t0 = 0.0, t1 = 1.0;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - xmin, xmax - x1, y1 - ymin, ymax - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

// Distance of (px, py) from the infinite line through the segment.
double DistanceFromLine(const int32_t s[4], int32_t px, int32_t py) {
  const double dx = s[2] - s[0], dy = s[3] - s[1];
  return std::fabs(dx * (py - s[1]) - dy * (px - s[0])) / std::hypot(dx, dy);
}

// Random segments within +-3000 against several windows. An accepted result
// has both end points inside, and every moved end point on an edge and near
// the unclipped line; a segment that passes a unit inside the window is never
// rejected, and one that passes a unit outside is never accepted. Each move
// truncates less than a unit off the line through the current end points.
TEST_F(ClipLineTest, RandomSegmentsAgreeWithTheExactGeometry) {
  constexpr double kMargin = 1.0;
  constexpr double kMaxDistance = 2.0;
  const ClipRect windows[] = {kEffectWindow, kClipRectAtStartup, {-200, 1200, 300, 320}, {5, 6, -40, 900}};
  TestRandom random(0xC11F);
  for (const ClipRect& w : windows) {
    g_clipRect = w;
    int accepted = 0;
    for (int i = 0; i < 100000; ++i) {
      const int32_t s[4] = {random.Between(-3000, 3000), random.Between(-3000, 3000), random.Between(-3000, 3000),
                            random.Between(-3000, 3000)};
      int32_t c[4] = {s[0], s[1], s[2], s[3]};
      const int result = ClipLine(c[0], c[1], c[2], c[3]);
      const bool wellInside = SegmentMeetsBox(s[0], s[1], s[2], s[3], w.xmin + kMargin, w.xmax - kMargin,
                                              w.ymin + kMargin, w.ymax - kMargin);
      const bool near = SegmentMeetsBox(s[0], s[1], s[2], s[3], w.xmin - kMargin, w.xmax + kMargin,
                                        w.ymin - kMargin, w.ymax + kMargin);
      ASSERT_TRUE(result == 1 || !wellInside) << s[0] << "," << s[1] << " " << s[2] << "," << s[3];
      ASSERT_TRUE(result == 0 || near) << s[0] << "," << s[1] << " " << s[2] << "," << s[3];
      if (result == 0) continue;
      ++accepted;
      for (int e = 0; e < 4; e += 2) {
        const int32_t x = c[e], y = c[e + 1];
        ASSERT_TRUE(Inside(x, y, w)) << s[0] << "," << s[1] << " " << s[2] << "," << s[3] << " end " << e / 2 + 1;
        if (x == s[e] && y == s[e + 1]) continue;
        ASSERT_TRUE(x == w.xmin || x == w.xmax || y == w.ymin || y == w.ymax)
            << s[0] << "," << s[1] << " " << s[2] << "," << s[3] << " end " << e / 2 + 1;
        ASSERT_LT(DistanceFromLine(s, x, y), kMaxDistance)
            << s[0] << "," << s[1] << " " << s[2] << "," << s[3] << " end " << e / 2 + 1;
      }
    }
    EXPECT_GT(accepted, 1000);  // the property was exercised
  }
}

TEST_F(ClipLineTest, DrawClippedLineDrawsTheClippedSegment) {
  InstalledAccumFrame clipped;
  DrawClippedLine(-50, 100, 400, 120, 0x00406080);
  DrawClippedLine(-100, 20, 50, -80, 0x00FFFFFF);  // rejected: draws nothing
  InstalledAccumFrame direct;
  DrawLineScalar(0, 102, 316, 117, 0x00406080);
  EXPECT_EQ(std::memcmp(clipped.Frame(), direct.Frame(), sizeof(AccumFrame)), 0);
}

// The initial window is wider than the frame: what it lets through beyond
// the brush's reach must not be drawn at all.
TEST_F(ClipLineTest, DrawClippedLineNeverDrawsBeyondTheFrame) {
  g_clipRect = kClipRectAtStartup;
  InstalledAccumFrame frame;
  DrawClippedLine(20, 20, 500, 100, 0x00FFFFFF);
  DrawClippedLine(20, 20, 100, 400, 0x00FFFFFF);
  for (uint32_t pixel : frame.Frame()->pixels) ASSERT_EQ(pixel, 0u);
  DrawClippedLine(5, 5, 20, 20, 0x00FFFFFF);  // clipped to (10, 10) - (20, 20)
  EXPECT_EQ(frame.At(10, 10), 0x007F7F7Fu);
  EXPECT_EQ(frame.At(11, 10), 0x00FFFFFFu);
}

}  // namespace
