// The orders in which the row kernels draw a batch: by the lines'
// directions (the four-lane kernels) or by their shapes (the eight-lane
// ones). Only the order depends on it, never a pixel (see line_batch.h).
//
// Static and templated (one private copy per file), because files compiled
// for a wider instruction set include it: each instantiates the loop with
// its own brush inlined, and no shared out-of-line copy can carry their
// instructions into code that runs everywhere.
#pragma once
#include <cstdint>

#include "raster/line_batch.h"

// Directions are sorted into this many buckets around the full turn.
static constexpr int kDirectionBuckets = 256;

// A pseudo-angle of the line's direction, 0 .. kDirectionBuckets - 1, rising
// with the angle (clockwise on screen, starting straight up). The beams all
// leave the light, and the passes run along rays from it too, so lines of
// nearly the same direction share most of the frame's cache lines: drawn one
// after another, they find more of those lines still in the cache. Only the
// order depends on it, never a pixel.
static inline int DirectionBucket(const ClippedLine& line) {
  const int32_t dx = line.x2 - line.x1;
  const int32_t dy = line.y2 - line.y1;
  const int32_t span = (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy);
  // q = 64 * dy / span truncated, -64 (up) .. 64 (down). The right half then
  // runs 0 .. 128, the left half 128 .. 256. In single precision (whole
  // numbers in, one rounded division), as eight lanes at a time compute it;
  // 0 for a line of no length. Otherwise without branches: the lines come
  // in no order a predictor could follow.
  const float quotient = static_cast<float>(dy) * 64.0f / static_cast<float>(span == 0 ? 1 : span);
  const int32_t q = static_cast<int32_t>(quotient);
  const int32_t left = dx >> 31;  // -1 on the left half, else 0
  const int32_t bucket = 64 + (left & 128) + ((q ^ left) - left);
  return bucket < kDirectionBuckets ? bucket : kDirectionBuckets - 1;
}

// Asks for the cache line at p ahead of its use; a hint only.
#if defined(__GNUC__) || defined(__clang__)
#define LIGHTSOURCE_PREFETCH(p) __builtin_prefetch(p)
#else
#define LIGHTSOURCE_PREFETCH(p) ((void)(p))
#endif

// Fills bucketOf[0 .. count - 1] with DirectionBucket of each line.
static inline void DirectionBuckets(const ClippedLine* lines, int count, uint16_t* bucketOf) {
  for (int i = 0; i < count; ++i) bucketOf[i] = static_cast<uint16_t>(DirectionBucket(lines[i]));
}

// A counting sort of the lines by direction bucket, then the lines in that
// order; draw(line) draws one. buckets(lines, count, bucketOf) gives each
// line's bucket, 0 .. kDirectionBuckets - 1 (DirectionBuckets, or a faster
// twin). The scratch lives on the stack (a few kilobytes): no allocation
// and nothing shared between threads.
template <class Draw, class Buckets>
static void DrawByDirectionWith(const ClippedLine* lines, int count, Buckets buckets, Draw draw) {
  if (count > kLineBatchCapacity) {
    DrawByDirectionWith(lines, kLineBatchCapacity, buckets, draw);
    for (int i = kLineBatchCapacity; i < count; ++i) draw(lines[i]);
    return;
  }
  if (count <= 0) return;
  uint16_t bucketOf[kLineBatchCapacity];
  uint16_t order[kLineBatchCapacity + 2];  // two spare slots for the look-ahead
  uint16_t start[kDirectionBuckets + 1] = {};
  buckets(lines, count, bucketOf);
  for (int i = 0; i < count; ++i) ++start[bucketOf[i] + 1];
  // The running sum stays in a register (a chain through memory would wait
  // for every store).
  uint32_t sum = 0;
  for (int b = 1; b <= kDirectionBuckets; ++b) {
    sum += start[b];
    start[b] = static_cast<uint16_t>(sum);
  }
  for (int i = 0; i < count; ++i) order[start[bucketOf[i]]++] = static_cast<uint16_t>(i);
  // The lines are read in an order no prefetcher can follow, and nothing of
  // a line can be drawn before its fields arrive: the one after next is
  // asked for while this one is drawn.
  order[count] = order[count - 1];
  order[count + 1] = order[count - 1];
  for (int n = 0; n < count; ++n) {
    LIGHTSOURCE_PREFETCH(&lines[order[n + 2]]);
    draw(lines[order[n]]);
  }
}

template <class Draw>
static void DrawByDirection(const ClippedLine* lines, int count, Draw draw) {
  DrawByDirectionWith(lines, count, DirectionBuckets, draw);
}

