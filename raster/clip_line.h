// The clip window of the line primitives and the line-encoding clipper.
#pragma once
#include <cstdint>

// Inclusive window, fields in storage order.
struct ClipRect {
  int32_t xmin;
  int32_t xmax;
  int32_t ymin;
  int32_t ymax;
};

extern ClipRect g_clipRect;  // starts as (10, 629, 10, 469)

// Note the parameter order differs from the storage order.
void SetClipRect(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax);

// Clips the segment in place against g_clipRect. 1: accepted (both end
// points inside, possibly moved onto edges); 0: rejected (values may already
// have been moved and must not be used).
int ClipLine(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2);

// Clips copies of the coordinates and draws the result with DrawLine.
void DrawClippedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
