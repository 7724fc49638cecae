#include "raster/draw_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "effect/kernel_sets.h"
#include "raster/pixel_frames.h"
#include "tests/core/kernel_set_support.h"
#include "tests/core/raster_test_support.h"

namespace {

using Brush = KernelTwin<DrawLineFunction>;

// Every test runs on the reference, each twin and the dispatcher.
class DrawLineTest : public KernelTwinTest<DrawLineFunction> {
 protected:
  void Draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
    Twin()(x1, y1, x2, y2, colour);
  }
};

INSTANTIATE_TEST_SUITE_P(Brushes, DrawLineTest,
                         ::testing::Values(Brush{"scalar", DrawLineScalar, kKernelSetScalar},
                                           Brush{"straight", KernelsOf(kKernelSetStraight).brush, kKernelSetStraight},
                                           Brush{"rows", KernelsOf(kKernelSetRows).brush, kKernelSetRows},
                                           Brush{"avx2rows", KernelsOf(kKernelSetAvx2Rows).brush, kKernelSetAvx2Rows},
                                           Brush{"avx512rows", KernelsOf(kKernelSetAvx512Rows).brush, kKernelSetAvx512Rows},
                                           Brush{"selected", DrawLine, kKernelSetScalar}),
                         KernelTwinName());

// The expected frame: every byte summed without limit, then capped at 255.
// Since all addends are non-negative this is what per-byte saturation gives
// in any order.
class ExpectedFrame {
 public:
  explicit ExpectedFrame(const AccumFrame& start) : sums_(kFramePixels * 4) {
    for (int i = 0; i < kFramePixels; ++i) {
      for (int b = 0; b < 4; ++b) sums_[i * 4 + b] = (start.pixels[i] >> (8 * b)) & 0xFF;
    }
  }
  void AddBrush(int px, int py, uint32_t colour) {
    const uint32_t half = (colour >> 1) & 0x7F7F7F;
    const uint32_t addends[4] = {half, colour, colour, half};
    for (int row = py; row <= py + 1; ++row) {
      for (int column = 0; column < 4; ++column) {
        const int i = row * kFrameWidth + px + column;
        for (int b = 0; b < 4; ++b) sums_[i * 4 + b] += (addends[column] >> (8 * b)) & 0xFF;
      }
    }
  }
  uint32_t Pixel(int i) const {
    uint32_t v = 0;
    for (int b = 0; b < 4; ++b) v |= static_cast<uint32_t>(std::min(sums_[i * 4 + b], 255)) << (8 * b);
    return v;
  }

 private:
  std::vector<int> sums_;
};

void FillBackground(AccumFrame* frame) {
  for (int i = 0; i < kFramePixels; ++i) {
    const uint32_t level = static_cast<uint32_t>(i * 7) & 0x3F;
    frame->pixels[i] = level << 16 | (level ^ 0x15) << 8 | (level ^ 0x2A);
  }
}

struct Position {
  int px, py;
};

struct PositionCase {
  int32_t x1, y1, x2, y2;
  std::vector<Position> positions;
};

// The brush lands on the start point, never on the end point, one pixel a
// step on the major axis; on the minor axis the truncated 16.16 increment
// makes a segment and its reverse cover different positions.
const PositionCase kPositionCases[] = {
    {7, 7, 7, 7, {}},
    {5, 5, 6, 5, {{5, 5}}},
    {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 0}}},
    {3, 1, 0, 0, {{3, 1}, {2, 0}, {1, 0}}},
    {0, 0, 3, 2, {{0, 0}, {1, 0}, {2, 1}}},
    {3, 2, 0, 0, {{3, 2}, {2, 1}, {1, 0}}},
    {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
    // The increment 4 * 65536 / 6 = 43690.67 truncates to 43690, so step 3
    // ends just below row 2; -2 * 65536 / 6 truncates to -21845, so step 3
    // ends just above row 1.
    {0, 0, 6, 4, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 3}}},
    {6, 2, 0, 0, {{6, 2}, {5, 1}, {4, 1}, {3, 1}, {2, 0}, {1, 0}}},
    {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
    {0, 0, 0, 3, {{0, 0}, {0, 1}, {0, 2}}},
    {100, 50, 97, 40, {{100, 50}, {99, 49}, {99, 48}, {99, 47}, {98, 46}, {98, 45}, {98, 44}, {97, 43}, {97, 42}, {97, 41}}},
};

