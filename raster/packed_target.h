// Which packed instruction set the 128-bit raster paths are built on. Both
// are part of the base instruction set of their architecture (x86-64 and
// arm64), so this choice is made when compiling. (Only the AVX2 path, built
// in files of its own, waits for a run-time check: see raster_path.cpp.)
#pragma once

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define LIGHTSOURCE_PACKED_SSE2 1
#elif defined(__ARM_NEON) || defined(_M_ARM64)
#define LIGHTSOURCE_PACKED_NEON 1
#endif

#if defined(LIGHTSOURCE_PACKED_SSE2) || defined(LIGHTSOURCE_PACKED_NEON)
constexpr int kPackedPathBuilt = 1;
#else
// Neither: DrawLinePacked and ResolveFramePacked forward to the scalar code.
constexpr int kPackedPathBuilt = 0;
#endif
