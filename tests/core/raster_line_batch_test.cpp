// Batches of clipped lines on every kernel set against the scalar twin,
// byte for byte: fans from one point (as the beams leave the light), random
// segments, short ones and ones along the right edge, colours up to 255 per
// channel so that sums saturate, cleared and random starting frames, and
// batches longer than the reordering capacity; the short lines the row sets
// leave out inside a white core; that core's radius.
#include "raster/line_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "effect/kernel_sets.h"
#include "raster/clip_line.h"
#include "raster/draw_line.h"
#include "raster/pixel_frames.h"
#include "raster/white_core.h"
#include "tests/core/kernel_set_support.h"
#include "tests/core/raster_test_support.h"

namespace {

class LineBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedClip_ = g_clipRect;
    SetClipRect(0, 0, 316, 236);
  }
  void TearDown() override { g_clipRect = savedClip_; }

 private:
  ScopedKernelSet kernelSet_;
  ClipRect savedClip_ = {};
};

uint32_t RandomColour(TestRandom& random) {
  // Half of the colours bright enough to saturate after a few additions.
  return random.Between(0, 1) == 0 ? random.Bits() & 0x00FFFFFF : 0x00C0C0C0 | (random.Bits() & 0x003F3F3F);
}

// count segments of one kind through ClipLineForBatch (some are rejected).
std::vector<ClippedLine> MakeBatch(TestRandom& random, int kind, int count) {
  std::vector<ClippedLine> lines;
  const int32_t fx = random.Between(-200, 520);
  const int32_t fy = random.Between(-200, 440);
  for (int i = 0; i < count; ++i) {
    int32_t x1, y1, x2, y2;
    switch (kind) {
      case 0:  // a fan from one point, which may lie off the screen
        x1 = fx;
        y1 = fy;
        x2 = random.Between(-400, 720);
        y2 = random.Between(-300, 540);
        break;
      case 1:  // anywhere
        x1 = random.Between(-100, 420);
        y1 = random.Between(-100, 340);
        x2 = random.Between(-100, 420);
        y2 = random.Between(-100, 340);
        break;
      case 2:  // short
        x1 = random.Between(0, 316);
        y1 = random.Between(0, 236);
        x2 = x1 + random.Between(-6, 6);
        y2 = y1 + random.Between(-6, 6);
        break;
      default:  // along the right edge
        x1 = random.Between(290, 316);
        y1 = random.Between(0, 236);
        x2 = random.Between(250, 330);
        y2 = random.Between(0, 236);
        break;
    }
    ClippedLine line;
    if (ClipLineForBatch(x1, y1, x2, y2, RandomColour(random), &line)) lines.push_back(line);
  }
  return lines;
}

TEST_F(LineBatchTest, EveryKernelSetDrawsTheScalarFrame) {
  TestRandom random(0xBA7C4);
  AccumFramePtr start(CreateAccumFrame());
  AccumFramePtr reference(CreateAccumFrame());
  AccumFramePtr oneByOne(CreateAccumFrame());
  AccumFramePtr candidate(CreateAccumFrame());
  const int counts[] = {1, 7, 300, 1500, kLineBatchCapacity + 200};
  int round = 0;
  for (int kind = 0; kind < 4; ++kind) {
    for (int count : counts) {
      const std::vector<ClippedLine> lines = MakeBatch(random, kind, count);
      std::memset(start.get(), 0, sizeof(AccumFrame));
      if (++round % 2 == 0) {
        for (uint32_t& pixel : start->pixels) pixel = random.Bits() & 0x00FFFFFF;
      }
      const int n = static_cast<int>(lines.size());

      std::memcpy(reference.get(), start.get(), sizeof(AccumFrame));
      {
        ScopedAccumTarget target(reference.get());
        DrawLineBatchScalar(lines.data(), n);
      }
      // The scalar twin is the lines one by one, in list order.
      std::memcpy(oneByOne.get(), start.get(), sizeof(AccumFrame));
      {
        ScopedAccumTarget target(oneByOne.get());
        for (const ClippedLine& l : lines) DrawLineScalar(l.x1, l.y1, l.x2, l.y2, l.colour);
      }
      ASSERT_EQ(std::memcmp(oneByOne.get(), reference.get(), sizeof(AccumFrame)), 0) << kind << " " << count;

      for (int set : AvailableKernelSets()) {
        ASSERT_EQ(SelectKernelSet(set), 1);
        std::memcpy(candidate.get(), start.get(), sizeof(AccumFrame));
        {
          ScopedAccumTarget target(candidate.get());
          DrawLineBatch(lines.data(), n);
        }
        ASSERT_EQ(std::memcmp(candidate.get(), reference.get(), sizeof(AccumFrame)), 0)
            << KernelSetName(set) << ": kind " << kind << ", " << n << " lines";
      }
    }
  }
}

