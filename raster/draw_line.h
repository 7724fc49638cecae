// The additive line brush: a 16.16 fixed-point walk that adds a 4x2 brush
// (h, c, c, h in both rows, h = half colour) with per-byte saturation.
#pragma once
#include <cstdint>

#include "raster/pixel_frames.h"

// Draws into g_accumFrame through the selected kernel set's twin.
// No bounds tests: every brush position must satisfy 0 <= px <= 316 and
// 0 <= py <= 238.
void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
using DrawLineFunction = void (*)(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);

// The twins behind DrawLine, same contract. The scalar one is the reference.
void DrawLineScalar(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
// One packed saturating add per brush row and position (SSE2 or NEON).
void DrawLineStraight(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
// The line's sums per frame row, added once per row: four pixels a chunk
// (SSE2 or NEON), or eight (AVX2; call only when CpuSupportsAvx2(); and
// AVX-512, only when CpuSupportsAvx512()).
void DrawLineRows(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
void DrawLineRowsAvx2(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
void DrawLineRowsAvx512(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);

// The largest brush position: the brush covers columns px to px + 3 and rows
// py and py + 1.
constexpr int32_t kBrushMaxX = kFrameWidth - 4;   // 316
constexpr int32_t kBrushMaxY = kFrameHeight - 2;  // 238

constexpr bool IsBrushPosition(int32_t x, int32_t y) {
  return x >= 0 && x <= kBrushMaxX && y >= 0 && y <= kBrushMaxY;
}
