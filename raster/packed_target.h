// Which packed instruction set the packed raster path is built on. Both are
// part of the base instruction set of their architecture (x86-64 and arm64),
// so the choice is made when compiling, never by a run-time CPU probe.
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
