// What the processor offers beyond the base instruction set the program is
// built for. Asked when a kernel set is chosen.
#pragma once

// The vector instruction sets this processor runs, as far as the operating
// system saves their registers too, whether or not this build has code for
// them. Every member is 1 or 0.
struct CpuFeatures {
  int sse2;      // x86
  int avx2;      // x86: AVX and AVX2, with the 256-bit register state saved
  int avx512f;   // x86: AVX-512 Foundation, with the mask and 512-bit register state saved
  int avx512bw;  // x86: AVX-512 byte and word instructions
  int avx512vl;  // x86: AVX-512 instructions on 128- and 256-bit registers
  int neon;      // arm64
};

CpuFeatures ReadCpuFeatures();

// The members of ReadCpuFeatures that are 1, as their lower-case names
// separated by spaces ("sse2 avx2 avx512f avx512bw avx512vl"), or "none".
const char* CpuFeatureNames();

// 1 when the processor and the operating system support AVX2, else 0
// (always 0 where no AVX2 code is built).
int CpuSupportsAvx2();
// 1 when they support AVX-512 F, BW and VL, else 0 (always 0 where no
// AVX-512 code is built).
int CpuSupportsAvx512();
