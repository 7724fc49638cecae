// How the benchmarks repeat: the one helper every benchmark file uses.
#pragma once
#include <benchmark/benchmark.h>

// Only the aggregates of the repetitions (fifteen unless the command line
// says otherwise), among them the fastest repetition (reported as "min"):
// single runs drift on shared machines, where other work only ever adds
// time.
void RepeatWithMedianAndFastest(benchmark::internal::Benchmark* b);
