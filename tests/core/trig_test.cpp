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
  long double worstSine = 0, worstCosine = 0;
  double worstSineAt = 0, worstCosineAt = 0;
  for (double x : Arguments()) {
    long double es = UlpError(Sine(x), std::sin(static_cast<long double>(x)));
    long double ec = UlpError(Cosine(x), std::cos(static_cast<long double>(x)));
    if (es > worstSine) worstSine = es, worstSineAt = x;
    if (ec > worstCosine) worstCosine = ec, worstCosineAt = x;
  }
  EXPECT_LE(worstSine, 1.0L) << "at " << worstSineAt;
  EXPECT_LE(worstCosine, 1.0L) << "at " << worstCosineAt;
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
