/*
 * Checks the ray set and its random generator against known values and against a second
 * derivation. DrawNumber computes a draw directly from its position, Drafted passes those draws to
 * DraftRay eight at a time, and the tests compare the drafts with constants and with what
 * GenerateRays stored in g_rayDir and g_rayColour. Those arrays and g_randomState are shared: the
 * suite fills them once from state 1, and a test that disturbs them has to put them back.
 */
#include "effect/ray_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Draw number n (from 0) of the generator from its start state 1, found
// without running the generator: n + 1 steps of the affine map
// s -> 214013 s + 2531011 (mod 2^32) composed by repeated squaring.
int DrawNumber(uint64_t n) {
  uint32_t mul = 1, add = 0;                 // the steps so far: s -> mul s + add
  uint32_t stepMul = 214013u, stepAdd = 2531011u;  // 2^k steps
  // Each set bit of the step count applies the map for that power of two. For n = 0 a single step
  // gives mul = 214013 and add = 2531011, so the state is 2745024 and the draw is 2745024 >> 16 =
  // 41.
  for (uint64_t steps = n + 1; steps != 0; steps >>= 1) {
    if (steps & 1) {
      add = stepMul * add + stepAdd;
      mul = stepMul * mul;
    }
    // Applying the step map to itself gives m * (m * s + a) + a, so the new addend is m * a + a.
    // It needs the old stepMul and must be updated first.
    stepAdd = stepMul * stepAdd + stepAdd;
    stepMul = stepMul * stepMul;
  }
  const uint32_t state = mul * 1u + add;
  return static_cast<int>((state >> 16) & 0x7FFFu);
}

struct DraftedSet {
  std::vector<RayDraft> drafts;
  std::vector<int> draws;  // 8 per ray
};

// The drafts of the set in the draw order the ray set is defined by: ray i
// is drafted from draws 8i to 8i + 7, in that order.
const DraftedSet& Drafted() {
  // Built on first use and then shared. Its draws come from DrawNumber, so building it takes none
  // from g_randomState.
  static const DraftedSet set = [] {
    DraftedSet s;
    for (int i = 0; i < kRayCount; ++i) {
      int draws[8];
      for (int j = 0; j < 8; ++j) {
        draws[j] = DrawNumber(8 * static_cast<uint64_t>(i) + j);
        s.draws.push_back(draws[j]);
      }
      RayDraft draft;
      DraftRay(draws, &draft);
      s.drafts.push_back(draft);
    }
    return s;
  }();
  return set;
}

class RaySet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_randomState = 1;
    GenerateRays();
  }
};

TEST_F(RaySet, GeneratorStartsWithKnownDraws) {
  const int expected[10] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Drafted().draws[i], expected[i]) << i;
  // The generator itself, from its start state, and far into its sequence.
  const uint32_t saved = g_randomState;
  g_randomState = 1;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(NextRandom(), expected[i]) << i;
  for (int i = 10; i < 12000; ++i) ASSERT_EQ(NextRandom(), DrawNumber(i)) << i;
  // SecondCallContinuesTheSequence relies on the state left by GenerateRays; leaving it at 1 or
  // elsewhere would make the tests depend on their order.
  g_randomState = saved;
}

TEST_F(RaySet, Ray0StepByStep) {
  const RayDraft& d = Drafted().drafts[0];
  // A, B and C are the draws 41, 18467 and 6334 less 16384. Four times the root of the sum is
  // 77194.30; taking off draws 26500 and 19169 in turn leaves 50694.30 and 31525.30, and -16343 /
  // 31525.30 = -0.5184.
  EXPECT_EQ(d.squaredSum, 372435038.0);  // A = -16343, B = 2083, C = -10050
  EXPECT_EQ(d.scaledLength, 77194.3046875f);
  EXPECT_EQ(d.shortenedLength, 50694.3046875f);
  EXPECT_EQ(d.divisor, 31525.3046875);
  EXPECT_EQ(d.unit.x, -0.518408954f);
  EXPECT_EQ(d.unit.y, 0.066073902f);
  EXPECT_EQ(d.unit.z, -0.318791538f);
}

struct StoredRay {
  int index;
  uint32_t colour;
  float x, y, z;
};

TEST_F(RaySet, StoredRays) {
  const StoredRay rays[] = {
      {0, 0x00131718, -176.259048f, 22.465126f, -108.389122f},
      {1, 0x00252010, 213.635284f, 163.185196f, -215.67511f},
      {10, 0x00150F1C, 110.330002f, -127.874001f, 261.799988f},
      {1499, 0x001E2524, 138.039993f, 233.75f, 110.330002f},
  };
  // The stored direction is 340 times the draft's unit vector: for ray 0, -0.518408954 * 340 =
  // -176.259.
  for (const StoredRay& r : rays) {
    EXPECT_EQ(g_rayColour[r.index], r.colour) << r.index;
    EXPECT_EQ(g_rayDir[r.index].x, r.x) << r.index;
    EXPECT_EQ(g_rayDir[r.index].y, r.y) << r.index;
    EXPECT_EQ(g_rayDir[r.index].z, r.z) << r.index;
  }
  // The low byte is 0 although its channel value is about -2.73, so a conversion that wrapped a
  // negative value would show here.
  EXPECT_EQ(g_rayColour[57], 0x001D2300u);
}

