// The clip window of the line primitives, the line-encoding clipper, the
// clipping of segments into lines for the brush, and its four-lane twin.
#pragma once
#include <cstdint>

#include "raster/draw_line.h"

// Inclusive window, fields in storage order.
struct ClipRect {
  int32_t xmin;
  int32_t xmax;
  int32_t ymin;
  int32_t ymax;
};

extern ClipRect g_clipRect;  // starts as (10, 629, 10, 469)

// Whether (x, y) lies inside w, edges included: ClipLine leaves a segment
// with both ends inside unchanged and accepts it.
constexpr bool InsideClipRect(int32_t x, int32_t y, const ClipRect& w) {
  return x >= w.xmin && x <= w.xmax && y >= w.ymin && y <= w.ymax;
}

// Whether every point of w is a valid brush position (both corners are):
// then ClipLineForBatch accepts every segment with both ends inside w as it
// is, and the four-lane clippers below may be used.
constexpr bool ClipRectHoldsBrush(const ClipRect& w) {
  return IsBrushPosition(w.xmin, w.ymin) && IsBrushPosition(w.xmax, w.ymax);
}

// Note the parameter order differs from the storage order.
void SetClipRect(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax);

// Clips the segment in place against g_clipRect. 1: accepted (both end
// points inside, possibly moved onto edges); 0: rejected (values may already
// have been moved and must not be used).
int ClipLine(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2);

// A segment that ClipLineForBatch accepted: end points that are valid brush
// positions, ready for DrawLine.
struct ClippedLine {
  int32_t x1, y1, x2, y2;
  uint32_t colour;
};

// The clipping and checks of DrawClippedLine (which draws what this
// accepts): 1 and *line filled when the segment is to be drawn, else 0
// (*line untouched).
int ClipLineForBatch(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, ClippedLine* line);

// Clips copies of the coordinates and draws the result with DrawLine.
void DrawClippedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);

// ClipLine four lines at a time, for lines whose start (x1, y1) lies inside
// g_clipRect, whose end lies within +-20,000, and with
// ClipRectHoldsBrush(g_clipRect): each end is moved exactly as ClipLine
// moves it (every such line is accepted), and an end already inside stays.
// lines[0 .. count - 1] are clipped in place; when count is no multiple of
// four, the four lines that end at lines + count are taken together, so
// that memory must hold four lines, and any of them before lines[0] must
// be lines that meet the same conditions or of no further use. The SSE2
// twin exists on x86 only, the AVX2 one where CpuSupportsAvx2().
void ClipOutsideEndsSse2(ClippedLine* lines, int count);
void ClipOutsideEndsAvx2(ClippedLine* lines, int count);
