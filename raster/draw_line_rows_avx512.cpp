// The AVX-512 set's brush: the eight-lane row brush of row_brush_avx2.h,
// compiled with AVX-512 F, BW and VL enabled (the compiler then has 32
// vector registers and the shorter encodings). Mask-register blends for the
// steep rows and chunks kept within cache lines measured no gain (see
// docs/performance.md). Reached only through the kernel-set table
// (effect/kernel_sets.cpp) after the processor has been checked for them.
#include "raster/draw_line.h"

#if defined(LIGHTSOURCE_AVX512_BUILT)
#include "raster/row_brush_avx2.h"

void DrawLineRowsAvx512(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  DrawLineByRows<Avx2PixelLanes>(x1, y1, x2, y2, colour);
}

void DrawLineBatchRowsAvx512(const ClippedLine* lines, int count) { DrawBatchByRows<Avx2PixelLanes>(lines, count); }

#endif
