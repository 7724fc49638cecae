// Which 128-bit packed instruction set the straight and row kernels are
// built on. Both are part of the base instruction set of their architecture
// (x86-64 and arm64), so this choice is made when compiling. (Only the AVX2
// kernels, built in files of their own, wait for a run-time check: see
// effect/kernel_sets.cpp.)
#pragma once

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define LIGHTSOURCE_PACKED_SSE2 1
#elif defined(__ARM_NEON) || defined(_M_ARM64)
#define LIGHTSOURCE_PACKED_NEON 1
#endif

#if defined(LIGHTSOURCE_PACKED_SSE2) || defined(LIGHTSOURCE_PACKED_NEON)
constexpr int kPackedKernelsBuilt = 1;
#else
// Neither: the kernel sets built on them hold the scalar kernels and are
// reported as not available.
constexpr int kPackedKernelsBuilt = 0;
#endif
