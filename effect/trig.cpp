// Sine and cosine from +, -, * and / in double precision only, so that the
// rotation of the ray set is the same bits everywhere.
//
// An argument x is written as n * pi/2 + r with |r| <= pi/4, r carried as a
// pair hi + lo of doubles (about 106 significant bits); a polynomial on
// [-pi/4, pi/4] then gives sin or cos of r, and n mod 4 picks which one and
// its sign. Up to |x| < 2^20 * pi (n <= 2^21) pi/2 is subtracted in four
// pieces, the first three of 32 significant bits so that n times each is
// exact. Beyond that the fraction of x * 2/pi is formed in integer
// arithmetic, to 128 bits, from a table of the bits of 2/pi. Infinities and
// NaN give NaN.
#include "effect/trig.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "effect/bit_cast.h"

static_assert(std::numeric_limits<double>::is_iec559, "IEEE 754 doubles are assumed");

namespace {

// Near-minimax polynomials on [-pi/4, pi/4]:
//   sin x ~ x + x^3 (S1 + S2 z + ... + S6 z^5)
//   cos x ~ 1 - z/2 + z^2 (C1 + C2 z + ... + C6 z^5),   z = x^2
// with a relative approximation error below 2^-57.
constexpr double kS1 = -0x1.5555555555549p-3;
constexpr double kS2 = 0x1.111111110f8a6p-7;
constexpr double kS3 = -0x1.a01a019c161d5p-13;
constexpr double kS4 = 0x1.71de357b1fe7dp-19;
constexpr double kS5 = -0x1.ae5e68a2b9cebp-26;
constexpr double kS6 = 0x1.5d93a5acfd57cp-33;

constexpr double kC1 = 0x1.555555555554cp-5;
constexpr double kC2 = -0x1.6c16c16c15177p-10;
constexpr double kC3 = 0x1.a01a019cb1590p-16;
constexpr double kC4 = -0x1.27e4f809c52adp-22;
constexpr double kC5 = 0x1.1ee9ebdb4b1c4p-29;
constexpr double kC6 = -0x1.8fae9be8838d4p-37;

constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;

// pi/2 = kHalfPi1 + kHalfPi2 + kHalfPi3 + kHalfPi4 to about 2^-157; the
// first three hold 32 significant bits each.
constexpr double kHalfPi1 = 0x1.921fb544p+0;
constexpr double kHalfPi2 = 0x1.0b4611a6p-34;
constexpr double kHalfPi3 = 0x1.3198a2ep-69;
constexpr double kHalfPi4 = 0x1.b839a252049c1p-104;

// Below this |x| the quotient n stays at most 2^21, so n times a 32-bit
// piece fits the 53-bit significand: 2^20 * pi.
constexpr double kPieceLimit = 0x1.921fb54442d18p+21;

// The fraction of 2/pi, 32 bits a word, most significant first: word k holds
// the bits of weight 2^-(32k + 1) down to 2^-(32k + 32). 40 words reach past
// what the largest double (exponent 1023) needs.
constexpr int kTwoOverPiWordCount = 40;
constexpr uint32_t kTwoOverPiWords[kTwoOverPiWordCount] = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB,
    0xDEBBC561, 0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E,
    0xE88235F5, 0x2EBB4484, 0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B,
    0xBDF9283B, 0x1FF897FF, 0xDE05980F, 0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7,
    0x4F463F66, 0x9E5FEA2D, 0x7527BAC7, 0xEBE5F17B, 0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1,
    0x1F8D5D08, 0x56033046, 0xFC7B6BAB, 0xF0CFBC20, 0x9AF4361D,
};

// floor(pi/2 * 2^126), least significant word first.
constexpr uint32_t kHalfPiFixed[4] = {0xC06E0E68, 0x62633145, 0x10B4611A, 0x6487ED51};

// The words of 2/pi that one large reduction multiplies by: 8 words (256
// bits) leave the neglected part of the product below 2^-170 of a quadrant.
constexpr int kWindowWords = 8;

struct Reduced {
  double hi;
  double lo;
  int quadrant;  // n mod 4
};

