#include "effect/trig.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// Error of a double result against a long double reference, in units of
// the last place of the reference rounded to a double's precision.
long double UlpError(double got, long double truth) {
  long double magnitude = std::fabs(truth);
  int exponent = magnitude == 0.0L ? -1074 : std::ilogb(magnitude) - 52;
  if (exponent < -1074) exponent = -1074;
  long double ulp = std::ldexp(1.0L, exponent);
  return std::fabs(static_cast<long double>(got) - truth) / ulp;
}

// The reference for sine and cosine, in long double. The platform's long
// double sine and cosine are asked only on [-pi/4, pi/4], where none of
// them reduces the argument: an x87 library (mingw-w64's) reduces with the
// processor's own 66-bit pi, which is far off near multiples of pi/2 and
// for large arguments. The reduction happens here instead: up to 2^31,
// x - k * pi/2 with pi/2 in four pieces, the first three of 32 significant
// bits, so that k times each is exact in a 64-bit significand and the
// differences cancel exactly where the result is small. Beyond that, a
// table of values worked out to 4,000 bits, and the library itself where it
// gives those values (glibc's reduces exactly; an x87 library is not asked).
struct Reference {
  long double sine;
  long double cosine;
};

struct ExactValue {
  double x;
  long double sine;
  long double cosine;
};

const ExactValue kExactValues[] = {
    {1e10, -0x1.f334c7896a4e34ccp-2L, 0x1.bf098901c9319832p-1L},
    {1e15, 0x1.b76f88136ceb9c94p-1L, -0x1.06c154609d33e856p-1L},
    {1e22, -0x1.b453ab76bf3970fap-1L, 0x1.0be2cef01c8f3934p-1L},
    {1e100, -0x1.85c5e5b929358c50p-2L, 0x1.d9757496841f5268p-1L},
    {1e300, -0x1.a2c16b010e3856e4p-1L, -0x1.2699022adc4c0c24p-1L},
    {DBL_MAX, 0x1.452fc98b34e96b62p-8L, -0x1.fffe62ecfab753c0p-1L},
};

constexpr double kReductionLimit = 0x1p31;

bool LibraryGivesTheTable() {
  for (const ExactValue& v : kExactValues) {
    const long double x = v.x;
    if (std::fabs(std::sin(x) - v.sine) > std::ldexp(std::fabs(v.sine), -60)) return false;
    if (std::fabs(std::cos(x) - v.cosine) > std::ldexp(std::fabs(v.cosine), -60)) return false;
  }
  return true;
}

// 0 when x is beyond the reduction, not in the table and the library is
// not to be trusted with it.
int ReferenceAt(double x, bool trustLibrary, Reference* truth) {
  const double ax = std::fabs(x);
  const long double sign = x < 0 ? -1.0L : 1.0L;
  if (ax >= kReductionLimit) {
    for (const ExactValue& v : kExactValues) {
      if (v.x != ax) continue;
      *truth = {sign * v.sine, v.cosine};
      return 1;
    }
    if (!trustLibrary) return 0;
    *truth = {std::sin(static_cast<long double>(x)), std::cos(static_cast<long double>(x))};
    return 1;
  }
  // pi/2 to about 2^-160.
  const long double halfPi1 = 0x1.921fb544p+0L;
  const long double halfPi2 = 0x1.0b4611a6p-34L;
  const long double halfPi3 = 0x1.3198a2ep-69L;
  const long double halfPi4 = 0x1.b839a252049c1114p-104L;
  const long double twoOverPi = 0x1.45f306dc9c882a54p-1L;
  const long double k = std::nearbyint(static_cast<long double>(ax) * twoOverPi);
  const long double r = (((ax - k * halfPi1) - k * halfPi2) - k * halfPi3) - k * halfPi4;
  const long double s = std::sin(r), c = std::cos(r);
  switch (static_cast<long long>(k) & 3) {
    case 0: *truth = {sign * s, c}; break;
    case 1: *truth = {sign * c, -s}; break;
    case 2: *truth = {-sign * s, -c}; break;
    default: *truth = {-sign * c, s}; break;
  }
  return 1;
}

// A fixed stream of doubles for the sweeps.
struct Stream {
  uint64_t state = 0x9E3779B97F4A7C15u;
  double Uniform() {  // [0, 1)
    state = state * 6364136223846793005u + 1442695040888963407u;
    return static_cast<double>(state >> 11) * 0x1p-53;
  }
};

