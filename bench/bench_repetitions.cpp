/*
 * Has a benchmark report statistics over its repetitions, with the minimum added to them.
 */
#include "bench/bench_repetitions.h"

#include <algorithm>
#include <vector>

void RepeatWithMedianAndFastest(benchmark::internal::Benchmark* b) {
  b->ReportAggregatesOnly(true);
  b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}