TEST_P(DrawLineTest, AddsTheBrushAtEachPositionAndNowhereElse) {
  constexpr uint32_t kColour = 0x00080402;  // half 0x00040201: every addend shows
  for (const PositionCase& c : kPositionCases) {
    InstalledAccumFrame frame;
    FillBackground(frame.Frame());
    ExpectedFrame expected(*frame.Frame());
    for (const Position& p : c.positions) expected.AddBrush(p.px, p.py, kColour);
    Draw(c.x1, c.y1, c.x2, c.y2, kColour);
    for (int i = 0; i < kFramePixels; ++i) {
      ASSERT_EQ(frame.Frame()->pixels[i], expected.Pixel(i))
          << "(" << c.x1 << "," << c.y1 << ")-(" << c.x2 << "," << c.y2 << ") pixel " << i % kFrameWidth << ","
          << i / kFrameWidth;
    }
  }
}

struct RowCase {
  uint32_t colour;
  uint32_t columns[7];  // columns 0..6 of rows 0 and 1
};

TEST_P(DrawLineTest, PixelValuesOfAShortHorizontalSegment) {
  const RowCase cases[] = {
      {0x00203040, {0x00101820, 0x00304860, 0x005078A0, 0x006090C0, 0x005078A0, 0x00304860, 0x00101820}},
      // Each byte stops at 255.
      {0x00C0C0C0, {0x00606060, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00606060}},
      // The half colour drops the remainder: channels of 1 give h = 0.
      {0x00010101, {0, 0x00010101, 0x00020202, 0x00020202, 0x00020202, 0x00010101, 0}},
      {0x00FF01FE, {0x007F007F, 0x00FF01FF, 0x00FF02FF, 0x00FF02FF, 0x00FF02FF, 0x00FF01FF, 0x007F007F}},
  };
  for (const RowCase& c : cases) {
    InstalledAccumFrame frame;
    Draw(0, 0, 4, 0, c.colour);
    for (int y = 0; y < kFrameHeight; ++y) {
      for (int x = 0; x < kFrameWidth; ++x) {
        const uint32_t want = (y < 2 && x < 7) ? c.columns[x] : 0;
        ASSERT_EQ(frame.At(x, y), want) << std::hex << c.colour << std::dec << " at " << x << "," << y;
      }
    }
  }
}

TEST_P(DrawLineTest, SaturatesEachByteOnItsOwnAndNeverTouchesTheFourthByte) {
  InstalledAccumFrame frame;
  frame.At(0, 0) = 0x0000F0FA;
  Draw(0, 0, 1, 0, 0x00000020);  // adds h = 0x10 to column 0
  EXPECT_EQ(frame.At(0, 0), 0x0000F0FFu);
  EXPECT_EQ(frame.At(0, 1), 0x00000010u);

  for (int i = 0; i < 40; ++i) Draw(0, 10 + i, 316, 238 - i, 0x00FFFFFF);
  for (uint32_t pixel : frame.Frame()->pixels) ASSERT_EQ(pixel >> 24, 0u);
}

// The brush at the largest position fills the frame's last columns and rows
// exactly; the words just before and after the frame stay untouched.
TEST_P(DrawLineTest, BrushAtTheFrameEdgeStaysInsideTheFrame) {
  struct GuardedFrame {
    uint32_t before[64];
    AccumFrame frame;
    uint32_t after[64];
  };
  constexpr uint32_t kGuard = 0xA5A5A5A5;
  auto guarded = std::make_unique<GuardedFrame>();
  std::fill(std::begin(guarded->before), std::end(guarded->before), kGuard);
  std::fill(std::begin(guarded->after), std::end(guarded->after), kGuard);
  std::fill(std::begin(guarded->frame.pixels), std::end(guarded->frame.pixels), 0u);
  ScopedAccumTarget target(&guarded->frame);

  // One brush at each extreme position.
  const Position corners[] = {{0, 0}, {316, 0}, {0, 238}, {316, 238}};
  ExpectedFrame expected(guarded->frame);
  for (const Position& p : corners) {
    Draw(p.px, p.py, p.px == 0 ? 1 : 315, p.py, 0x00808080);
    expected.AddBrush(p.px, p.py, 0x00808080);
  }
  for (int i = 0; i < kFramePixels; ++i) ASSERT_EQ(guarded->frame.pixels[i], expected.Pixel(i)) << i;
  EXPECT_EQ(guarded->frame.pixels[kFramePixels - 1], 0x00404040u);

  // Long segments along the last brush column and row, and from the corner.
  Draw(316, 0, 316, 238, 0x00FFFFFF);
  Draw(0, 238, 316, 238, 0x00FFFFFF);
  Draw(316, 238, 0, 0, 0x00FFFFFF);
  for (uint32_t word : guarded->before) ASSERT_EQ(word, kGuard);
  for (uint32_t word : guarded->after) ASSERT_EQ(word, kGuard);
}

}  // namespace
