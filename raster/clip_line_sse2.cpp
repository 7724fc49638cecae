// ClipOutsideEndsSse2: the four-lane clipper on two 128-bit halves.
#include "raster/clip_line.h"
#include "raster/packed_target.h"

#if defined(LIGHTSOURCE_PACKED_SSE2)

#include "raster/clip_line_vector.h"
#include "raster/double_lanes_sse2.h"

void ClipOutsideEndsSse2(ClippedLine* lines, int count) {
  ClipOutsideEnds<Sse2DoubleLanes>(lines, count, g_clipRect);
}

#endif  // LIGHTSOURCE_PACKED_SSE2
