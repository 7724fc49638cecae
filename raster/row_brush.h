// The row-sum brush shared by the SIMD kernels that use it. Instead of adding
// the 4 x 2 brush at every position (each brush row then overlaps the one
// stored just before it, so every load waits for that store), a line's
// contributions to one frame row are summed in registers and added to the
// row once, in chunks of Lanes::kLanes pixels that never overlap.
//
// Why the result is exact: every addend is non-negative, and for
// non-negative bytes saturating addition is associative:
//   min(255, min(255, a + b) + c) == min(255, a + b + c).
// So a row sum may itself be formed with saturating byte adds, and adding it
// to the frame with one more saturating add leaves every byte at
// min(255, start + everything the line adds to it), exactly what adding the
// brush position by position gives. The order of the lines is unchanged.
//
// Lanes supplies the vector type Vec, kLanes (pixels per chunk, 4 or 8),
// Load, Store, AddSat (per-byte unsigned saturating add), with four lanes
// AddLowWords(p, v) (v's first two words added to p[0] and p[1] as one
// 64-bit access), with eight lanes Choose(a, b, flag) (a for flag 0, b for
// 1, without a branch) and Brush, built
// once per line from the colour, which gives the sums of one chunk:
//   Pattern(kind, offset): words offset .. offset + kLanes - 1 of the
//     pattern of a short kind (offset 0, or 0 and 4 with four lanes);
//   RunChunk(kind, fromLo, fromHi): the chunk that starts fromLo columns
//     right of the row's first position and fromHi right of its last
//     (a flat line calls PrepareRuns first);
//   ShortRun(count, chunk): chunk number chunk of the 8 words of sums of a
//     run of 1 .. kShortRunMax positions (after PrepareShortRuns).
// StripBrush below is a Brush that reads the sums from two small strips
// (Lanes then supplies Min, the brush words Sums from MakeSums(colour), and
// BuildPatterns and BuildRuns, which write the strips). Each file instantiates the
// templates with its own Lanes type in an unnamed namespace, so every
// instantiation stays private to the file and its instruction set.
#pragma once
#include <bit>
#include <cstdint>

#include "raster/draw_line.h"
#include "raster/line_walk.h"
#include "raster/pixel_frames.h"

// One frame row of a line receives the positions of two consecutive brush
// rows (the upper row of the brush at py and the lower one at py - 1). Those
// positions are either
//   kRowDouble: twice the same column (steep lines only),     2h 2c 2c 2h
//   kRowSingle: one column (the first and last rows),          h c c h
//   kRowPair:   two adjacent columns,                          h h+c 2c c+h h
//   kRowRun:    three or more adjacent columns (flat lines): a box filter.
// Every sum is saturated per byte (2h stands for min(255, h + h) and so on).
constexpr int kRowDouble = 0;
constexpr int kRowSingle = 1;
constexpr int kRowPair = 2;
constexpr int kRowRun = 3;

// The left strip holds one 8-word pattern per row kind, at kind * 8, then
// the rising edge of a run over 16 words: h, h+c, h+2c, then "full"
// (2h + 2c) everywhere. The right strip holds the falling edge of a run read
// from the right: full for words 0 .. kLanes - 1, then h+2c, h+c, h, then 0.
constexpr int kLeftStripWords = 40;
constexpr int kRightStripWords = 24;

// A run of at most 5 positions has its whole row sum within 8 words.
constexpr int32_t kShortRunWords = 8;

// min(255, a + b) in each byte, without a loop: the low seven bits of each
// byte add without crossing into the next byte; a byte overflows when two of
// its top bit, the other's top bit and the carry out of its low bits are set.
static inline uint32_t AddBytesSaturated(uint32_t a, uint32_t b) {
  const uint32_t low = (a & 0x7F7F7F7Fu) + (b & 0x7F7F7F7Fu);
  const uint32_t top = (a ^ b) & 0x80808080u;
  const uint32_t overflow = ((a & b & 0x80808080u) | (low & top)) >> 7;
  return (low ^ top) | overflow * 0xFFu;
}

// The walk's increments without a division (a line's two divisions cost
// more than drawing a short line): for 1 <= n <= kMaxReciprocalSteps and
// 0 <= v < 2^25, v / n == (v * r) >> 34 with r = ceil(2^34 / n). Writing r
// as 2^34 / n + e / n (0 <= e < n), the product is v / n + v * e / (n * 2^34),
// and v * e stays below 2^34, so the extra part is less than 1 / n and never
// reaches the next integer. |d| * 65536 < 2^25 for every |d| <= n <= 320.
constexpr int32_t kMaxReciprocalSteps = 320;

