/*
 * Converts and picks pixel rows one pixel at a time, and keeps a table of the kernel sets built
 * in, from which the last one the processor can run is chosen once and then reused.
 */
#include "platform/pixel_rows.h"

#include <cstring>

#include "raster/cpu_features.h"

void WidenRowScalar(const uint8_t* source, uint32_t* out, int count) {
  for (int i = 0; i < count; ++i) {
    uint16_t pixel;
    std::memcpy(&pixel, source + 2 * i, 2);
    out[i] = Widen565(pixel);
  }
}

void PickColumnsScalar(const uint32_t* pixels, const int32_t* columns, int count, uint32_t* out) {
  for (int t = 0; t < count; ++t) out[t] = pixels[columns[t]];
}

namespace {

// The order matters: the scalar entry stays at index 0 as the fallback, and a later runnable entry
// wins over an earlier one.
const PixelRowKernels g_kernels[] = {
    {"scalar", WidenRowScalar, PickColumnsScalar},
#if defined(__SSE2__)
    {"sse2", WidenRowSse2, PickColumnsScalar},
#endif
#if defined(LIGHTSOURCE_PIXEL_ROWS_AVX2)
    {"avx2", WidenRowAvx2, PickColumnsAvx2},
#endif
};
constexpr int kKernelCount = int(sizeof g_kernels / sizeof g_kernels[0]);

}  // namespace

int PixelRowKernelCount() { return kKernelCount; }

const PixelRowKernels& PixelRowKernelsAt(int index) { return g_kernels[index]; }

// A name not tested here counts as runnable, so an entry that needs special instructions must have
// its own test.
int PixelRowKernelsRun(int index) {
  const char* name = g_kernels[index].name;
  if (std::strcmp(name, "sse2") == 0) return ReadCpuFeatures().sse2;
  if (std::strcmp(name, "avx2") == 0) return ReadCpuFeatures().avx2;
  return 1;
}

const PixelRowKernels& FastestPixelRowKernels() {
  static const int chosen = [] {
    int best = 0;
    for (int i = 1; i < kKernelCount; ++i) {
      if (PixelRowKernelsRun(i)) best = i;
    }
    return best;
  }();
  return g_kernels[chosen];
}
