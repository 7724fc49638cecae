// TraceRaysAvx2: the vector ray loop with each value in one 256-bit
// register.
#include "effect/scene_rays.h"

#if defined(LIGHTSOURCE_AVX2_BUILT)

#include "effect/scene_rays_vector.h"
#include "raster/double_lanes_avx2.h"

int TraceRaysAvx2(const SceneRays& frame) { return TraceRaysVector<Avx2DoubleLanes>(frame, ClipOutsideEndsAvx2); }
int ClipPassesAvx2(ClippedLine* lines) { return ClipPassesVector<Avx2DoubleLanes>(lines, ClipOutsideEndsAvx2); }

#endif  // LIGHTSOURCE_AVX2_BUILT