struct StepReciprocals {
  uint64_t of[kMaxReciprocalSteps + 1];
};

static constexpr StepReciprocals MakeStepReciprocals() {
  StepReciprocals r{};
  for (int32_t n = 1; n <= kMaxReciprocalSteps; ++n) {
    r.of[n] = ((uint64_t{1} << 34) + static_cast<uint64_t>(n) - 1) / static_cast<uint64_t>(n);
  }
  return r;
}

static constexpr StepReciprocals kStepReciprocals = MakeStepReciprocals();

// d * 65536 / n, truncated toward zero, for |d| <= n <= kMaxReciprocalSteps.
static inline int32_t StepIncrement(int32_t d, int32_t n) {
  const uint64_t v = static_cast<uint64_t>(d < 0 ? -d : d) << 16;
  const int32_t q = static_cast<int32_t>((v * kStepReciprocals.of[n]) >> 34);
  return d < 0 ? -q : q;
}

// BeginLineWalk's result, with the increments from the reciprocals where the
// step count allows (always, within DrawLine's precondition). The major axis
// moves exactly one pixel a step (StepIncrement(+-n, n) is +-65536), so only
// the minor axis needs the reciprocal.
static inline LineWalk BeginRowsWalk(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int32_t dx = x2 - x1;
  const int32_t dy = y2 - y1;
  const int32_t adx = dx < 0 ? -dx : dx;
  const int32_t ady = dy < 0 ? -dy : dy;
  const int32_t steps = adx > ady ? adx : ady;
  if (steps > kMaxReciprocalSteps) return BeginLineWalk(x1, y1, x2, y2);
  LineWalk walk{};
  walk.steps = steps;
  if (steps == 0) return walk;
  walk.x = static_cast<uint32_t>(x1) << 16;
  walk.y = static_cast<uint32_t>(y1) << 16;
  if (adx > ady) {
    walk.xinc = dx > 0 ? 65536u : 0u - 65536u;
    walk.yinc = static_cast<uint32_t>(StepIncrement(dy, steps));
  } else {
    walk.xinc = static_cast<uint32_t>(StepIncrement(dx, steps));
    walk.yinc = dy > 0 ? 65536u : 0u - 65536u;
  }
  return walk;
}

// The brush words of a colour and the saturated sums the strips are made of.
struct BrushWords {
  uint32_t h, c;   // half colour and colour
  uint32_t hh;     // 2h
  uint32_t cc;     // 2c
  uint32_t hc;     // h + c
  uint32_t hcc;    // h + 2c
  uint32_t full;   // 2h + 2c: every column of the brush over one pixel
};

// A Sums with the members of BrushWords, as words or as vectors holding one
// word in every lane, from h and c with add, a per-byte saturating addition.
template <class Sums, class W, class Add>
static inline Sums MakeBrushSums(W h, W c, Add add) {
  Sums w;
  w.h = h;
  w.c = c;
  w.hh = add(w.h, w.h);
  w.cc = add(w.c, w.c);
  w.hc = add(w.h, w.c);
  w.hcc = add(w.hc, w.c);
  w.full = add(w.hcc, w.h);
  return w;
}

static inline BrushWords MakeBrushWords(uint32_t colour) {
  return MakeBrushSums<BrushWords>(HalfColour(colour), colour, AddBytesSaturated);
}

static inline int32_t MinInt(int32_t a, int32_t b) { return a < b ? a : b; }
static inline int32_t MaxInt(int32_t a, int32_t b) { return a > b ? a : b; }

// The strips of the row kinds as two small arrays: a Brush for any lane
// count. Each chunk is read from the strips at an offset, so the run's edges
// need no shuffles.
template <class Lanes>
struct StripBrush {
  using Vec = typename Lanes::Vec;
  static constexpr int32_t kLanes = Lanes::kLanes;

  // The patterns of the row kinds; PrepareRuns adds the run edges, which
  // only flat lines read.
  explicit StripBrush(uint32_t colour) : sums(Lanes::MakeSums(colour)) { Lanes::BuildPatterns(sums, left); }
  void PrepareRuns() { Lanes::BuildRuns(sums, left, right); }

