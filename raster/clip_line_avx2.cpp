// ClipOutsideEndsAvx2: the four-lane clipper in one 256-bit register.
// Compiled with AVX2 enabled; called only after the processor has been
// checked for AVX2.
#include "raster/clip_line.h"

#if defined(LIGHTSOURCE_AVX2_BUILT)

#include "raster/clip_line_vector.h"
#include "raster/double_lanes_avx2.h"

void ClipOutsideEndsAvx2(ClippedLine* lines, int count) {
  ClipOutsideEnds<Avx2DoubleLanes>(lines, count, g_clipRect);
}

#endif  // LIGHTSOURCE_AVX2_BUILT
