// Compiled with AVX2 enabled; reached only through the kernel-set table
// (effect/kernel_sets.cpp) after the processor has been checked for AVX2.
#include "raster/draw_line.h"
#include "raster/packed_target.h"

#if defined(LIGHTSOURCE_AVX2_BUILT)
#include "raster/row_brush_avx2.h"

void DrawLineRowsAvx2(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  DrawLineByRows<Avx2PixelLanes>(x1, y1, x2, y2, colour);
}

void DrawLineBatchRowsAvx2(const ClippedLine* lines, int count) { DrawBatchByRows<Avx2PixelLanes>(lines, count); }

#endif