  // The whole row sums of runs of 1 to 5 positions, 8 words from the run's
  // first position on (see DrawFlatRows), chunk by chunk.
  static constexpr int32_t kShortRunMax = 5;
  static_assert(kShortRunMax + 3 <= kShortRunWords, "a short run's sums span count + 3 words");
  void PrepareShortRuns() {
    for (int32_t count = 1; count <= kShortRunMax; ++count) {
      for (int32_t i = 0; i < kShortRunWords / kLanes; ++i) {
        shortRuns[count][i] = RunChunk(MinInt(count, kRowRun), i * kLanes, i * kLanes - (count - 1));
      }
    }
  }
  Vec ShortRun(intptr_t count, int32_t chunk) const { return shortRuns[count][chunk]; }

  Vec Pattern(int kind, int32_t offset) const { return Lanes::Load(left + kind * 8 + offset); }

  // For a run of three or more positions lo .. hi the sum at column x is
  //   min(R(x - lo), R(hi + 3 - x)),   R(j) = h, h+c, h+2c, full for j = 0..3,
  // 0 below and full above: from the left the sum rises like R until the
  // whole brush lies over x, from the right it falls like R mirrored (the
  // brush h c c h is symmetric), and with three or more positions no column
  // sees only the middle of the run. Saturating both edges before the
  // minimum changes nothing: min(255, min(a, b)) == min(min(255, a),
  // min(255, b)). A single position or a pair reads its pattern instead,
  // which is nowhere above the falling edge (h c c h against full, h+2c,
  // h+c, h; h, h+c, 2c, c+h, h against full, full, h+2c, h+c, h), so the
  // minimum keeps the pattern and cuts off whatever lies past column hi + 3.
  // (A double position only comes from Pattern.)
  Vec RunChunk(int kind, int32_t fromLo, int32_t fromHi) const {
    // A pattern is read at offset 0 (and 4 with four lanes), or anywhere
    // within its slot past that; the rising edge is full from offset 3 on.
    const int32_t lastLeft = kind == kRowRun ? 3 : 8 - kLanes;
    // Word m + i of the right strip is R(hi + 3 - column - i) when
    // m = fromHi + kLanes - 1; below 0 every word read is full, from
    // kLanes + 3 on every word is 0 (a chunk past the row's sums).
    const int32_t m = MinInt(MaxInt(fromHi + kLanes - 1, 0), kLanes + 3);
    return Lanes::Min(Lanes::Load(left + kind * 8 + MinInt(fromLo, lastLeft)), Lanes::Load(right + m));
  }

  typename Lanes::Sums sums;  // the words the strips are made of
  alignas(32) uint32_t left[kLeftStripWords];
  alignas(32) uint32_t right[kRightStripWords];
  Vec shortRuns[kShortRunMax + 1][kShortRunWords / kLanes];  // by count; 0 unused
};

// The most chunks a row of a flat line can take.
template <class Lanes>
constexpr int32_t kMaxRowChunks = (kFrameWidth + 3 + Lanes::kLanes - 1) / Lanes::kLanes;

// Adds one chunk of sums to the frame at p. A chunk may reach past the end
// of its row, into the next row or, after the last row, into the frame's
// overhang: every lane past a brush's last column holds 0 (no brush reaches
// past column 319), so nothing there changes and the overhang stays zero.
// That spares every line near the right edge a test per chunk.
template <class Lanes>
inline void AddRowChunk(uint32_t* p, typename Lanes::Vec sum) {
  static_assert((kBrushMaxX + kMaxRowChunks<Lanes> * Lanes::kLanes) - kFrameWidth <= kAccumOverhang,
                "a row's chunks end within the frame's overhang");
  Lanes::Store(p, Lanes::AddSat(Lanes::Load(p), sum));
}

#if defined(_MSC_VER) && !defined(__clang__)
#define LIGHTSOURCE_INLINE_LAMBDA [[msvc::forceinline]]
#else
#define LIGHTSOURCE_INLINE_LAMBDA __attribute__((always_inline))
#endif

