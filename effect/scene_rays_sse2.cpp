// TraceRaysSse2: the vector ray loop with each value in two 128-bit halves,
// on the instructions every x86-64 processor has.
#include "effect/scene_rays.h"
#include "raster/packed_target.h"

#if defined(LIGHTSOURCE_PACKED_SSE2)

#include "effect/scene_rays_vector.h"
#include "raster/double_lanes_sse2.h"

int TraceRaysSse2(const SceneRays& frame) { return TraceRaysVector<Sse2DoubleLanes>(frame, ClipOutsideEndsSse2); }
int ClipPassesSse2(ClippedLine* lines) { return ClipPassesVector<Sse2DoubleLanes>(lines, ClipOutsideEndsSse2); }

#endif  // LIGHTSOURCE_PACKED_SSE2
