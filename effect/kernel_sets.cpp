#include "effect/kernel_sets.h"

#include "raster/cpu_features.h"
#include "raster/draw_line.h"
#include "raster/line_batch.h"
#include "raster/packed_target.h"
#include "raster/raster_dispatch.h"
#include "raster/resolve_frame.h"

namespace {

struct PathEntry {
  DrawLineFunction draw;
  DrawLineBatchFunction batch;
  ResolveFrameFunction resolve;
  const char* name;
};

#if defined(LIGHTSOURCE_PACKED_SSE2)
#define LIGHTSOURCE_PACKED_NAME(suffix) "sse2-" suffix
#elif defined(LIGHTSOURCE_PACKED_NEON)
#define LIGHTSOURCE_PACKED_NAME(suffix) "neon-" suffix
#else
#define LIGHTSOURCE_PACKED_NAME(suffix) "packed-" suffix  // built as the scalar code, never available
#endif

// In the order of RasterPath. Paths that are not built point at the scalar
// code and are reported as not available.
constexpr PathEntry kPaths[kRasterPathCount] = {
    {DrawLineScalar, DrawLineBatchScalar, ResolveFrameScalar, "scalar"},
    {DrawLinePacked, DrawLineBatchPacked, ResolveFramePacked, LIGHTSOURCE_PACKED_NAME("straight")},
    {DrawLineRows, DrawLineBatchRows, ResolveFramePacked, LIGHTSOURCE_PACKED_NAME("rows")},
    {DrawLineRowsAvx2, DrawLineBatchRowsAvx2, ResolveFrameAvx2, "avx2-rows"},
};

// The best path that needs no run-time check: the packed instruction sets
// belong to the base of their architectures.
constexpr int kBaselinePath = kPackedPathBuilt ? kRasterPathRows : kRasterPathScalar;

constinit int g_rasterPath = kBaselinePath;

}  // namespace

// Constant-initialised to the baseline path, so DrawLine and ResolveFrame
// work even before SelectBestRasterPath runs (and during static
// initialisation).
constinit DrawLineFunction g_drawLineImpl = kPaths[kBaselinePath].draw;
constinit DrawLineBatchFunction g_drawLineBatchImpl = kPaths[kBaselinePath].batch;
constinit ResolveFrameFunction g_resolveFrameImpl = kPaths[kBaselinePath].resolve;

int RasterPathAvailable(int path) {
  switch (path) {
    case kRasterPathScalar: return 1;
    case kRasterPathPacked:
    case kRasterPathRows: return kPackedPathBuilt;
    case kRasterPathRowsAvx2: return CpuSupportsAvx2();
    default: return 0;
  }
}

int SelectRasterPath(int path) {
  if (RasterPathAvailable(path) == 0) return 0;
  g_drawLineImpl = kPaths[path].draw;
  g_drawLineBatchImpl = kPaths[path].batch;
  g_resolveFrameImpl = kPaths[path].resolve;
  g_rasterPath = path;
  return 1;
}

void SelectBestRasterPath() {
  SelectRasterPath(RasterPathAvailable(kRasterPathRowsAvx2) ? kRasterPathRowsAvx2 : kBaselinePath);
}

int CurrentRasterPath() { return g_rasterPath; }

const char* RasterPathName(int path) {
  if (path < 0 || path >= kRasterPathCount) return "unknown";
  return kPaths[path].name;
}