// A line with |dy| >= |dx|: the walk moves one row a step, so frame row j
// (counted along the walk) receives positions j - 1 and j, which are at most
// one column apart. No run is longer than two, so the patterns alone do.
// kRight: the walk moves right (xinc >= 0), so position j lies on or right
// of position j - 1; the row's sums start at position j - 1's column and
// the step between the two columns (0 or 1) picks the pattern by itself:
// kRowDouble for 0, kRowPair for 1. No compare per row.
// kDown: the walk moves down (dy > 0); with both directions constant each
// row's address is the row pointer plus a fixed displacement.
template <class Lanes, bool kRight, bool kDown>
void DrawSteepRowsToward(const LineWalk& walk, int32_t y1, const typename Lanes::Brush& brush) {
  static_assert(kRowPair - kRowDouble == 2, "the column step selects the pattern");
  constexpr int32_t kLanes = Lanes::kLanes;
  constexpr intptr_t kRowStep = kDown ? kFrameWidth : -kFrameWidth;
  // Walking down, position k's upper brush row is frame row y1 + k; walking
  // up it is y1 - k and the first frame row is the lower row of position 0.
  uint32_t* row = g_accumFrame->pixels + (kDown ? y1 : y1 + 1) * kFrameWidth;
  uint32_t x = walk.x;
  const uint32_t xinc = walk.xinc;
  intptr_t previous = static_cast<intptr_t>(x >> 16);
  // With eight lanes the two patterns a row after the first can take are
  // kept in registers and chosen there: read from the brush row by row, as
  // a load whose address depends on the column step, they made a row about
  // a fifth slower. (With four lanes the choice costs more than the load.)
  const typename Lanes::Vec doubled = brush.Pattern(kRowDouble, 0);
  const typename Lanes::Vec pair = brush.Pattern(kRowPair, 0);
  // A pattern spans at most 5 of its 8 words: one chunk of 8 lanes, or two
  // of 4 (the second only zeros for the 4-column kinds).
  auto addPattern = [&brush](uint32_t* target, intptr_t column, intptr_t kind) {
    for (int32_t offset = 0; offset < 8; offset += kLanes) {
      AddRowChunk<Lanes>(target + column + offset, brush.Pattern(static_cast<int>(kind), offset));
    }
  };
  // The row i rows below (or above) row.
  auto nextRow = [&](intptr_t i) {
    x += xinc;
    const intptr_t column = static_cast<intptr_t>(x >> 16);
    const intptr_t moved = kRight ? column - previous : previous - column;
    uint32_t* const target = row + i * kRowStep;
    if constexpr (kLanes < 8) {
      // Words 4 and 5 in every row, as 64 bits: only a pair reaches word 4,
      // but adding it only for pairs, which the column step decides, is a
      // branch no predictor can follow, and cost more than adding zeros;
      // a whole second chunk cost more than these two words.
      const int kind = static_cast<int>(kRowDouble + 2 * moved);
      uint32_t* const first = target + (kRight ? previous : column);
      AddRowChunk<Lanes>(first, brush.Pattern(kind, 0));
      Lanes::AddLowWords(first + kLanes, brush.Pattern(kind, kLanes));
    } else {
      AddRowChunk<Lanes>(target + (kRight ? previous : column), Lanes::Choose(doubled, pair, moved));
    }
    previous = column;
  };
  addPattern(row, previous, kRowSingle);
  // Four rows an iteration: previous then moves by renaming registers and
  // the row pointer once.
  int32_t k = 1;
  for (; k + 3 < walk.steps; k += 4, row += 4 * kRowStep) {
    nextRow(1);
    nextRow(2);
    nextRow(3);
    nextRow(4);
  }
  for (; k < walk.steps; ++k, row += kRowStep) nextRow(1);
  addPattern(row + kRowStep, previous, kRowSingle);
}

template <class Lanes>
void DrawSteepRows(const LineWalk& walk, int32_t y1, int32_t dy, const typename Lanes::Brush& brush) {
  const bool right = static_cast<int32_t>(walk.xinc) >= 0;
  if (dy > 0) {
    if (right) {
      DrawSteepRowsToward<Lanes, true, true>(walk, y1, brush);
    } else {
      DrawSteepRowsToward<Lanes, false, true>(walk, y1, brush);
    }
  } else if (right) {
    DrawSteepRowsToward<Lanes, true, false>(walk, y1, brush);
  } else {
    DrawSteepRowsToward<Lanes, false, false>(walk, y1, brush);
  }
}

