// lightsource-bench: the benchmarks as usual, then a summary of the ratios
// that matter, all from the same run: each set's whole frame against the
// straightforward packed design (one frame repeated, and consecutive frames
// cycled through), each resolve against a plain copy and clear of the same
// memory, each full-screen surface write against a plain copy of the frame,
// and the presentation against the fastest set's frame. Times are medians
// where a benchmark repeats; the frames and the resolves are shown a second
// time as their fastest repetitions.
//
// Besides the benchmark library's own options: --cpu N runs everything on
// CPU N alone (ratios move by a good part from one CPU of a virtual machine
// to another). The processor's instruction sets, the kernel sets this run
// can select and the pinned CPU go into the run's context (at the top of the
// output and in --benchmark_out's JSON) and into the summary.
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_kernel_sets.h"
#include "effect/kernel_sets.h"
#include "raster/cpu_features.h"

#if defined(_WIN32)
#include <windows.h>
#elif defined(__linux__)
#include <sched.h>
#endif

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
// each set's ratio to the peer, all read through micros(name) from the
// benchmarks <family>/<set>/<ms>; nothing when none of them ran.
template <class Micros, size_t kTimes>
void PrintFrameTable(const char* title, const char* family, const int (&times)[kTimes], Micros micros) {
  auto nameOf = [family](int set, int ms) {
    return std::string(family) + "/" + KernelSetName(set) + "/" + std::to_string(ms);
  };
  bool any = false;
  for (int ms : times) {
    for (int set = 0; set < kKernelSetCount; ++set) any = any || micros(nameOf(set, ms)) > 0.0;
  }
  if (!any) return;  // filtered out
  const std::string peer = KernelSetName(kPeerSet);
  std::printf("\n%s, microseconds (and how many times faster than %s):\n", title, peer.c_str());
  std::printf("%8s", "ms");
  for (int set = 0; set < kKernelSetCount; ++set) std::printf(" %14s", KernelSetName(set));
  std::printf("   |");
  for (int set = 0; set < kKernelSetCount; ++set) {
    if (set != kPeerSet) std::printf(" %11s", KernelSetName(set));
  }
  std::printf("\n");
  for (int ms : times) {
    std::printf("%8d", ms);
    for (int set = 0; set < kKernelSetCount; ++set) {
      const double t = micros(nameOf(set, ms));
      if (t > 0.0) {
        std::printf(" %14.1f", t);
      } else {
        std::printf(" %14s", "-");
      }
    }
    std::printf("   |");
    for (int set = 0; set < kKernelSetCount; ++set) {
      if (set == kPeerSet) continue;
      std::printf(" ");
      PrintRatio(micros(nameOf(kPeerSet, ms)), micros(nameOf(set, ms)));
    }
    std::printf("\n");
  }
}

