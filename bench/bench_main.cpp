// lightsource-bench: the benchmarks as usual, then a summary of the ratios
// that matter, all from the same run: each set's whole frame against the
// straightforward packed design, and each resolve against a plain copy and
// clear of the same memory, and each full-screen surface write against a
// plain copy of the frame. Times are medians where a benchmark repeats;
// the whole frames and the resolves are shown a second time as their
// fastest repetitions.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_kernel_sets.h"
#include "effect/kernel_sets.h"

namespace {

// Shows every run as the console reporter does and keeps each benchmark's
// time per iteration in microseconds (a median replaces the single runs).
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median" && !fastest) continue;
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      const double micros = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e6;
      (fastest ? fastest_ : times_)[name] = micros;
    }
  }

  // The median (or the single run's time); 0 when the benchmark did not run
  // (filtered out or not available).
  double Micros(const std::string& name) const { return Find(times_, name); }
  // The fastest repetition, where the benchmark reports one; else 0.
  double FastestMicros(const std::string& name) const { return Find(fastest_, name); }

 private:
  static double Find(const std::map<std::string, double>& times, const std::string& name) {
    auto it = times.find(name);
    return it == times.end() ? 0.0 : it->second;
  }

  std::map<std::string, double> times_;
  std::map<std::string, double> fastest_;
};

void PrintRatio(double numerator, double denominator) {
  if (numerator > 0.0 && denominator > 0.0) {
    std::printf(" %9.2fx", numerator / denominator);
  } else {
    std::printf(" %10s", "-");
  }
}

// One table of whole frames: each set's time at each elapsed time, then
// each set's ratio to the peer, all read through micros(name).
template <class Micros>
void PrintFrameTable(const char* title, Micros micros) {
  const std::string peer = KernelSetName(kPeerSet);
  std::printf("\n%s, microseconds (and how many times faster than %s):\n", title, peer.c_str());
  std::printf("%8s", "ms");
  for (int set = 0; set < kKernelSetCount; ++set) std::printf(" %14s", KernelSetName(set));
  std::printf("   |");
  for (int set = 0; set < kKernelSetCount; ++set) {
    if (set != kPeerSet) std::printf(" %10s", KernelSetName(set));
  }
  std::printf("\n");
  for (int ms : kFrameTimes) {
    std::printf("%8d", ms);
    const double peerTime = micros("BM_Frame/" + peer + "/" + std::to_string(ms));
    for (int set = 0; set < kKernelSetCount; ++set) {
      const double t = micros(std::string("BM_Frame/") + KernelSetName(set) + "/" + std::to_string(ms));
      if (t > 0.0) {
        std::printf(" %14.1f", t);
      } else {
        std::printf(" %14s", "-");
      }
    }
    std::printf("   |");
    for (int set = 0; set < kKernelSetCount; ++set) {
      if (set == kPeerSet) continue;
      PrintRatio(peerTime, micros(std::string("BM_Frame/") + KernelSetName(set) + "/" + std::to_string(ms)));
    }
    std::printf("\n");
  }
}

// One table of rows against a baseline: each row's median and fastest
// repetition, each with its ratio to the baseline's. Rows that did not run
// are left out.
void PrintAgainstBaseline(const SummaryReporter& reporter, const char* what, const char* baselineText,
                          const std::string& baselineName,
                          const std::vector<std::pair<std::string, std::string>>& rows, int labelWidth) {
  const double baseline = reporter.Micros(baselineName);
  const double fastestBaseline = reporter.FastestMicros(baselineName);
  std::printf("\n%s, microseconds, median and fastest repetition (each over %s = %.1f us and %.1f us):\n",
              what, baselineText, baseline, fastestBaseline);
  for (const auto& [label, name] : rows) {
    const double t = reporter.Micros(name);
    if (t <= 0.0) continue;
    const double fastest = reporter.FastestMicros(name);
    std::printf("%*s %8.1f", labelWidth, label.c_str(), t);
    PrintRatio(t, baseline);
    std::printf(" %8.1f", fastest);
    PrintRatio(fastest, fastestBaseline);
    std::printf("\n");
  }
}

void PrintSummary(const SummaryReporter& reporter) {
  PrintFrameTable("Whole frame, medians", [&reporter](const std::string& name) { return reporter.Micros(name); });
  // On a shared machine other work only ever adds time: the fastest
  // repetition shows what the code itself costs.
  PrintFrameTable("Whole frame, fastest repetition",
                  [&reporter](const std::string& name) { return reporter.FastestMicros(name); });

  std::vector<std::pair<std::string, std::string>> resolves;
  for (int set = 0; set < kKernelSetCount; ++set) {
    resolves.emplace_back(KernelSetName(set), std::string("BM_Resolve/") + KernelSetName(set));
  }
  PrintAgainstBaseline(reporter, "Resolve", "memcpy(153,600) + memset(307,200)",
                       "BM_ResolveBaseline/memcpy_memset", resolves, 16);
  PrintAgainstBaseline(reporter, "Full-screen surface write per frame", "memcpy(153,600)",
                       "BM_PresentBaseline/memcpy",
                       {{"BM_PresentCopyBlock", "BM_PresentCopyBlock"},
                        {"BM_PresentCopyRows", "BM_PresentCopyRows"},
                        {"BM_PresentConvert555", "BM_PresentConvert555"}},
                       22);
}

}  // namespace

void RepeatWithMedianAndFastest(benchmark::internal::Benchmark* b) {
  b->Repetitions(5)->ReportAggregatesOnly(true);
  b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

int main(int argc, char** argv) {
  RegisterFrameBenchmarks();
  RegisterRasterBenchmarks();
  RegisterPresentBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintSummary(reporter);
  benchmark::Shutdown();
  return 0;
}
