/*
 * Switches between the scalar and packed kernels through two function pointers, one for drawing
 * lines and one for resolving, and records which path they belong to. All three start on the same
 * path, and a successful selection changes them together. They are plain variables written one
 * after another, so a switch must not overlap drawing or resolving on another thread.
 */
#include "raster/raster_path.h"

#include "raster/draw_line.h"
#include "raster/packed_target.h"
#include "raster/raster_dispatch.h"
#include "raster/resolve_frame.h"

// Constant-initialised to the best path, so DrawLine and ResolveFrame work
// even before SelectBestRasterPath runs (and during static initialisation).
constinit DrawLineFunction g_drawLineImpl = kPackedPathBuilt ? DrawLinePacked : DrawLineScalar;
constinit ResolveFrameFunction g_resolveFrameImpl = kPackedPathBuilt ? ResolveFramePacked : ResolveFrameScalar;

namespace {

constinit int g_rasterPath = kPackedPathBuilt ? kRasterPathPacked : kRasterPathScalar;

}  // namespace

int RasterPathAvailable(int path) {
  switch (path) {
    case kRasterPathScalar: return 1;
    case kRasterPathPacked: return kPackedPathBuilt;
    default: return 0;
  }
}

int SelectRasterPath(int path) {
  // A refused path leaves the pointers and the recorded path as they were.
  if (RasterPathAvailable(path) == 0) return 0;
  if (path == kRasterPathPacked) {
    g_drawLineImpl = DrawLinePacked;
    g_resolveFrameImpl = ResolveFramePacked;
  } else {
    g_drawLineImpl = DrawLineScalar;
    g_resolveFrameImpl = ResolveFrameScalar;
  }
  g_rasterPath = path;
  return 1;
}

void SelectBestRasterPath() {
  // The result can be ignored because the scalar path is available in every build.
  SelectRasterPath(RasterPathAvailable(kRasterPathPacked) ? kRasterPathPacked : kRasterPathScalar);
}

int CurrentRasterPath() { return g_rasterPath; }

const char* RasterPathName(int path) {
  switch (path) {
    case kRasterPathScalar: return "scalar";
#if defined(LIGHTSOURCE_PACKED_SSE2)
    case kRasterPathPacked: return "sse2";
#elif defined(LIGHTSOURCE_PACKED_NEON)
    case kRasterPathPacked: return "neon";
#else
    case kRasterPathPacked: return "packed";  // built as the scalar code, never available
#endif
    default: return "unknown";
  }
}