// One table of rows against a baseline: each row's median and fastest
// repetition, each with its ratio to the baseline's. Rows that did not run
// are left out, and so is a table none of whose rows ran.
void PrintAgainstBaseline(const SummaryReporter& reporter, const char* what, const std::string& baselineText,
                          const std::string& baselineName,
                          const std::vector<std::pair<std::string, std::string>>& rows, int labelWidth) {
  bool any = false;
  for (const auto& row : rows) any = any || reporter.Micros(row.second) > 0.0;
  if (!any) return;
  const double baseline = reporter.Micros(baselineName);
  const double fastestBaseline = reporter.FastestMicros(baselineName);
  std::printf("\n%s, microseconds, median and fastest repetition (each over %s = %.1f us and %.1f us):\n",
              what, baselineText.c_str(), baseline, fastestBaseline);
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

void PrintSummary(const SummaryReporter& reporter, const std::string& machine) {
  std::printf("\n%s\n", machine.c_str());
  auto medians = [&reporter](const std::string& name) { return reporter.Micros(name); };
  // On a shared machine other work only ever adds time: the fastest
  // repetition shows what the code itself costs.
  auto fastest = [&reporter](const std::string& name) { return reporter.FastestMicros(name); };
  PrintFrameTable("Whole frame repeated, medians", "BM_Frame", kFrameTimes, medians);
  PrintFrameTable("Whole frame repeated, fastest repetition", "BM_Frame", kFrameTimes, fastest);
  const std::string cycled = "Consecutive frames cycled (" + std::to_string(kCycledFrameCount) + ", " +
                             std::to_string(kCycledFrameStepMs) + " ms apart, around each time)";
  PrintFrameTable((cycled + ", medians").c_str(), "BM_CycledFrames", kCycledCentres, medians);
  PrintFrameTable((cycled + ", fastest repetition").c_str(), "BM_CycledFrames", kCycledCentres, fastest);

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
  std::vector<std::pair<std::string, std::string>> presents;
  for (auto [family, note] : {std::pair{"BM_Present/", ""}, std::pair{"BM_PresentEnlarged/", ", enlarged"},
                              std::pair{"BM_PresentDrawDib/", ", DrawDib"}}) {
    for (const PresentSize& size : kPresentSizes) {
      const std::string area = std::to_string(size.width) + "x" + std::to_string(size.height);
      presents.emplace_back(area + note, family + area);
    }
  }
  SelectBestKernelSet();
  const std::string fastestSet = KernelSetName(CurrentKernelSet());
  PrintAgainstBaseline(reporter, "Present (the picture path) into a client area", "the " + fastestSet + " frame at 23,000 ms",
                       "BM_Frame/" + fastestSet + "/23000", presents, 22);
}

// 1 when the program runs on cpu alone from now on; else 0 with *reason set.
int PinToCpu(long cpu, std::string* reason) {
#if defined(_WIN32)
  if (cpu < 0 || cpu >= static_cast<long>(8 * sizeof(DWORD_PTR))) {
    *reason = "no such CPU";
    return 0;
  }
  if (SetProcessAffinityMask(GetCurrentProcess(), DWORD_PTR{1} << cpu) == 0) {
    *reason = "cannot run there (error " + std::to_string(GetLastError()) + ")";
    return 0;
  }
  return 1;
#elif defined(__linux__)
  if (cpu < 0 || cpu >= CPU_SETSIZE) {
    *reason = "no such CPU";
    return 0;
  }
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(static_cast<int>(cpu), &set);
  if (sched_setaffinity(0, sizeof set, &set) != 0) {
    *reason = std::string("cannot run there: ") + std::strerror(errno);
    return 0;
  }
  return 1;
#else
  (void)cpu;
  *reason = "this system does not pin a program to a CPU";
  return 0;
#endif
}

// Takes --cpu N (or --cpu=N) out of the arguments. -1: not given; -2: given
// without a number (after a message).
long TakeCpuOption(int* argc, char** argv) {
  long cpu = -1;
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    const char* value = nullptr;
    if (std::strcmp(argv[i], "--cpu") == 0) {
      value = i + 1 < *argc ? argv[++i] : "";
    } else if (std::strncmp(argv[i], "--cpu=", 6) == 0) {
      value = argv[i] + 6;
    } else {
      argv[kept++] = argv[i];
      continue;
    }
    char* end = nullptr;
    errno = 0;
    cpu = std::strtol(value, &end, 10);
    if (value[0] == '\0' || *end != '\0' || errno != 0 || cpu < 0) {
      std::fprintf(stderr, "lightsource-bench: --cpu %s: not a CPU number\n", value);
      return -2;
    }
  }
  *argc = kept;
  return cpu;
}

}  // namespace

int main(int argc, char** argv) {
  const long cpu = TakeCpuOption(&argc, argv);
  if (cpu == -2) return 2;
  if (cpu >= 0) {
    std::string reason;
    if (!PinToCpu(cpu, &reason)) {
      std::fprintf(stderr, "lightsource-bench: --cpu %ld: %s\n", cpu, reason.c_str());
      return 1;
    }
  }
  std::string available;
  for (int set = 0; set < kKernelSetCount; ++set) {
    if (!KernelSetAvailable(set)) continue;
    if (!available.empty()) available += " ";
    available += KernelSetName(set);
  }
  SelectBestKernelSet();
  const std::string pinned = cpu >= 0 ? std::to_string(cpu) : "none";
  benchmark::AddCustomContext("instruction_sets", CpuFeatureNames());
  benchmark::AddCustomContext("kernel_sets", available);
  benchmark::AddCustomContext("fastest_kernel_set", KernelSetName(CurrentKernelSet()));
  benchmark::AddCustomContext("pinned_cpu", pinned);
  const std::string machine = std::string("Instruction sets: ") + CpuFeatureNames() + "; kernel sets: " + available +
                              " (the fastest " + KernelSetName(CurrentKernelSet()) + "); pinned to CPU " + pinned +
                              ".";

  RegisterFrameBenchmarks();
  RegisterRasterBenchmarks();
  RegisterPresentBenchmarks();
  // The repetitions and the time each takes are defaults ahead of the
  // arguments, which may set them otherwise: set per benchmark, they would
  // become part of every name ("/min_time:0.050/repeats:15"). Many short
  // repetitions, and with the benchmark library taken in random order
  // across all benchmarks, so that a burst of other work on a shared
  // machine lands on a few repetitions of every row rather than on all of
  // one.
  std::vector<char*> arguments = {argv[0], const_cast<char*>("--benchmark_repetitions=15"),
                                  const_cast<char*>("--benchmark_min_time=0.05")};
#if !defined(LIGHTSOURCE_PLAIN_BENCHMARK)
  arguments.push_back(const_cast<char*>("--benchmark_enable_random_interleaving=true"));
#endif
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  int count = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintSummary(reporter, machine);
  benchmark::Shutdown();
  return 0;
}