// A line with |dx| > |dy|: the walk moves one column a step and the steps on
// one brush row form a run. Frame row j (counted along the walk) receives
// the runs of brush rows j - 1 and j: the steps from last(j - 2) + 1 to
// last(j), adjacent columns lo .. hi, where last(t) is the last step on brush
// row t, -1 before the first row, and the final step from the last row on.
//
// With Y(k) = (y1 << 16) + k * yinc exactly (the walk never wraps: every
// position lies between the end points) and a = |yinc|, brush row t holds
// the steps with t * 65536 <= k * a < (t + 1) * 65536 walking down, and
// (t - 1) * 65536 < k * a <= t * 65536 walking up, so
//   last(t) = floor((t * 65536 + e) / a),   e = 65535 down, 0 up.
// A run is at most 65536 / a + 1 steps long.
struct FlatWalk {
  int32_t steps;
  int32_t lastRow;       // brush rows 0 .. lastRow along the walk
  bool up;
  uint32_t longestRun;   // steps on one brush row, at most
  uint32_t a;            // |yinc|, when lastRow > 0
  // last(t) as scaled >> kRowLastShift (see NextRowLastScaled).
  uint64_t scaled;       // (t * 65536 + e) * r for the coming row t
  uint64_t scaledStep;   // 65536 * r
};

constexpr uint32_t kRowLastShift = 40;

static inline FlatWalk BeginFlatWalk(const LineWalk& walk, int32_t y1) {
  FlatWalk f{};
  f.steps = walk.steps;
  f.up = static_cast<int32_t>(walk.yinc) < 0;
  const uint32_t lastY = walk.y + static_cast<uint32_t>(walk.steps - 1) * walk.yinc;
  f.lastRow = f.up ? y1 - static_cast<int32_t>(lastY >> 16) : static_cast<int32_t>(lastY >> 16) - y1;
  f.longestRun = static_cast<uint32_t>(walk.steps);
  f.a = 1;
  if (f.lastRow > 0) {
    f.a = f.up ? 0u - walk.yinc : walk.yinc;
    f.longestRun = 65536u / f.a + 1;
    // last(t) = floor(v / a) with v = t * 65536 + e < 2^24 (t < kFrameHeight
    // for end points on the frame). With r = ceil(2^40 / a) = (2^40 + e') / a
    // (0 <= e' < a <= 2^16), v * r / 2^40 is v / a plus v * e' / (a * 2^40),
    // less than 1 / a since v * e' < 2^40: never enough to reach the next
    // integer, so floor(v * r / 2^40) is exact. r <= 2^40 keeps v * r below
    // 2^64.
    const uint64_t r = ((uint64_t{1} << kRowLastShift) + f.a - 1u) / f.a;
    f.scaled = (f.up ? 0u : 65535u) * r;
    f.scaledStep = r << 16;
  }
  return f;
}

static_assert(kFrameHeight * 65536 <= (1 << 24), "NextRowLastScaled needs t * 65536 + 65535 < 2^24");

// last(t) for the coming brush row t (before the cap at the final step),
// then on to row t + 1, from one addition and one shift a row (exact for
// the rows t < kFrameHeight a line on the frame has, see BeginFlatWalk).
static inline int32_t NextRowLastScaled(FlatWalk& f) {
  const int32_t last = static_cast<int32_t>(f.scaled >> kRowLastShift);
  f.scaled += f.scaledStep;
  return last;
}

// Whole row sums of runs of first .. first + 2 positions, chunk by chunk,
// built once for a line whose rows mostly receive one of those counts.
template <class Lanes>
struct RowSumTable {
  int32_t first;  // no row uses the table when this is above every count
  // Each count's chunks padded to a power of two, so a row finds its count's
  // sums with one shift.
  typename Lanes::Vec sums[3][std::bit_ceil(static_cast<uint32_t>(kMaxRowChunks<Lanes>))];
};

// When wanted, the sums of rows of longest - 2 .. longest positions, chunks
// chunks each (kChunks: the count as a constant).
template <class Lanes, int32_t kChunks = 0>
void FillRowSumTable(RowSumTable<Lanes>* table, const typename Lanes::Brush& brush, bool wanted, int32_t longest,
                     int32_t lineChunks) {
  if (!wanted) return;
  constexpr int32_t kLanes = Lanes::kLanes;
  const int32_t chunks = kChunks != 0 ? kChunks : lineChunks;
  table->first = longest - 2;
  for (int32_t v = 0; v < 3; ++v) {
    const int32_t count = table->first + v;
    for (int32_t i = 0; i < chunks; ++i) {
      table->sums[v][i] = brush.RunChunk(MinInt(count, kRowRun), i * kLanes, i * kLanes - (count - 1));
    }
  }
}

