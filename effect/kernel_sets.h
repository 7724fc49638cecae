// The kernel sets: the six per-frame kernels (the brush, the batch of
// brushes, the resolve, the ray trace, the pass clipping and the logo stamp)
// in one row per design, each row built on one instruction set. The scalar
// row is the reference; every other row gives the same lists and frames bit
// for bit. One row is chosen at set-up (SelectBestKernelSet, called by
// PrepareEffectFrames); tests and benchmarks select each row in turn.
#pragma once

#include "effect/scene_rays.h"
#include "effect/scene_stamp.h"
#include "raster/draw_line.h"
#include "raster/line_batch.h"
#include "raster/resolve_frame.h"

// The names print as "scalar", "<set>-straight", "<set>-rows",
// "avx2-rows" and "avx512-rows", <set> being the 128-bit instruction set
// the row is built on: "sse2" on x86, "neon" on arm64.
enum KernelSet {
  kKernelSetScalar = 0,    // plain integer and floating-point code everywhere: the reference
  kKernelSetStraight = 1,  // one packed add per brush row and position (SSE2 / NEON), plain scene code
  kKernelSetRows = 2,      // brush sums per frame row, 4 pixels a chunk, and the SSE2 scene code (plain on arm64)
  kKernelSetAvx2Rows = 3,  // sums per frame row, 8 pixels a chunk, and the AVX2 scene code (x86-64 with AVX2)
  kKernelSetAvx512Rows = 4,  // the same brush, 64-byte resolve steps, the trace eight rays at a time
                             // (x86-64 with AVX-512 F, BW and VL)
  kKernelSetCount
};

// One row of the table.
struct Kernels {
  const char* name;
  DrawLineFunction brush;
  DrawLineBatchFunction batch;
  ResolveFrameFunction resolve;
  TraceRaysFunction trace;
  ClipPassesFunction clip;
  StampLogoFunction stamp;
};

// 1 when the set can run on this processor, else 0.
int KernelSetAvailable(int set);
// Why the set cannot run here ("this build has no AVX-512 code", "this
// processor lacks AVX-512 F, BW or VL, or its system does not save their
// registers"); null when it can.
const char* KernelSetUnavailableReason(int set);
// Makes DrawLine, DrawLineBatch, ResolveFrame, TraceRays, ClipPasses and
// StampLogo run the set's kernels; 1 on success, 0 (and no change) when it
// is not available.
int SelectKernelSet(int set);
// Selects the fastest set this processor runs.
void SelectBestKernelSet();
int CurrentKernelSet();
// "unknown" for a number that is no set.
const char* KernelSetName(int set);
// The row of set, 0 <= set < kKernelSetCount. A set that is not available
// is built as the scalar kernels.
const Kernels& KernelsOf(int set);
