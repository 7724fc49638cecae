// The four-lane clippers against ClipLine, line for line: lines that start
// inside windows of several shapes and end anywhere within +-20,000, the
// ends on and just beyond every edge and corner, and counts that are no
// multiple of four.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "raster/clip_line.h"
#include "raster/cpu_features.h"
#include "raster/packed_target.h"
#include "tests/core/raster_test_support.h"

namespace {

using ClipOutsideEndsFunction = void (*)(ClippedLine* lines, int count);

struct VectorClipper {
  const char* name;
  ClipOutsideEndsFunction clip;
};

// The clippers this build has and this processor runs.
std::vector<VectorClipper> Clippers() {
  std::vector<VectorClipper> clippers;
#if defined(LIGHTSOURCE_PACKED_SSE2)
  clippers.push_back({"sse2", ClipOutsideEndsSse2});
#endif
#if defined(LIGHTSOURCE_AVX2_BUILT)
  if (CpuSupportsAvx2()) clippers.push_back({"avx2", ClipOutsideEndsAvx2});
#endif
  return clippers;
}

// Windows whose corners are valid brush positions: the effect's, one as
// tall as the brush allows, a small one and one a single column wide.
constexpr ClipRect kWindows[] = {{0, 316, 0, 236}, {0, 316, 0, 238}, {100, 200, 60, 150}, {150, 150, 20, 220}};

class ClipLineVector : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Clippers().empty()) GTEST_SKIP() << "no four-lane clipper on this processor";
    saved_ = g_clipRect;
  }
  void TearDown() override { g_clipRect = saved_; }

  // Each clipper against ClipLine on lines[0 .. count - 1], which lie at
  // the end of the list (the clippers may take the four lines before the
  // end together, reaching before the part).
  static void ExpectClipLine(const std::vector<ClippedLine>& list, int count, const std::string& where) {
    std::vector<ClippedLine> expected = list;
    const int first = static_cast<int>(list.size()) - count;
    for (int i = first; i < static_cast<int>(list.size()); ++i) {
      ClippedLine& l = expected[i];
      ASSERT_EQ(ClipLine(l.x1, l.y1, l.x2, l.y2), 1) << where << ": line " << i;
    }
    for (const VectorClipper& clipper : Clippers()) {
      std::vector<ClippedLine> candidate = list;
      clipper.clip(candidate.data() + first, count);
      for (size_t i = 0; i < list.size(); ++i) {
        const ClippedLine& e = expected[i];
        const ClippedLine& c = candidate[i];
        ASSERT_TRUE(e.x1 == c.x1 && e.y1 == c.y1 && e.x2 == c.x2 && e.y2 == c.y2 && e.colour == c.colour)
            << clipper.name << ", " << where << ": line " << i << " from (" << list[i].x1 << ", " << list[i].y1
            << ") to (" << list[i].x2 << ", " << list[i].y2 << ") became (" << c.x2 << ", " << c.y2
            << "), not (" << e.x2 << ", " << e.y2 << ")";
      }
    }
  }

 private:
  ClipRect saved_{};
};

std::string WindowName(const ClipRect& w) {
  return "window " + std::to_string(w.xmin) + ".." + std::to_string(w.xmax) + " x " + std::to_string(w.ymin) +
         ".." + std::to_string(w.ymax);
}

TEST_F(ClipLineVector, RandomLinesMatchClipLine) {
  TestRandom random(0xC11F4);
  for (const ClipRect& w : kWindows) {
    g_clipRect = w;
    for (int round = 0; round < 200; ++round) {
      // Ends near the window most of the time, anywhere within the limit
      // otherwise; some inside, where nothing may change.
      std::vector<ClippedLine> list(64);
      for (ClippedLine& l : list) {
        l.x1 = random.Between(w.xmin, w.xmax);
        l.y1 = random.Between(w.ymin, w.ymax);
        const int32_t reach = random.Between(0, 3) == 0 ? 20000 : 700;
        l.x2 = random.Between(-reach, reach + 320);
        l.y2 = random.Between(-reach, reach + 240);
        l.colour = random.Bits() & 0x00FFFFFF;
      }
      ExpectClipLine(list, 64, WindowName(w) + ", round " + std::to_string(round));
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(ClipLineVector, EndsOnAndBeyondEveryEdgeAndCorner) {
  for (const ClipRect& w : kWindows) {
    g_clipRect = w;
    const int32_t xs[] = {-20000, w.xmin - 1, w.xmin, w.xmax, w.xmax + 1, 20000};
    const int32_t ys[] = {-20000, w.ymin - 1, w.ymin, w.ymax, w.ymax + 1, 20000};
    const int32_t startXs[] = {w.xmin, (w.xmin + w.xmax) / 2, w.xmax};
    const int32_t startYs[] = {w.ymin, (w.ymin + w.ymax) / 2, w.ymax};
    std::vector<ClippedLine> list;
    uint32_t colour = 1;
    for (int32_t sx : startXs) {
      for (int32_t sy : startYs) {
        for (int32_t x : xs) {
          for (int32_t y : ys) list.push_back({sx, sy, x, y, colour++});
        }
      }
    }
    while (list.size() % 4 != 0) list.push_back({w.xmin, w.ymin, w.xmax, w.ymax, colour++});
    ExpectClipLine(list, static_cast<int>(list.size()), WindowName(w));
    if (HasFatalFailure()) return;
  }
}

TEST_F(ClipLineVector, CountsThatAreNoMultipleOfFour) {
  TestRandom random(0x4C0C);
  g_clipRect = kWindows[0];
  for (int count = 0; count <= 13; ++count) {
    // Four inside lines before the part, which the last group may reach.
    std::vector<ClippedLine> list;
    for (int i = 0; i < 4; ++i) list.push_back({10 + i, 20, 200, 100 + i, 0x10u + static_cast<uint32_t>(i)});
    for (int i = 0; i < count; ++i) {
      list.push_back({random.Between(0, 316), random.Between(0, 236), random.Between(-5000, 5000),
                      random.Between(-5000, 5000), static_cast<uint32_t>(i)});
    }
    ExpectClipLine(list, count, std::to_string(count) + " lines");
    if (HasFatalFailure()) return;
  }
}

}  // namespace