// The rows of a flat line, chunks chunks a row (with kShortRows: each row's
// sum as the chunks of its 8 words from the Brush's table of short runs). A fixed count per
// line keeps the loop's branches the same from row to row; chunks past a
// row's sums add 0. kRight: the walk moves right (dx > 0), a constant of the
// instantiation so that no row tests it. kChunks, when not 0, is the chunk
// count as a constant (the common short counts), so that a row's chunks
// need no loop.
template <class Lanes, bool kShortRows, bool kRight, int32_t kChunks>
void DrawFlatRows(FlatWalk f, int32_t x1, int32_t y1, int32_t lineChunks, const typename Lanes::Brush& brush,
                  const RowSumTable<Lanes>& table) {
  constexpr int32_t kLanes = Lanes::kLanes;
  const int32_t chunks = kChunks != 0 ? kChunks : lineChunks;
  // In a local: the frame's words could alias the table's, so a member
  // would be read again after every store.
  const int32_t tableFirst = table.first;
  // Step numbers as full-width integers: they index the frame, and no
  // sign extension is then needed row by row.
  intptr_t lastTwoBack = -1;  // last(j - 2)
  intptr_t lastOneBack = -1;  // last(j - 1)
  const int32_t rowStep = f.up ? -kFrameWidth : kFrameWidth;
  uint32_t* row = g_accumFrame->pixels + (f.up ? y1 + 1 : y1) * kFrameWidth;
  // Frame row j receives the steps last(j - 2) + 1 .. lastHere. (Always
  // inlined: called per row, the lambda would pass every capture through
  // memory.)
  auto drawRow = [&](uint32_t* target, intptr_t lastHere) LIGHTSOURCE_INLINE_LAMBDA {
    const intptr_t first = lastTwoBack + 1;
    const intptr_t count = lastHere - lastTwoBack;
    lastTwoBack = lastOneBack;
    lastOneBack = lastHere;

    const intptr_t lo = kRight ? x1 + first : x1 - lastHere;
    if constexpr (kShortRows) {
      for (int32_t i = 0; i < kShortRunWords / kLanes; ++i) {
        AddRowChunk<Lanes>(target + lo + i * kLanes, brush.ShortRun(count, i));
      }
    } else {
      const uint32_t variant = static_cast<uint32_t>(count - tableFirst);
      if (variant < 3) {
        for (int32_t i = 0; i < chunks; ++i) AddRowChunk<Lanes>(target + lo + i * kLanes, table.sums[variant][i]);
        return;
      }
      const int32_t hi = static_cast<int32_t>(lo + count - 1);
      const int kind = MinInt(static_cast<int32_t>(count), kRowRun);  // 1 single, 2 pair, 3 run
      // The sums cover columns lo .. hi + 3.
      for (int32_t i = 0, column = static_cast<int32_t>(lo); i < chunks; ++i, column += kLanes) {
        AddRowChunk<Lanes>(target + column, brush.RunChunk(kind, column - static_cast<int32_t>(lo), column - hi));
      }
    }
  };
  // Rows 0 .. lastRow - 1 end at last(j); rows lastRow and lastRow + 1 at
  // the final step (the cap), so the loop needs no test for it.
  // Two rows an iteration: the last two boundaries then move by renaming
  // registers instead of copies.
  int32_t j = 0;
  for (; j + 1 < f.lastRow; j += 2, row += 2 * rowStep) {
    drawRow(row, NextRowLastScaled(f));
    drawRow(row + rowStep, NextRowLastScaled(f));
  }
  if (j < f.lastRow) {
    drawRow(row, NextRowLastScaled(f));
    row += rowStep;
  }
  drawRow(row, f.steps - 1);
  drawRow(row + rowStep, f.steps - 1);
}

