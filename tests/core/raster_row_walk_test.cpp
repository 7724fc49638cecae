// The exact integer shortcuts of the row brushes against the walk they
// stand for, over every case the brush precondition allows.
#include <gtest/gtest.h>

#include <cstdint>

#include "raster/line_walk.h"
#include "raster/row_brush.h"

namespace {

// last(t) of a flat walk by a second route, as an oracle: from row to row
// it advances by the quotient and remainder of 65536 / a, with no division
// per row.
struct RowRecurrence {
  uint32_t a, quotient, remainder;
  uint32_t lastStep;  // last(t) for the coming row t
  uint32_t rest;      // (t * 65536 + e) % a
};

RowRecurrence BeginRowRecurrence(const FlatWalk& f) {
  RowRecurrence r{};
  r.a = f.a;
  r.quotient = 65536u / f.a;
  r.remainder = 65536u % f.a;
  // last(0) = e / a: 0 walking up; walking down 65535 / a, which is one
  // less than 65536 / a exactly when a divides 65536.
  if (!f.up) {
    r.lastStep = r.remainder == 0 ? r.quotient - 1 : r.quotient;
    r.rest = r.remainder == 0 ? r.a - 1 : r.remainder - 1;
  }
  return r;
}

// last(t), then on to row t + 1: last(t + 1) = last(t) + quotient, plus 1
// when the remainders carry.
int32_t NextRowLast(RowRecurrence& r) {
  const int32_t last = static_cast<int32_t>(r.lastStep);
  r.rest += r.remainder;
  const bool carry = r.rest >= r.a;
  r.rest = carry ? r.rest - r.a : r.rest;
  r.lastStep += r.quotient + (carry ? 1u : 0u);
  return last;
}

// Every pair of byte values in every byte of the word, the others random.
TEST(RowWalk, SaturatingWordAddIsPerByte) {
  uint32_t noise = 0x9E3779B9u;
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t b = 0; b < 256; ++b) {
      noise = noise * 1664525u + 1013904223u;
      const int shift = static_cast<int>(noise >> 30) * 8;
      const uint32_t otherA = noise & ~(0xFFu << shift);
      const uint32_t otherB = (noise * 2654435761u) & ~(0xFFu << shift);
      const uint32_t sum = AddBytesSaturated(otherA | a << shift, otherB | b << shift);
      for (int byte = 0; byte < 32; byte += 8) {
        const uint32_t x = ((otherA | a << shift) >> byte) & 0xFF;
        const uint32_t y = ((otherB | b << shift) >> byte) & 0xFF;
        const uint32_t expected = x + y > 255 ? 255 : x + y;
        ASSERT_EQ((sum >> byte) & 0xFF, expected) << a << " + " << b << " byte " << byte / 8;
      }
    }
  }
}

// d * 65536 / n by reciprocal for every step count and every minor-axis
// distance, both signs.
TEST(RowWalk, ReciprocalIncrementsEqualTheDivision) {
  for (int32_t n = 1; n <= kMaxReciprocalSteps; ++n) {
    for (int32_t d = -n; d <= n; ++d) {
      ASSERT_EQ(StepIncrement(d, n), (d * 65536) / n) << d << " / " << n;
    }
  }
}

TEST(RowWalk, RowsWalkEqualsTheLineWalk) {
  const int32_t ends[][4] = {{0, 0, 316, 238}, {316, 238, 0, 0}, {5, 5, 6, 5},   {7, 3, 7, 3},
                             {0, 0, 3, 1},     {3, 1, 0, 0},     {10, 200, 9, 0}, {300, 10, 0, 11}};
  for (const auto& e : ends) {
    const LineWalk expected = BeginLineWalk(e[0], e[1], e[2], e[3]);
    const LineWalk actual = BeginRowsWalk(e[0], e[1], e[2], e[3]);
    EXPECT_EQ(actual.steps, expected.steps);
    if (expected.steps == 0) continue;
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.xinc, expected.xinc);
    EXPECT_EQ(actual.yinc, expected.yinc);
  }
}

// For every flat line shape (every step count, every smaller row distance,
// both directions): the last step on each brush row from the recurrence
// equals the one found by walking, and no run is longer than longestRun.
TEST(RowWalk, FlatRowBoundariesEqualTheWalk) {
  for (int32_t n = 2; n <= 316; ++n) {
    const int32_t most = n - 1 < 238 ? n - 1 : 238;  // rows 0 .. 238 only
    for (int32_t dy = -most; dy <= most; ++dy) {
      const int32_t y1 = dy < 0 ? 238 : 0;
      const LineWalk walk = BeginRowsWalk(0, y1, n, y1 + dy);
      const FlatWalk f = BeginFlatWalk(walk, y1);
      RowRecurrence recurrence = BeginRowRecurrence(f);
      // Walk the steps: the brush row (counted along the walk) of each.
      int32_t row = 0;
      int32_t runLength = 0;
      uint32_t y = walk.y;
      for (int32_t k = 0; k < walk.steps; ++k, y += walk.yinc) {
        const int32_t rowHere = dy < 0 ? y1 - static_cast<int32_t>(y >> 16) : static_cast<int32_t>(y >> 16) - y1;
        if (rowHere != row) {
          ASSERT_EQ(rowHere, row + 1) << n << ", " << dy;
          ASSERT_EQ(NextRowLast(recurrence), k - 1) << n << ", " << dy << " row " << row;
          row = rowHere;
          runLength = 0;
        }
        ++runLength;
        ASSERT_LE(static_cast<uint32_t>(runLength), f.longestRun) << n << ", " << dy;
      }
      ASSERT_EQ(row, f.lastRow) << n << ", " << dy;
    }
  }
}

// The scaled form of the row boundaries (one shift a row) against the
// recurrence, for every flat shape on the frame: every row of every line.
TEST(RowWalk, ScaledRowBoundariesEqualTheRecurrence) {
  for (int32_t n = 2; n <= 316; ++n) {
    const int32_t most = n - 1 < 238 ? n - 1 : 238;
    for (int32_t dy = -most; dy <= most; ++dy) {
      if (dy == 0) continue;
      const int32_t y1 = dy < 0 ? 238 : 0;
      const LineWalk walk = BeginRowsWalk(0, y1, n, y1 + dy);
      FlatWalk scaled = BeginFlatWalk(walk, y1);
      RowRecurrence recurrence = BeginRowRecurrence(scaled);
      for (int32_t t = 0; t < scaled.lastRow; ++t) {
        ASSERT_EQ(NextRowLastScaled(scaled), NextRowLast(recurrence)) << n << ", " << dy << " row " << t;
      }
    }
  }
}

}  // namespace
