#include "benchmark/benchmark.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <regex>

namespace benchmark {

namespace {

std::vector<std::unique_ptr<internal::Benchmark>>& Registry() {
  static std::vector<std::unique_ptr<internal::Benchmark>> registry;
  return registry;
}

std::string g_filter;

const char* UnitName(TimeUnit unit) {
  switch (unit) {
    case kNanosecond: return "ns";
    case kMicrosecond: return "us";
    case kMillisecond: return "ms";
    default: return "s";
  }
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Mean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return sum / double(values.size());
}

}  // namespace

double GetTimeUnitMultiplier(TimeUnit unit) {
  switch (unit) {
    case kNanosecond: return 1e9;
    case kMicrosecond: return 1e6;
    case kMillisecond: return 1e3;
    default: return 1.0;
  }
}

void State::SkipWithError(const char* message) {
  error_ = true;
  errorMessage_ = message;
}

State::Iterator State::begin() {
  seconds_ = 0.0;
  timing_ = true;
  start_ = std::chrono::steady_clock::now();
  return Iterator(this, error_ ? 0 : maxIterations_);
}

void State::PauseTiming() {
  if (!timing_) return;
  seconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  timing_ = false;
}

void State::ResumeTiming() {
  if (timing_) return;
  timing_ = true;
  start_ = std::chrono::steady_clock::now();
}

void State::FinishTiming() { PauseTiming(); }

void ConsoleReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    std::string name = run.run_name.function_name;
    if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
    if (run.run_type == Run::RT_Aggregate) name += "_" + run.aggregate_name;
    if (run.error_occurred) {
      std::printf("%-40s ERROR: %s\n", name.c_str(), run.error_message.c_str());
    } else {
      std::printf("%-40s %12.1f %s %12lld\n", name.c_str(), run.GetAdjustedRealTime(),
                  UnitName(run.time_unit), static_cast<long long>(run.iterations));
    }
  }
  std::fflush(stdout);
}

namespace internal {

Benchmark* Register(Benchmark* benchmark) {
  Registry().emplace_back(benchmark);
  return benchmark;
}

void RunBenchmark(const Benchmark& b, BenchmarkReporter* reporter) {
  std::vector<std::vector<int64_t>> instances;
  for (int64_t arg : b.args_) instances.push_back({arg});
  if (instances.empty()) instances.push_back({});
  for (const std::vector<int64_t>& ranges : instances) {
    BenchmarkReporter::Run base;
    base.run_name.function_name = b.name_;
    if (!ranges.empty()) base.run_name.args = std::to_string(ranges[0]);
    base.time_unit = b.unit_;
    const std::string fullName =
        base.run_name.function_name + (ranges.empty() ? "" : "/" + base.run_name.args);
    if (!g_filter.empty() && !std::regex_search(fullName, std::regex(g_filter))) continue;

    std::vector<BenchmarkReporter::Run> runs;
    std::vector<double> times;
    for (int repetition = 0; repetition < b.repetitions_; ++repetition) {
      // As many iterations as fill the minimum time, found by growing the count.
      int64_t iterations = 1;
      BenchmarkReporter::Run run = base;
      while (true) {
        State state(iterations, ranges);
        b.function_(state);
        if (state.error()) {
          run.error_occurred = true;
          run.error_message = state.errorMessage();
          break;
        }
        const double seconds = state.seconds();
        if (seconds >= b.minTime_ || iterations >= 1000000000) {
          run.iterations = iterations;
          run.real_seconds = seconds / double(iterations);
          break;
        }
        const double wanted = seconds > 0 ? b.minTime_ * 1.4 / seconds * double(iterations) : 1e9;
        iterations = std::clamp<int64_t>(int64_t(wanted), iterations + 1, iterations * 10);
      }
      runs.push_back(run);
      if (run.error_occurred) break;
      times.push_back(run.real_seconds);
    }
    if (runs.back().error_occurred) {
      reporter->ReportRuns({runs.back()});
      continue;
    }
    if (b.repetitions_ > 1) {
      std::vector<BenchmarkReporter::Run> aggregates;
      auto add = [&](const std::string& name, double seconds) {
        BenchmarkReporter::Run run = base;
        run.run_type = BenchmarkReporter::Run::RT_Aggregate;
        run.aggregate_name = name;
        run.iterations = runs[0].iterations;
        run.real_seconds = seconds;
        aggregates.push_back(run);
      };
      add("mean", Mean(times));
      add("median", Median(times));
      for (const auto& [name, function] : b.statistics_) add(name, function(times));
      if (b.aggregatesOnly_) runs.clear();
      runs.insert(runs.end(), aggregates.begin(), aggregates.end());
    }
    reporter->ReportRuns(runs);
  }
}

}  // namespace internal

void Initialize(int* argc, char** argv) {
  const char prefix[] = "--benchmark_filter=";
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp(argv[i], prefix, sizeof prefix - 1) == 0) {
      g_filter = argv[i] + sizeof prefix - 1;
    } else {
      argv[kept++] = argv[i];
    }
  }
  *argc = kept;
}

bool ReportUnrecognizedArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) std::fprintf(stderr, "%s: unrecognized argument: %s\n", argv[0], argv[i]);
  return argc > 1;
}

void RunSpecifiedBenchmarks(BenchmarkReporter* reporter) {
  for (const auto& benchmark : Registry()) internal::RunBenchmark(*benchmark, reporter);
}

void Shutdown() { Registry().clear(); }

}  // namespace benchmark
