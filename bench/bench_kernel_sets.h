// What the benchmark files share: the benchmarks registered per kernel set
// and the set everything is compared against.
#pragma once
#include <benchmark/benchmark.h>

#include "effect/kernel_sets.h"

// The straightforward packed design (one packed add per brush row and
// position): the peer every other set is measured against.
constexpr int kPeerSet = kKernelSetStraight;

// Elapsed times of the whole-frame benchmarks; 23,000 and 60,000 ms are
// the heaviest frames.
constexpr int kFrameTimes[] = {0, 8000, 23000, 40000, 60000};

// Medians of five repetitions and the fastest of them (reported as "min"):
// single runs drift on shared machines, where other work only ever adds time.
void RepeatWithMedianAndFastest(benchmark::internal::Benchmark* b);

// Registers BM_Frame/<set name>/<ms> for every set and time.
void RegisterFrameBenchmarks();
// Registers BM_Brush/<set name> and BM_Resolve/<set name> for every set.
void RegisterRasterBenchmarks();
// Registers BM_PresentBaseline/memcpy and the surface writes of a full-screen
// present: BM_PresentCopyBlock, BM_PresentCopyRows, BM_PresentConvert555.
void RegisterPresentBenchmarks();
