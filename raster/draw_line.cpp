#include "raster/draw_line.h"

#include "raster/packed_target.h"
#include "raster/raster_dispatch.h"

void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  g_drawLineImpl(x1, y1, x2, y2, colour);
}

#if !defined(LIGHTSOURCE_PACKED_SSE2) && !defined(LIGHTSOURCE_PACKED_NEON)
// No packed instruction set on this architecture: the packed twin is the
// scalar code, and the packed path is reported as not available.
void DrawLinePacked(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  DrawLineScalar(x1, y1, x2, y2, colour);
}
void DrawLineRows(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  DrawLineScalar(x1, y1, x2, y2, colour);
}
#endif

#if !defined(LIGHTSOURCE_AVX2_BUILT)
// No AVX2 code in this build: the twin is the scalar code, and the path is
// reported as not available.
void DrawLineRowsAvx2(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  DrawLineScalar(x1, y1, x2, y2, colour);
}
#endif