std::vector<double> Arguments() {
  std::vector<double> xs = {1e-300, 0x1p-1022, 1e-8, 1e-3, 0.1,  0.4999, 0.5,
                            0.5001, 0.51,      0.7,  0.785398163397448, 0.7853981633974484,
                            0.8,    1.0,       2.0,  3.0,  3.14159, 4.0, 10.0,
                            100.0,  842150.0,  842150.25, 1e6, 3294198.0, 3294199.0,
                            1e7,    1e10,      1e15, 1e22, 1e100, 1e300, DBL_MAX};
  // Nearest doubles to multiples of pi/2 and their neighbours: the reduced
  // argument is then tiny and every bit of the reduction shows.
  const long double halfPi = 1.570796326794896619231321691639751442L;
  const long long multiples[] = {1, 2, 3, 4, 5, 7, 10, 100, 355, 710, 1000, 99999, 536130,
                                 1000000, 2097151, 2097152, 4000000, 123456789};
  for (long long n : multiples) {
    double x = static_cast<double>(static_cast<long double>(n) * halfPi);
    xs.push_back(x);
    xs.push_back(std::nextafter(x, 0.0));
    xs.push_back(std::nextafter(x, DBL_MAX));
  }
  Stream s;
  for (int i = 0; i < 20000; ++i) xs.push_back(s.Uniform() * 7.0);          // one turn
  for (int i = 0; i < 20000; ++i) xs.push_back(s.Uniform() * 1e6);          // the angles' range
  for (int i = 0; i < 20000; ++i) xs.push_back(static_cast<float>(s.Uniform() * 842150.0));
  for (int i = 0; i < 5000; ++i) xs.push_back(std::ldexp(1.0 + s.Uniform(), -30 + i % 90));
  const size_t count = xs.size();
  for (size_t i = 0; i < count; ++i) xs.push_back(-xs[i]);
  return xs;
}

TEST(Trig, WithinOneUlpOfLongDoubleReference) {
  if (LDBL_MANT_DIG < 64) GTEST_SKIP() << "long double is no wider than double here";
  const bool trustLibrary = LibraryGivesTheTable();
  long double worstSine = 0, worstCosine = 0;
  double worstSineAt = 0, worstCosineAt = 0;
  size_t unchecked = 0;
  for (double x : Arguments()) {
    Reference truth;
    if (!ReferenceAt(x, trustLibrary, &truth)) {
      ++unchecked;
      continue;
    }
    long double es = UlpError(Sine(x), truth.sine);
    long double ec = UlpError(Cosine(x), truth.cosine);
    if (es > worstSine) worstSine = es, worstSineAt = x;
    if (ec > worstCosine) worstCosine = ec, worstCosineAt = x;
  }
  EXPECT_LE(worstSine, 1.0L) << "at " << worstSineAt;
  EXPECT_LE(worstCosine, 1.0L) << "at " << worstCosineAt;
  // Only the sweep's arguments between 2^31 and 2^60 can go unchecked, and
  // only where the library had to be passed over.
  EXPECT_LT(unchecked, 4000u);
  if (trustLibrary) {
    EXPECT_EQ(unchecked, 0u);
  }
}

TEST(Trig, ExactValuesAndSymmetry) {
  EXPECT_EQ(Sine(0.0), 0.0);
  EXPECT_FALSE(std::signbit(Sine(0.0)));
  EXPECT_TRUE(std::signbit(Sine(-0.0)));
  EXPECT_EQ(Cosine(0.0), 1.0);
  EXPECT_EQ(Cosine(-0.0), 1.0);
  EXPECT_EQ(Sine(1e-300), 1e-300);  // sin x = x below half an ulp of x^3/6
  for (double x : {0.3, 1.0, 2.5, 100.0, 842150.0, 5e6, 1e22}) {
    EXPECT_EQ(Sine(-x), -Sine(x)) << x;
    EXPECT_EQ(Cosine(-x), Cosine(x)) << x;
  }
}

TEST(Trig, NonFiniteGivesNaN) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double x : {inf, -inf, nan}) {
    EXPECT_TRUE(std::isnan(Sine(x))) << x;
    EXPECT_TRUE(std::isnan(Cosine(x))) << x;
  }
}

}  // namespace
