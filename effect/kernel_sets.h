// The one place that decides which implementation of the brush and the
// resolve runs. Chosen once (at start-up, by CPU feature); never per pixel.
#pragma once

enum RasterPath {
  kRasterPathScalar = 0,    // plain integer code, the reference
  kRasterPathPacked = 1,    // one packed add per brush row (SSE2 / NEON), kept to compare against
  kRasterPathRows = 2,      // sums per frame row, 4 pixels a chunk (SSE2 / NEON)
  kRasterPathRowsAvx2 = 3,  // sums per frame row, 8 pixels a chunk (x86-64 with AVX2)
  kRasterPathCount
};

// 1 when the path can run on this processor, else 0.
int RasterPathAvailable(int path);
// Switches DrawLine, DrawLineBatch and ResolveFrame to the path; 1 on
// success, 0 (and no change) when it is not available.
int SelectRasterPath(int path);
// Picks the fastest available path. Called by whoever sets up the effect.
void SelectBestRasterPath();
int CurrentRasterPath();
const char* RasterPathName(int path);
