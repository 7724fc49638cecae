#include "effect/kernel_sets.h"

#include <initializer_list>

#include "effect/scene_dispatch.h"
#include "raster/cpu_features.h"
#include "raster/packed_target.h"
#include "raster/raster_dispatch.h"

namespace {

// Every instruction set a build may lack is decided here, and only here: a
// row whose instruction set is not built holds the scalar kernels under its
// own name (and is reported as not available), so no other file needs a
// stand-in for a kernel it does not build.
constexpr Kernels ScalarKernels(const char* name) {
  return {name, DrawLineScalar, DrawLineBatchScalar, ResolveFrameScalar,
          TraceRaysScalar, ClipPassesScalar, StampLogoScalar};
}

#if defined(LIGHTSOURCE_PACKED_SSE2)
constexpr Kernels kStraight = {"sse2-straight", DrawLineStraight, DrawLineBatchStraight, ResolveFramePacked,
                               TraceRaysScalar, ClipPassesScalar, StampLogoScalar};
// The compiler vectorises the plain stamp with SSE2 by itself.
constexpr Kernels kRows = {"sse2-rows", DrawLineRows, DrawLineBatchRows, ResolveFramePacked,
                           TraceRaysSse2, ClipPassesSse2, StampLogoScalar};
#elif defined(LIGHTSOURCE_PACKED_NEON)
constexpr Kernels kStraight = {"neon-straight", DrawLineStraight, DrawLineBatchStraight, ResolveFramePacked,
                               TraceRaysScalar, ClipPassesScalar, StampLogoScalar};
// There is no NEON scene code: the row brush runs with the plain one.
constexpr Kernels kRows = {"neon-rows", DrawLineRows, DrawLineBatchRows, ResolveFramePacked,
                           TraceRaysScalar, ClipPassesScalar, StampLogoScalar};
#else
constexpr Kernels kStraight = ScalarKernels("packed-straight");
constexpr Kernels kRows = ScalarKernels("packed-rows");
#endif

#if defined(LIGHTSOURCE_AVX2_BUILT)
constexpr Kernels kAvx2Rows = {"avx2-rows", DrawLineRowsAvx2, DrawLineBatchRowsAvx2, ResolveFrameAvx2,
                               TraceRaysAvx2, ClipPassesAvx2, StampLogoAvx2};
#else
constexpr Kernels kAvx2Rows = ScalarKernels("avx2-rows");
#endif

#if defined(LIGHTSOURCE_AVX512_BUILT)
// The clipping of passes is the AVX2 set's: four segments at a time.
constexpr Kernels kAvx512Rows = {"avx512-rows", DrawLineRowsAvx512, DrawLineBatchRowsAvx512, ResolveFrameAvx512,
                                 TraceRaysAvx512, ClipPassesAvx2, StampLogoAvx512};
#else
constexpr Kernels kAvx512Rows = ScalarKernels("avx512-rows");
#endif

// In the order of KernelSet, the reference first.
constexpr Kernels kKernelSets[kKernelSetCount] = {ScalarKernels("scalar"), kStraight, kRows, kAvx2Rows,
                                                  kAvx512Rows};

// The best set that needs no run-time check: the 128-bit instruction sets
// belong to the base of their architectures.
constexpr int kBaselineSet = kPackedKernelsBuilt ? kKernelSetRows : kKernelSetScalar;

constinit int g_kernelSet = kBaselineSet;

}  // namespace

// Constant-initialised to the baseline row, so that the kernels run even
// before set-up selects a row (and during static initialisation).
constinit DrawLineFunction g_drawLineImpl = kKernelSets[kBaselineSet].brush;
constinit DrawLineBatchFunction g_drawLineBatchImpl = kKernelSets[kBaselineSet].batch;
constinit ResolveFrameFunction g_resolveFrameImpl = kKernelSets[kBaselineSet].resolve;
constinit TraceRaysFunction g_traceRaysImpl = kKernelSets[kBaselineSet].trace;
constinit ClipPassesFunction g_clipPassesImpl = kKernelSets[kBaselineSet].clip;
constinit StampLogoFunction g_stampLogoImpl = kKernelSets[kBaselineSet].stamp;

int KernelSetAvailable(int set) {
  switch (set) {
    case kKernelSetScalar: return 1;
    case kKernelSetStraight:
    case kKernelSetRows: return kPackedKernelsBuilt;
    case kKernelSetAvx2Rows: return CpuSupportsAvx2();
    case kKernelSetAvx512Rows: return CpuSupportsAvx512();
    default: return 0;
  }
}

const char* KernelSetUnavailableReason(int set) {
  if (KernelSetAvailable(set)) return nullptr;
  switch (set) {
    case kKernelSetStraight:
    case kKernelSetRows: return "this build has no SSE2 or NEON code";
    case kKernelSetAvx2Rows:
#if defined(LIGHTSOURCE_AVX2_BUILT)
      return "this processor lacks AVX2, or its system does not save the AVX registers";
#else
      return "this build has no AVX2 code (only 64-bit x86 builds have)";
#endif
    case kKernelSetAvx512Rows:
#if defined(LIGHTSOURCE_AVX512_BUILT)
      return "this processor lacks AVX-512 F, BW or VL, or its system does not save the AVX-512 registers";
#else
      return "this build has no AVX-512 code (only 64-bit x86 builds have)";
#endif
    default: return "no such kernel set";
  }
}

int SelectKernelSet(int set) {
  if (KernelSetAvailable(set) == 0) return 0;
  const Kernels& k = kKernelSets[set];
  g_drawLineImpl = k.brush;
  g_drawLineBatchImpl = k.batch;
  g_resolveFrameImpl = k.resolve;
  g_traceRaysImpl = k.trace;
  g_clipPassesImpl = k.clip;
  g_stampLogoImpl = k.stamp;
  g_kernelSet = set;
  return 1;
}

void SelectBestKernelSet() {
  for (int set : {kKernelSetAvx512Rows, kKernelSetAvx2Rows}) {
    if (SelectKernelSet(set)) return;
  }
  SelectKernelSet(kBaselineSet);
}

int CurrentKernelSet() { return g_kernelSet; }

const char* KernelSetName(int set) {
  if (set < 0 || set >= kKernelSetCount) return "unknown";
  return kKernelSets[set].name;
}

const Kernels& KernelsOf(int set) { return kKernelSets[set]; }
