// Short lines from a common start that end inside a white core are left out
// of a batch. Every line of a batch leaves one point (the beams leave the
// light), so around that point the frame is covered hundreds of times over
// and its pixels saturate to white (every channel at 255) long before the
// batch ends. Adding any brush to a white pixel changes nothing (each
// channel stays at 255; the fourth byte gains the colour's top byte, so
// only lines whose colour has a top byte of 0 are left out). A short line
// costs far more to set up than to draw, and about 40 % of a frame's beams
// lie wholly within the white core, so the row kernels draw a batch as
//   1. every line except the short ones from the first line's start;
//   2. the radius r of the white square around that start, then
//   3. of the short lines only those that reach beyond it.
// A line of n steps from (x, y) puts its brush at positions k = 0 .. n - 1,
// each at most k columns and k rows from (x, y) (one pixel a step on the
// major axis, at most one on the minor), so the brushes of a line with
// n <= r + 1 lie within columns x - r .. x + r + 3 and rows y - r .. y + r + 1:
// the square WhiteCoreRadius measured white. Since the lines of a batch may
// be drawn in any order (line_batch.h), the frame ends exactly as with every
// line drawn.
#pragma once
#include <cstdint>

#include "raster/clip_line.h"
#include "raster/line_batch.h"
#include "raster/pixel_frames.h"

// The longest line (in steps) that is held back for the test: r reaches
// about 11 to 18 after the other beams of a frame at 23 and 60 s, and longer
// lines mostly reach beyond it.
constexpr int32_t kCoreLineSteps = 16;

// The largest r, 0 <= r <= most, such that every pixel of columns x - r to
// x + r + 3 and rows y - r to y + r + 1 lies on the frame and is white (its
// low 24 bits all set); -1 when not even r = 0 holds.
int32_t WhiteCoreRadius(const uint32_t* pixels, int32_t x, int32_t y, int32_t most);

// A line's step count (DrawLine's n).
static inline int32_t BatchLineSteps(const ClippedLine& line) {
  const int32_t dx = line.x2 > line.x1 ? line.x2 - line.x1 : line.x1 - line.x2;
  const int32_t dy = line.y2 > line.y1 ? line.y2 - line.y1 : line.y1 - line.y2;
  return dx > dy ? dx : dy;
}

// draw(lines, count) with the short lines in the white core around the
// first line's start left out; draw is the kernel set's own batch, with
// DrawLineBatch's contract. Static and templated for the same reason as
// line_order.h: each kernel file draws with its own brush inlined.
template <class DrawBatch>
static void DrawBatchAroundWhiteCore(const ClippedLine* lines, int count, DrawBatch draw) {
  if (count < 2 || count > kLineBatchCapacity) {
    draw(lines, count);
    return;
  }
  const int32_t x = lines[0].x1;
  const int32_t y = lines[0].y1;
  auto heldBack = [x, y](const ClippedLine& l) {
    return l.x1 == x && l.y1 == y && (l.colour >> 24) == 0 && BatchLineSteps(l) <= kCoreLineSteps;
  };
  // The others from the front, the held-back ones from the back.
  ClippedLine split[kLineBatchCapacity];
  int front = 0;
  int back = count;
  for (int i = 0; i < count; ++i) {
    if (heldBack(lines[i])) {
      split[--back] = lines[i];
    } else {
      split[front++] = lines[i];
    }
  }
  draw(split, front);
  if (back == count) return;
  const int32_t reach = WhiteCoreRadius(g_accumFrame->pixels, x, y, kCoreLineSteps - 1) + 1;
  int kept = back;
  for (int i = back; i < count; ++i) {
    if (BatchLineSteps(split[i]) > reach) split[kept++] = split[i];
  }
  draw(split + back, kept - back);
}
