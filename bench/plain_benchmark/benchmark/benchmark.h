// A plain stand-in for the part of Google Benchmark's interface that our
// benchmarks use, for builds where the library is not at hand (the Windows
// builds: Debian packages it for Linux only). The same benchmark sources
// build against either. It times real (wall-clock) time, sizes the
// iteration count to the minimum time as the library does, repeats, and
// reports each repetition or, where asked, only the aggregates; with
// --benchmark_out=FILE it also writes the runs as the library's JSON does
// (the context with the custom entries, then one record per run).
#pragma once
// Benchmark files may tell the stand-in from the library by this.
#define LIGHTSOURCE_PLAIN_BENCHMARK 1

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace benchmark {

class BenchmarkReporter;

enum TimeUnit { kNanosecond, kMicrosecond, kMillisecond, kSecond };

// Units of the time unit per second.
double GetTimeUnitMultiplier(TimeUnit unit);

class State {
 public:
  State(int64_t maxIterations, std::vector<int64_t> ranges)
      : maxIterations_(maxIterations), ranges_(std::move(ranges)) {}

  int64_t range(size_t index = 0) const { return index < ranges_.size() ? ranges_[index] : 0; }
  int64_t iterations() const { return maxIterations_; }
  void SkipWithError(const char* message);
  void PauseTiming();
  void ResumeTiming();
  void SetItemsProcessed(int64_t) {}
  void SetBytesProcessed(int64_t) {}

  // for (auto _ : state): the loop the benchmark times.
  // Of a type marked unused, so that the loop variable draws no warning.
  struct [[maybe_unused]] Value {};
  class Iterator {
   public:
    Iterator(State* state, int64_t left) : state_(state), left_(left) {}
    Value operator*() const { return Value(); }
    Iterator& operator++() {
      --left_;
      return *this;
    }
    bool operator!=(const Iterator&) {
      if (left_ > 0) return true;
      state_->FinishTiming();
      return false;
    }

   private:
    State* state_;
    int64_t left_;
  };
  Iterator begin();
  Iterator end() { return Iterator(this, 0); }

  bool error() const { return error_; }
  const std::string& errorMessage() const { return errorMessage_; }
  double seconds() const { return seconds_; }

 private:
  void FinishTiming();

  int64_t maxIterations_;
  std::vector<int64_t> ranges_;
  bool error_ = false;
  bool timing_ = false;
  std::string errorMessage_;
  std::chrono::steady_clock::time_point start_;
  double seconds_ = 0.0;
};

// A value the compiler must take as read (a temporary, a const) ...
template <class T>
inline void DoNotOptimize(const T& value) {
#if defined(__GNUC__)
  asm volatile("" : : "r,m"(value) : "memory");
#else
  static const volatile T* sink;
  sink = &value;
#endif
}

// ... or as read and changed.
template <class T>
inline void DoNotOptimize(T& value) {
#if defined(__GNUC__)
  asm volatile("" : "+m"(value) : : "memory");
#else
  static volatile T* sink;
  sink = &value;
#endif
}

inline void ClobberMemory() {
#if defined(__GNUC__)
  asm volatile("" : : : "memory");
#else
  std::atomic_signal_fence(std::memory_order_seq_cst);
#endif
}

using StatisticsFunction = std::function<double(const std::vector<double>&)>;

namespace internal {

class Benchmark {
 public:
  Benchmark(std::string name, std::function<void(State&)> function)
      : name_(std::move(name)), function_(std::move(function)) {}

  Benchmark* Arg(int64_t value) {
    args_.push_back(value);
    return this;
  }
  Benchmark* Unit(TimeUnit unit) {
    unit_ = unit;
    return this;
  }
  Benchmark* ReportAggregatesOnly(bool only = true) {
    aggregatesOnly_ = only;
    return this;
  }
  Benchmark* ComputeStatistics(const std::string& name, StatisticsFunction function) {
    statistics_.emplace_back(name, std::move(function));
    return this;
  }

 private:
  friend void RunBenchmark(const Benchmark& benchmark, BenchmarkReporter* reporter);
  std::string name_;
  std::function<void(State&)> function_;
  std::vector<int64_t> args_;
  TimeUnit unit_ = kNanosecond;
  bool aggregatesOnly_ = false;
  std::vector<std::pair<std::string, StatisticsFunction>> statistics_;
};

Benchmark* Register(Benchmark* benchmark);
void RunBenchmark(const Benchmark& benchmark, BenchmarkReporter* reporter);

}  // namespace internal

class BenchmarkReporter {
 public:
  struct Run {
    enum RunType { RT_Iteration, RT_Aggregate };
    struct Name {
      std::string function_name;
      std::string args;
    };
    Name run_name;
    RunType run_type = RT_Iteration;
    std::string aggregate_name;
    bool error_occurred = false;
    std::string error_message;
    int64_t iterations = 0;
    double real_seconds = 0.0;  // per iteration
    TimeUnit time_unit = kNanosecond;

    // The time per iteration in time_unit.
    double GetAdjustedRealTime() const { return real_seconds * GetTimeUnitMultiplier(time_unit); }
  };

  virtual ~BenchmarkReporter() = default;
  virtual void ReportRuns(const std::vector<Run>& runs) = 0;
};

// One line per run: name, time per iteration in its unit, iterations.
class ConsoleReporter : public BenchmarkReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override;
};

template <class Function, class... Args>
internal::Benchmark* RegisterBenchmark(const char* name, Function function, Args... args) {
  return internal::Register(new internal::Benchmark(
      name, [function, args...](State& state) { function(state, args...); }));
}

// A line of the run's context: printed before the runs, and in the JSON.
void AddCustomContext(const std::string& key, const std::string& value);

// Takes the options the stand-in knows out of the arguments (a later one
// wins over an earlier one):
//   --benchmark_filter=REGEX      a benchmark runs when its name, arguments
//                                 included, contains a match
//   --benchmark_min_time=SECONDS  each repetition's least time (0.5)
//   --benchmark_repetitions=N     repetitions of each benchmark (1)
//   --benchmark_out=FILE          the runs as JSON into FILE, too
//   --benchmark_out_format=json   the only format written there
// A value that cannot be used ends the program with a message.
void Initialize(int* argc, char** argv);
// 1 after naming every argument left that is not ours.
bool ReportUnrecognizedArguments(int argc, char** argv);
void RunSpecifiedBenchmarks(BenchmarkReporter* reporter);
void Shutdown();

}  // namespace benchmark