// The row sets leave out the short lines from the first line's start that
// end inside the white square around it (white_core.h). A fan of bright
// long lines whitens the square; short lines in every direction, some ending
// just inside its radius and some one step beyond, and some whose colour has
// a top byte (which a white pixel does not hide), must leave the scalar
// frame.
TEST_F(LineBatchTest, ShortLinesInsideTheWhiteCoreLeaveTheScalarFrame) {
  TestRandom random(0x3C0BE);
  const int32_t x = 150;
  const int32_t y = 112;
  std::vector<ClippedLine> lines;
  for (int i = 0; i < 200; ++i) {
    ClippedLine line;
    const uint32_t bright = 0x00C0C0C0 | (random.Bits() & 0x003F3F3F);
    if (ClipLineForBatch(x, y, random.Between(-300, 620), random.Between(-300, 540), bright, &line)) {
      lines.push_back(line);
    }
  }
  AccumFramePtr reference(CreateAccumFrame());
  {
    ScopedAccumTarget target(reference.get());
    DrawLineBatchScalar(lines.data(), static_cast<int>(lines.size()));
  }
  const int32_t radius = WhiteCoreRadius(reference->pixels, x, y, kCoreLineSteps - 1);
  // A radius below the most that is tested, so that lines one step beyond
  // it are held back too.
  ASSERT_GE(radius, 4);
  ASSERT_LT(radius + 2, kCoreLineSteps);
  const int32_t dirs[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}, {2, 1}, {-1, 2}};
  for (const auto& d : dirs) {
    for (int32_t steps : {1, radius, radius + 1, radius + 2, kCoreLineSteps, kCoreLineSteps + 1}) {
      // A line of the given step count in direction d (the larger
      // component scaled to it).
      const int32_t major = d[0] * d[0] >= d[1] * d[1] ? d[0] : d[1];
      const int32_t scale = steps / (major < 0 ? -major : major);
      for (uint32_t colour : {RandomColour(random), 0x01203040u}) {
        ClippedLine line;
        if (ClipLineForBatch(x, y, x + d[0] * scale, y + d[1] * scale, colour, &line)) lines.push_back(line);
      }
    }
  }
  // Lines one step beyond the radius that do change the frame: leaving out
  // one of those would be a fault the other lines might not show.
  const int32_t beyond = radius + 2;
  AccumFramePtr scratch(CreateAccumFrame());
  int changing = 0;
  for (int32_t dy = -beyond; dy <= beyond && changing < 4; ++dy) {
    for (int32_t dx = -beyond; dx <= beyond && changing < 4; ++dx) {
      if (std::max(std::abs(dx), std::abs(dy)) != beyond) continue;
      ClippedLine line;
      if (!ClipLineForBatch(x, y, x + dx, y + dy, RandomColour(random), &line)) continue;
      std::memcpy(scratch.get(), reference.get(), sizeof(AccumFrame));
      {
        ScopedAccumTarget target(scratch.get());
        DrawLineScalar(line.x1, line.y1, line.x2, line.y2, line.colour);
      }
      if (std::memcmp(scratch.get(), reference.get(), sizeof(AccumFrame)) == 0) continue;
      lines.push_back(line);
      ++changing;
    }
  }
  ASSERT_GT(changing, 0);
  // A short line first, so that the common start is taken from a line
  // that is itself held back.
  std::swap(lines.front(), lines.back());
  const int n = static_cast<int>(lines.size());
  std::memset(reference.get(), 0, sizeof(AccumFrame));
  {
    ScopedAccumTarget target(reference.get());
    DrawLineBatchScalar(lines.data(), n);
  }
  AccumFramePtr candidate(CreateAccumFrame());
  for (int set : AvailableKernelSets()) {
    ASSERT_EQ(SelectKernelSet(set), 1);
    std::memset(candidate.get(), 0, sizeof(AccumFrame));
    {
      ScopedAccumTarget target(candidate.get());
      DrawLineBatch(lines.data(), n);
    }
    ASSERT_EQ(std::memcmp(candidate.get(), reference.get(), sizeof(AccumFrame)), 0) << KernelSetName(set);
  }
}