// a + b = sum + error exactly, for any a and b.
void TwoSum(double a, double b, double& sum, double& error) {
  sum = a + b;
  double bPart = sum - a;
  double aPart = sum - bPart;
  error = (a - aPart) + (b - bPart);
}

// sin(x + tail) for |x| <= pi/4 (a hair more after rounding) and |tail|
// about an ulp of x: sin(x) + tail * cos(x), where cos(x) ~ 1 - x^2/2 is
// ample for so small a tail.
double SineKernel(double x, double tail) {
  double z = x * x;
  double poly = kS2 + z * (kS3 + z * (kS4 + z * (kS5 + z * kS6)));
  double cube = z * x;
  return x + (cube * (kS1 + z * poly) + tail * (1.0 - 0.5 * z));
}

// cos(x + tail): cos(x) - tail * sin(x), sin(x) ~ x. 1 - z/2 is rounded
// once into w and its rounding error, (1 - w) - z/2 (both steps exact), is
// added back with the small terms.
double CosineKernel(double x, double tail) {
  double z = x * x;
  double poly = kC1 + z * (kC2 + z * (kC3 + z * (kC4 + z * (kC5 + z * kC6))));
  double halfZ = 0.5 * z;
  double w = 1.0 - halfZ;
  return w + (((1.0 - w) - halfZ) + (z * z * poly - x * tail));
}

// |x| < kPieceLimit.
Reduced ReduceByPieces(double x) {
  double scaled = x * kTwoOverPi;
  int n = static_cast<int>(scaled >= 0.0 ? scaled + 0.5 : scaled - 0.5);
  double dn = n;
  // x and dn * kHalfPi1 lie within a factor of two of each other, so their
  // difference is exact; the products of dn with the 32-bit pieces are exact.
  double first = x - dn * kHalfPi1;
  double second, secondError;
  TwoSum(first, -(dn * kHalfPi2), second, secondError);
  double third, thirdError;
  TwoSum(second, -(dn * kHalfPi3), third, thirdError);
  double tail = (secondError + thirdError) - dn * kHalfPi4;
  Reduced r;
  TwoSum(third, tail, r.hi, r.lo);
  r.quadrant = n & 3;
  return r;
}

// Bits [position, position + count) of a little-endian multiword integer,
// count <= 64; bits below 0 or above the top read as 0.
uint64_t ExtractBits(const uint32_t* words, int wordCount, int position, int count) {
  uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) {
    int bit = position + i;
    uint64_t b = 0;
    if (bit >= 0 && bit < wordCount * 32) b = (words[bit / 32] >> (bit % 32)) & 1u;
    value = (value << 1) | b;
  }
  return value;
}

