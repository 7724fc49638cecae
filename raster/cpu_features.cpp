/*
 * Finds out which vector instruction sets may be used, from the processor's CPUID words and, for
 * the AVX sets, from the register states the operating system saves. ReadCpuFeatures asks afresh
 * on each call. The CpuSupports functions answer 0 when their code path is not built in, and
 * otherwise keep the first answer in a static.
 */
#include "raster/cpu_features.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
#define LIGHTSOURCE_X86 1
#if defined(_MSC_VER) && !defined(__clang__)
#include <immintrin.h>
#include <intrin.h>
#else
#include <cpuid.h>
#endif
#endif

namespace {

#if defined(LIGHTSOURCE_X86)

struct CpuidWords {
  uint32_t eax, ebx, ecx, edx;
};

CpuidWords Cpuid(uint32_t leaf, uint32_t subleaf) {
  CpuidWords w{};
#if defined(_MSC_VER) && !defined(__clang__)
  int info[4];
  __cpuidex(info, static_cast<int>(leaf), static_cast<int>(subleaf));
  w = {static_cast<uint32_t>(info[0]), static_cast<uint32_t>(info[1]), static_cast<uint32_t>(info[2]),
       static_cast<uint32_t>(info[3])};
#else
  __cpuid_count(leaf, subleaf, w.eax, w.ebx, w.ecx, w.edx);
#endif
  return w;
}

// Which register states the operating system saves and restores (XCR0).
uint64_t SavedRegisterStates() {
#if defined(_MSC_VER) && !defined(__clang__)
  return _xgetbv(0);
#else
  uint32_t low, high;
  // xgetbv faults unless OSXSAVE is set, so the caller must test that bit first. The result comes
  // in two halves, edx high and eax low.
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (uint64_t{high} << 32) | low;
#endif
}

bool Bit(uint32_t word, int bit) { return ((word >> bit) & 1u) != 0; }

CpuFeatures ReadX86Features() {
  CpuFeatures f{};
  // Leaf 0 gives the highest basic leaf. Leaves 1 and 7 are read only if it reaches them, since
  // words from a leaf beyond it would not describe these features.
  const uint32_t maxLeaf = Cpuid(0, 0).eax;
  if (maxLeaf < 1) return f;
  const CpuidWords leaf1 = Cpuid(1, 0);
  f.sse2 = Bit(leaf1.edx, 26);
  // Without OSXSAVE the registers beyond SSE are not saved, whatever the
  // processor has.
  if (!Bit(leaf1.ecx, 27) || !Bit(leaf1.ecx, 28) || maxLeaf < 7) return f;
  const uint64_t states = SavedRegisterStates();
  // Both bits are needed: 0x07 passes, while 0x03 lacks the YMM halves and fails. With 0x07 the
  // wider mask below fails too, leaving AVX2 without AVX-512.
  const bool ymmSaved = (states & 0x06) == 0x06;  // SSE and the upper halves of YMM
  // And the opmask registers, the upper halves of ZMM0-15 and ZMM16-31.
  const bool zmmSaved = (states & 0xE6) == 0xE6;
  const CpuidWords leaf7 = Cpuid(7, 0);
  f.avx2 = ymmSaved && Bit(leaf7.ebx, 5);
  f.avx512f = zmmSaved && Bit(leaf7.ebx, 16);
  // Building on avx512f carries the zmmSaved condition over to this flag and the next.
  f.avx512bw = f.avx512f && Bit(leaf7.ebx, 30);
  f.avx512vl = f.avx512f && Bit(leaf7.ebx, 31);
  return f;
}

#endif

}  // namespace

CpuFeatures ReadCpuFeatures() {
#if defined(LIGHTSOURCE_X86)
  return ReadX86Features();
#elif defined(__aarch64__) || defined(_M_ARM64)
  CpuFeatures f{};
  f.neon = 1;  // part of the architecture's base
  return f;
#else
  return CpuFeatures{};
#endif
}

const char* CpuFeatureNames() {
  static const struct Names {
    // All six names with five spaces and the terminator take 41 bytes, so the unchecked strcat
    // calls fit.
    char text[64];
    Names() : text() {
      const CpuFeatures f = ReadCpuFeatures();
      const struct {
        int present;
        const char* name;
      } all[] = {{f.sse2, "sse2"},         {f.avx2, "avx2"},         {f.avx512f, "avx512f"},
                 {f.avx512bw, "avx512bw"}, {f.avx512vl, "avx512vl"}, {f.neon, "neon"}};
      for (const auto& feature : all) {
        if (!feature.present) continue;
        if (text[0] != '\0') std::strcat(text, " ");
        std::strcat(text, feature.name);
      }
      if (text[0] == '\0') std::strcpy(text, "none");
    }
  } names;
  // The static lives until the program ends, so callers may keep the pointer.
  return names.text;
}

int CpuSupportsAvx2() {
#if defined(LIGHTSOURCE_AVX2_BUILT)
  static const int supported = ReadCpuFeatures().avx2;
  return supported;
#else
  return 0;
#endif
}

int CpuSupportsAvx512() {
#if defined(LIGHTSOURCE_AVX512_BUILT)
  static const int supported = [] {
    const CpuFeatures f = ReadCpuFeatures();
    // The AVX-512 files are built with AVX2 as well.
    return f.avx2 && f.avx512f && f.avx512bw && f.avx512vl ? 1 : 0;
  }();
  return supported;
#else
  return 0;
#endif
}