TEST_F(RaySet, GenerateRaysStoresTheDrafts) {
  for (int i = 0; i < kRayCount; ++i) {
    const RayDraft& d = Drafted().drafts[i];
    ASSERT_EQ(g_rayColour[i], d.colour) << i;
    ASSERT_EQ(g_rayDir[i].x, d.dir.x) << i;
    ASSERT_EQ(g_rayDir[i].y, d.dir.y) << i;
    ASSERT_EQ(g_rayDir[i].z, d.dir.z) << i;
  }
}

TEST_F(RaySet, DivisorFloor) {
  const std::vector<RayDraft>& drafts = Drafted().drafts;
  int firstFloored = -1, floored = 0;
  for (int i = 0; i < kRayCount; ++i) {
    EXPECT_GE(drafts[i].divisor, 10000.0) << i;
    // Exact comparison works because a divisor below the floor is replaced by 10000.0 itself.
    if (drafts[i].divisor == 10000.0) {
      if (firstFloored < 0) firstFloored = i;
      ++floored;
    }
  }
  EXPECT_EQ(firstFloored, 10);
  EXPECT_EQ(floored, 311);
  // With the floor in force the components are the centred draws over 10000, here 3245, -3761 and
  // 7700.
  const RayDraft& d = drafts[10];
  EXPECT_EQ(d.unit.x, 0.324499995f);
  EXPECT_EQ(d.unit.y, -0.376100004f);
  EXPECT_EQ(d.unit.z, 0.769999981f);
}

TEST_F(RaySet, ChannelsAndLengths) {
  const std::vector<RayDraft>& drafts = Drafted().drafts;
  int negative = 0, belowOne = 0;
  uint32_t maxChannel[3] = {0, 0, 0};
  double shortest = 1e9, longest = 0;
  for (int i = 0; i < kRayCount; ++i) {
    const RayDraft& d = drafts[i];
    bool anyNegative = false, anyBelowOne = false;
    for (int c = 0; c < 3; ++c) {
      if (d.channelValue[c] < 0) anyNegative = true;
      else if (d.channelValue[c] < 1) anyBelowOne = true;
      uint32_t channel = (g_rayColour[i] >> (16 - 8 * c)) & 0xFF;
      if (channel > maxChannel[c]) maxChannel[c] = channel;
    }
    negative += anyNegative;
    // A ray with a negative channel is counted only there, which keeps the two counts disjoint.
    belowOne += !anyNegative && anyBelowOne;
    EXPECT_EQ(g_rayColour[i] >> 24, 0u) << i;
    double length = std::sqrt(double{d.unit.x} * d.unit.x + double{d.unit.y} * d.unit.y +
                              double{d.unit.z} * d.unit.z);
    shortest = std::fmin(shortest, length);
    longest = std::fmax(longest, length);
  }
  EXPECT_EQ(negative, 14);
  EXPECT_EQ(belowOne, 4);
  EXPECT_NEAR(drafts[57].channelValue[2], -2.7296, 1e-4);
  EXPECT_EQ(maxChannel[0], 50u);
  EXPECT_EQ(maxChannel[1], 50u);
  EXPECT_EQ(maxChannel[2], 53u);
  // The unit vectors are not of length 1, as the divisor is not the vector's own length: ray 0 has
  // 19298.58 / 31525.30, about 0.61.
  EXPECT_NEAR(shortest, 0.167, 5e-4);
  EXPECT_NEAR(longest, 1.832, 5e-4);
}

TEST_F(RaySet, ZeroVectorHasNoDivisionByZero) {
  // 16384 centres to 0, so the length and both deductions are 0 and only the floor keeps the
  // divisor from being 0. The last three draws show that a channel starts from the low four bits:
  // 25 gives 9 and 32767 gives 15.
  const int draws[8] = {16384, 16384, 16384, 0, 0, 5, 16 + 9, 32767};
  RayDraft d;
  DraftRay(draws, &d);
  EXPECT_EQ(d.divisor, 10000.0);
  EXPECT_EQ(d.unit.x, 0.0f);
  EXPECT_EQ(d.unit.y, 0.0f);
  EXPECT_EQ(d.unit.z, 0.0f);
  EXPECT_EQ(d.dir.x, 0.0f);
  EXPECT_EQ(d.colour, 0x0015191Fu);  // 5 + 16, 9 + 16, 15 + 16
}

TEST_F(RaySet, SecondCallContinuesTheSequence) {
  // The state is not reset, so ray 0 now comes from the draws after the first set's.
  GenerateRays();
  EXPECT_NE(g_rayDir[0].x, Drafted().drafts[0].dir.x);
  g_randomState = 1;
  GenerateRays();  // leave the set as the program has it
  EXPECT_EQ(g_rayDir[0].x, Drafted().drafts[0].dir.x);
}

}  // namespace
