#include "raster/resolve_frame.h"

#include "raster/packed_target.h"
#include "raster/raster_dispatch.h"

void ResolveFrame(AccumFrame* accum, ScreenFrame* screen) {
  if (accum == nullptr || screen == nullptr) return;
  g_resolveFrameImpl(accum, screen);
}

#if !defined(LIGHTSOURCE_PACKED_SSE2) && !defined(LIGHTSOURCE_PACKED_NEON)
// No packed instruction set on this architecture: the packed twin is the
// scalar code, and the packed path is reported as not available.
void ResolveFramePacked(AccumFrame* accum, ScreenFrame* screen) { ResolveFrameScalar(accum, screen); }
#endif

#if !defined(LIGHTSOURCE_AVX2_BUILT)
// No AVX2 code in this build: the twin is the scalar code, and the path is
// reported as not available.
void ResolveFrameAvx2(AccumFrame* accum, ScreenFrame* screen) { ResolveFrameScalar(accum, screen); }
#endif