// The white square's radius: bounded by the most asked for, by the frame's
// edges and by the first pixel in its rings that is not white.
TEST(WhiteCoreRadius, StopsAtTheFirstRingThatIsNotWhiteOrLeavesTheFrame) {
  struct Case {
    int32_t x, y, most;
    int32_t darkX, darkY;  // -1: no dark pixel
    uint32_t dark;
    int32_t radius;
  };
  const Case cases[] = {
      {160, 110, 15, -1, -1, 0, 15},
      {160, 110, 0, -1, -1, 0, 0},
      {3, 110, 15, -1, -1, 0, 3},      // column x - r >= 0
      {310, 110, 15, -1, -1, 0, 6},    // column x + r + 3 <= 319
      {160, 2, 15, -1, -1, 0, 2},      // row y - r >= 0
      {160, 230, 15, -1, -1, 0, 8},    // row y + r + 1 <= 239
      {160, 110, 15, 161, 111, 0, -1},             // inside the brush itself
      {160, 110, 15, 160 + 5 + 3, 110, 0, 4},      // right column of ring 5
      {160, 110, 15, 160 - 7, 110 + 7 + 1, 0, 6},  // bottom left corner of ring 7
      {160, 110, 15, 160 + 2, 110 - 9, 0, 8},      // top row of ring 9
      {160, 110, 15, 160 + 2, 110 - 9, 0x00FFFEFFu, 8},  // one channel short of white
      {160, 110, 15, 160 + 2, 110 - 9, 0xFFFFFFFFu, 15}, // the fourth byte does not matter
  };
  AccumFramePtr frame(CreateAccumFrame());
  for (const Case& c : cases) {
    for (uint32_t& pixel : frame->pixels) pixel = 0x00FFFFFF;
    if (c.darkX >= 0) frame->pixels[c.darkY * kFrameWidth + c.darkX] = c.dark;
    EXPECT_EQ(WhiteCoreRadius(frame->pixels, c.x, c.y, c.most), c.radius)
        << c.x << "," << c.y << " dark at " << c.darkX << "," << c.darkY;
  }
}

// ClipLineForBatch followed by DrawLine is DrawClippedLine, in the effect's
// window and in the wider initial one (where an accepted segment can still
// end outside the brush's range and must be dropped).
TEST_F(LineBatchTest, ClippingForABatchIsDrawClippedLine) {
  TestRandom random(0xC1195);
  AccumFramePtr viaBatch(CreateAccumFrame());
  AccumFramePtr direct(CreateAccumFrame());
  ASSERT_EQ(SelectKernelSet(kKernelSetScalar), 1);
  const ClipRect windows[] = {{0, 316, 0, 236}, {10, 629, 10, 469}};
  for (const ClipRect& window : windows) {
    g_clipRect = window;
    for (int i = 0; i < 3000; ++i) {
      const int32_t x1 = random.Between(-300, 700);
      const int32_t y1 = random.Between(-300, 600);
      const int32_t x2 = random.Between(-300, 700);
      const int32_t y2 = random.Between(-300, 600);
      const uint32_t colour = RandomColour(random);
      std::memset(viaBatch.get(), 0, sizeof(AccumFrame));
      std::memset(direct.get(), 0, sizeof(AccumFrame));
      ClippedLine line = {-1, -2, -3, -4, 0xABCDEF};
      const ClippedLine untouched = line;
      const int accepted = ClipLineForBatch(x1, y1, x2, y2, colour, &line);
      {
        ScopedAccumTarget target(viaBatch.get());
        if (accepted) {
          ASSERT_TRUE(IsBrushPosition(line.x1, line.y1) && IsBrushPosition(line.x2, line.y2));
          ASSERT_EQ(line.colour, colour);
          DrawLineBatch(&line, 1);
        } else {
          ASSERT_EQ(std::memcmp(&line, &untouched, sizeof(line)), 0);
        }
      }
      {
        ScopedAccumTarget target(direct.get());
        DrawClippedLine(x1, y1, x2, y2, colour);
      }
      ASSERT_EQ(std::memcmp(viaBatch.get(), direct.get(), sizeof(AccumFrame)), 0)
          << x1 << "," << y1 << " - " << x2 << "," << y2;
    }
  }
}

TEST_F(LineBatchTest, NothingToDrawDrawsNothing) {
  AccumFramePtr frame(CreateAccumFrame());
  const ClippedLine line = {10, 10, 200, 100, 0x00FFFFFF};
  for (int set : AvailableKernelSets()) {
    ASSERT_EQ(SelectKernelSet(set), 1);
    {
      ScopedAccumTarget target(nullptr);
      DrawLineBatch(&line, 1);  // no frame: nothing happens
    }
    ScopedAccumTarget target(frame.get());
    DrawLineBatch(&line, 0);
    DrawLineBatch(&line, -5);
    DrawLineBatch(nullptr, 0);
    for (uint32_t pixel : frame->pixels) ASSERT_EQ(pixel, 0u) << KernelSetName(set);
  }
}

}  // namespace