// Finite |x| >= kPieceLimit (any finite x would do).
//
// The effect itself never comes here: its largest angle, the z angle at the
// last reading of the 32-bit clock, is about 842,150 radians, well below
// kPieceLimit (about 3.3 million). It stays because Sine and Cosine are
// functions of every double, not of the effect's angles only: without it a
// larger argument would get a quotient n that overflows the pieces' exact
// products and a wrong value, with nothing to say so; with it every finite
// argument gets the correctly reduced one (the trig tests hold arguments up
// to 1e300 to a long-double oracle).
Reduced ReduceLarge(double x) {
  double ax = std::fabs(x);
  uint64_t bits = BitCast<uint64_t>(ax);
  int biasedExponent = static_cast<int>(bits >> 52);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  if (biasedExponent != 0) mantissa |= uint64_t{1} << 52;
  else biasedExponent = 1;
  // ax = mantissa * 2^scale.
  int scale = biasedExponent - 1075;

  // Words before `first` give x * 2/pi only multiples of 4: whole turns.
  int first = scale >= 2 ? (scale - 2) / 32 : 0;

  uint32_t window[kWindowWords];  // little-endian
  for (int i = 0; i < kWindowWords; ++i) {
    window[i] = kTwoOverPiWords[first + kWindowWords - 1 - i];
  }
  const uint32_t mantissaWords[2] = {static_cast<uint32_t>(mantissa),
                                     static_cast<uint32_t>(mantissa >> 32)};
  constexpr int kProductWords = kWindowWords + 2;
  uint32_t product[kProductWords] = {};
  for (int j = 0; j < 2; ++j) {
    uint64_t carry = 0;
    for (int i = 0; i < kWindowWords; ++i) {
      uint64_t t = uint64_t{window[i]} * mantissaWords[j] + product[i + j] + carry;
      product[i + j] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    product[kWindowWords + j] = static_cast<uint32_t>(carry);
  }

  // product * 2^-point = x * 2/pi less whole turns; point lies in 223..287.
  int point = 32 * (first + kWindowWords) - scale;
  int quadrant = static_cast<int>(ExtractBits(product, kProductWords, point, 2));
  uint64_t fracHi = ExtractBits(product, kProductWords, point - 64, 64);
  uint64_t fracLo = ExtractBits(product, kProductWords, point - 128, 64);

  // Round to the nearest quadrant: a fraction of one half or more becomes
  // the negative fraction - (1 - f).
  bool negative = (fracHi >> 63) != 0;
  if (negative) {
    quadrant += 1;
    fracLo = ~fracLo + 1;
    fracHi = ~fracHi + (fracLo == 0 ? 1 : 0);
  }

  // r = f * pi/2 with 128-bit f and pi/2: a 256-bit product of weight 2^-254.
  const uint32_t fraction[4] = {static_cast<uint32_t>(fracLo), static_cast<uint32_t>(fracLo >> 32),
                                static_cast<uint32_t>(fracHi), static_cast<uint32_t>(fracHi >> 32)};
  uint32_t angle[8] = {};
  for (int j = 0; j < 4; ++j) {
    uint64_t carry = 0;
    for (int i = 0; i < 4; ++i) {
      uint64_t t = uint64_t{fraction[i]} * kHalfPiFixed[j] + angle[i + j] + carry;
      angle[i + j] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
    angle[4 + j] = static_cast<uint32_t>(carry);
  }

  Reduced r{0.0, 0.0, 0};
  int top = -1;
  for (int w = 7; w >= 0 && top < 0; --w) {
    if (angle[w] != 0) top = w * 32 + 31 - std::countl_zero(angle[w]);
  }
  if (top >= 0) {
    uint64_t lead = ExtractBits(angle, 8, top - 63, 64);
    uint64_t next = ExtractBits(angle, 8, top - 127, 64);
    double hi = std::ldexp(static_cast<double>(lead >> 11), top - 52 - 254);
    double lo = std::ldexp(static_cast<double>(lead & 0x7FF) * 0x1p64 + static_cast<double>(next),
                           top - 127 - 254);
    TwoSum(hi, lo, r.hi, r.lo);
    if (negative) {
      r.hi = -r.hi;
      r.lo = -r.lo;
    }
  }
  r.quadrant = quadrant & 3;
  if (x < 0.0) {
    r.hi = -r.hi;
    r.lo = -r.lo;
    r.quadrant = (4 - r.quadrant) & 3;
  }
  return r;
}

Reduced Reduce(double x) {
  if (std::fabs(x) < kPieceLimit) return ReduceByPieces(x);
  return ReduceLarge(x);
}

}  // namespace

double Sine(double x) {
  if (!std::isfinite(x)) return x - x;  // NaN
  if (x == 0.0) return x;               // keeps the sign of -0
  if (std::fabs(x) <= kQuarterPi) return SineKernel(x, 0.0);
  Reduced r = Reduce(x);
  switch (r.quadrant) {
    case 0: return SineKernel(r.hi, r.lo);
    case 1: return CosineKernel(r.hi, r.lo);
    case 2: return -SineKernel(r.hi, r.lo);
    default: return -CosineKernel(r.hi, r.lo);
  }
}

double Cosine(double x) {
  if (!std::isfinite(x)) return x - x;  // NaN
  if (std::fabs(x) <= kQuarterPi) return CosineKernel(x, 0.0);
  Reduced r = Reduce(x);
  switch (r.quadrant) {
    case 0: return CosineKernel(r.hi, r.lo);
    case 1: return -SineKernel(r.hi, r.lo);
    case 2: return -CosineKernel(r.hi, r.lo);
    default: return SineKernel(r.hi, r.lo);
  }
}
