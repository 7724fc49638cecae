// TraceRaysAvx512: the vector ray loop with eight rays in every 512-bit
// register; the clipping of the beams and passes that leave the window is
// the AVX2 code's (every processor with AVX-512 has AVX2).
#include "effect/scene_rays.h"

#if defined(LIGHTSOURCE_AVX512_BUILT)

#include "effect/scene_rays_vector.h"
#include "raster/double_lanes_avx512.h"

int TraceRaysAvx512(const SceneRays& frame) { return TraceRaysVector<Avx512DoubleLanes>(frame, ClipOutsideEndsAvx2); }

#endif  // LIGHTSOURCE_AVX512_BUILT
