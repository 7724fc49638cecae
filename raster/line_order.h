// The order in which the row kernels draw a batch: by the lines' directions.
// Only the order depends on it, never a pixel (see line_batch.h).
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