// A line's shape key, 14 bits, which decides how the row brush draws it:
//   bits 11-13: its kind, steep (|dx| <= |dy|) or flat, and the signs of dx
//     and dy: which of the brush's loops draws it;
//   bits 8-10: for a flat line, how its rows are drawn: 1 when no row takes
//     more than five positions (one chunk from the short runs), else the
//     number of chunks a row takes, at most 7; 0 for a steep line;
//   bits 0-7: |dy|, at most 255: how many turns the row loop takes.
// Lines drawn in key order take the same branches, and their row loops the
// same number of turns, one after another, so that the branch predictor
// finds a line's way the way the line before it went. That pays where the
// predictor has not seen the frame before, as in the demo, whose frames
// all differ: the eight-lane sets draw consecutive frames 4-5 % faster than
// by direction. A frame drawn again and again, whose branches the
// predictor has learnt, is 2-7 % slower (direction keeps more of the
// frame's cache lines warm from one line to the next), and the four-lane
// sets gain too little on the first (1-2 %) to pay for the second, so they
// keep the direction order.
constexpr int kShapeKindShift = 11;
constexpr int kShapeClassShift = 8;
constexpr int32_t kShapeRowsMax = 255;

// The most positions a flat line's frame row receives, estimated from the
// run length |dx| / |dy| + 1 (in single precision, as the vector twins
// compute it): two runs, or the whole line when |dy| is 0. An estimate
// only: the key orders, the brush decides.
static inline int32_t EstimatedLongestRow(int32_t adx, int32_t ady) {
  if (ady == 0) return adx;
  const int32_t run = static_cast<int32_t>(static_cast<float>(adx) / static_cast<float>(ady)) + 1;
  return 2 * run < adx ? 2 * run : adx;
}

template <int kLanes>
static inline int ShapeKey(const ClippedLine& line) {
  const int32_t dx = line.x2 - line.x1;
  const int32_t dy = line.y2 - line.y1;
  const int32_t adx = dx < 0 ? -dx : dx;
  const int32_t ady = dy < 0 ? -dy : dy;
  int shapeClass = 0;
  if (adx > ady) {
    const int32_t longest = EstimatedLongestRow(adx, ady);
    shapeClass = longest <= 5 ? 1 : (longest + 3 + kLanes - 1) / kLanes;
    if (shapeClass > 7) shapeClass = 7;
  }
  const int kind = (adx <= ady ? 4 : 0) + (dx > 0 ? 2 : 0) + (dy > 0 ? 1 : 0);
  return (kind << kShapeKindShift) | (shapeClass << kShapeClassShift) | (ady < kShapeRowsMax ? ady : kShapeRowsMax);
}

// Fills keyOf[0 .. count - 1] with ShapeKey<kLanes> of each line.
template <int kLanes>
static inline void ShapeKeys(const ClippedLine* lines, int count, uint16_t* keyOf) {
  for (int i = 0; i < count; ++i) keyOf[i] = static_cast<uint16_t>(ShapeKey<kLanes>(lines[i]));
}

// The lines sorted by shape key, stable, then drawn in that order;
// draw(line) draws one. keys(lines, count, keyOf) gives each line's key
// (ShapeKeys, or a faster twin). A radix sort in two counting passes, by
// the low 8 bits and then by the high 6: no comparisons to mispredict. The
// scratch lives on the stack (a few kilobytes): no allocation and nothing
// shared between threads.
template <class Draw, class Keys>
static void DrawByShapeWith(const ClippedLine* lines, int count, Keys keys, Draw draw) {
  if (count > kLineBatchCapacity) {
    DrawByShapeWith(lines, kLineBatchCapacity, keys, draw);
    for (int i = kLineBatchCapacity; i < count; ++i) draw(lines[i]);
    return;
  }
  if (count <= 0) return;
  constexpr int kLowBuckets = 256;
  constexpr int kHighBuckets = 64;
  uint16_t keyOf[kLineBatchCapacity];
  uint16_t byLow[kLineBatchCapacity];
  uint16_t order[kLineBatchCapacity + 2];  // two spare slots for the look-ahead
  uint16_t low[kLowBuckets + 1] = {};
  uint16_t high[kHighBuckets + 1] = {};
  keys(lines, count, keyOf);
  for (int i = 0; i < count; ++i) {
    ++low[(keyOf[i] & (kLowBuckets - 1)) + 1];
    ++high[(keyOf[i] >> 8) + 1];
  }
  // The running sums stay in registers (a chain through memory would wait
  // for every store).
  uint32_t sum = 0;
  for (int b = 1; b <= kLowBuckets; ++b) {
    sum += low[b];
    low[b] = static_cast<uint16_t>(sum);
  }
  sum = 0;
  for (int b = 1; b <= kHighBuckets; ++b) {
    sum += high[b];
    high[b] = static_cast<uint16_t>(sum);
  }
  for (int i = 0; i < count; ++i) byLow[low[keyOf[i] & (kLowBuckets - 1)]++] = static_cast<uint16_t>(i);
  for (int n = 0; n < count; ++n) {
    const uint16_t i = byLow[n];
    order[high[keyOf[i] >> 8]++] = i;
  }
  // The lines are read in an order no prefetcher can follow, and nothing of
  // a line can be drawn before its fields arrive: the one after next is
  // asked for while this one is drawn.
  order[count] = order[count - 1];
  order[count + 1] = order[count - 1];
  for (int n = 0; n < count; ++n) {
    LIGHTSOURCE_PREFETCH(&lines[order[n + 2]]);
    draw(lines[order[n]]);
  }
}