// DrawFlatRows with the walk's direction as a constant.
template <class Lanes, bool kShortRows, int32_t kChunks = 0>
void DrawFlatRowsEither(const FlatWalk& f, int32_t x1, int32_t y1, int32_t dx, int32_t chunks,
                        const typename Lanes::Brush& brush, const RowSumTable<Lanes>& table) {
  if (dx > 0) {
    DrawFlatRows<Lanes, kShortRows, true, kChunks>(f, x1, y1, chunks, brush, table);
  } else {
    DrawFlatRows<Lanes, kShortRows, false, kChunks>(f, x1, y1, chunks, brush, table);
  }
}

// A Brush keeps the whole row sum of every run of up to kShortRunMax
// positions, 8 words (ShortRun(count, chunk), prepared once per line), which
// saves placing the edges row by row. Longer runs are 65536 / a or
// 65536 / a + 1 = longestRun steps, except the first and the last, so a
// frame row between the line's first two and last two receives
// 2 * longestRun - 2 to 2 * longestRun positions: with enough such rows
// their sums are built once into a RowSumTable. (Any row whose count is in
// the table may use it; the others place their edges.)
template <class Lanes>
void DrawFlatLine(const LineWalk& walk, int32_t x1, int32_t y1, int32_t x2, typename Lanes::Brush& brush) {
  constexpr int32_t kLanes = Lanes::kLanes;
  const FlatWalk f = BeginFlatWalk(walk, y1);
  const int32_t dx = x2 - x1;
  // The most positions one frame row can receive: two runs, or the one run,
  // and never more than the line's steps (so at most kMaxRowChunks chunks).
  const int32_t longest = MinInt(static_cast<int32_t>(f.lastRow > 0 ? 2 * f.longestRun : f.longestRun), f.steps);
  const bool shortRows = longest <= Lanes::Brush::kShortRunMax;
  const int32_t chunks = shortRows ? kShortRunWords / kLanes : (longest + 3 + kLanes - 1) / kLanes;
  RowSumTable<Lanes> table;
  table.first = kFrameWidth * 2;
  if (shortRows) {
    brush.PrepareShortRuns();
    DrawFlatRowsEither<Lanes, true>(f, x1, y1, dx, chunks, brush, table);
    return;
  }
  const bool tabled = f.lastRow >= 6 && chunks <= kMaxRowChunks<Lanes>;
  if (chunks == 2) {
    FillRowSumTable<Lanes, 2>(&table, brush, tabled, longest, chunks);
    DrawFlatRowsEither<Lanes, false, 2>(f, x1, y1, dx, chunks, brush, table);
  } else if (chunks == 3) {
    FillRowSumTable<Lanes, 3>(&table, brush, tabled, longest, chunks);
    DrawFlatRowsEither<Lanes, false, 3>(f, x1, y1, dx, chunks, brush, table);
  } else if (Lanes::kLanes < 8 && chunks == 4) {
    FillRowSumTable<Lanes, 4>(&table, brush, tabled, longest, chunks);
    DrawFlatRowsEither<Lanes, false, 4>(f, x1, y1, dx, chunks, brush, table);
  } else if (Lanes::kLanes < 8 && chunks == 5) {
    FillRowSumTable<Lanes, 5>(&table, brush, tabled, longest, chunks);
    DrawFlatRowsEither<Lanes, false, 5>(f, x1, y1, dx, chunks, brush, table);
  } else {
    FillRowSumTable<Lanes>(&table, brush, tabled, longest, chunks);
    DrawFlatRowsEither<Lanes, false>(f, x1, y1, dx, chunks, brush, table);
  }
}

// DrawLine's contract and result, drawn by rows. Each kind of line works
// out only what it uses: a steep line has its patterns from the Brush's
// constructor, a flat line also the run edges (PrepareRuns). Each branch
// builds its own Brush: a steep line's brush, never handed to a function
// that is not inlined, can then stay in registers.
template <class Lanes>
void DrawLineByRows(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  const LineWalk walk = BeginRowsWalk(x1, y1, x2, y2);
  if (walk.steps == 0) return;
  const int32_t dx = x2 - x1;
  const int32_t dy = y2 - y1;
  const int32_t adx = dx < 0 ? -dx : dx;
  const int32_t ady = dy < 0 ? -dy : dy;
  if (adx > ady) {
    typename Lanes::Brush brush(colour);
    brush.PrepareRuns();
    DrawFlatLine<Lanes>(walk, x1, y1, x2, brush);
    return;
  }
  const typename Lanes::Brush brush(colour);
  DrawSteepRows<Lanes>(walk, y1, dy, brush);
}
