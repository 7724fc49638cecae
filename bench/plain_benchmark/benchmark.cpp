/*
 * Times registered benchmarks by the wall clock and reports them to a reporter and, where asked,
 * to a JSON file. Registering fills a list that this code owns; Initialize turns arguments into
 * the settings below, so it has to come before RunSpecifiedBenchmarks, which walks the list in
 * order of registration. For each argument of a benchmark, RunBenchmark calls the function with a
 * fresh State, grows the iteration count until the run is long enough, and hands the runs and
 * their statistics to Report. All this state is shared by the process and has no locking.
 */
#include "benchmark/benchmark.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <regex>

namespace benchmark {

namespace {

// A static inside the function exists from the first call on, so a benchmark can also be
// registered while other files' globals are still being initialised.
std::vector<std::unique_ptr<internal::Benchmark>>& Registry() {
  static std::vector<std::unique_ptr<internal::Benchmark>> registry;
  return registry;
}

std::vector<std::pair<std::string, std::string>>& CustomContext() {
  static std::vector<std::pair<std::string, std::string>> context;
  return context;
}

std::string g_filter;
double g_minTime = 0.5;
int g_repetitions = 1;
std::string g_outName;
FILE* g_out = nullptr;
// JSON allows no comma before the first record, so WriteRun puts one before its record only once
// this is false.
bool g_firstOutRun = true;

const char* UnitName(TimeUnit unit) {
  switch (unit) {
    case kNanosecond: return "ns";
    case kMicrosecond: return "us";
    case kMillisecond: return "ms";
    default: return "s";
  }
}

// Takes a copy because it sorts. An even count averages the middle two, so 1, 2, 4, 9 gives 3.
// There must be at least one value.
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

// Does not return, so the option handlers can store a value right after their check.
[[noreturn]] void Refuse(const char* option, const char* value, const char* reason) {
  std::fprintf(stderr, "%s=%s: %s\n", option, value, reason);
  std::exit(1);
}

// A JSON string: quotes, backslashes and control characters escaped.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  // Unsigned, so that bytes from 0x80 up do not count as negative and get escaped as control
  // characters; they pass through unchanged.
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Leaves the benchmarks array open for WriteRun; RunSpecifiedBenchmarks writes the closing
// brackets after the last record.
void WriteContext(FILE* out) {
  std::fprintf(out, "{\n  \"context\": {\n    \"library\": \"plain stand-in\"");
  for (const auto& [key, value] : CustomContext()) {
    std::fprintf(out, ",\n    %s: %s", Quoted(key).c_str(), Quoted(value).c_str());
  }
  std::fprintf(out, "\n  },\n  \"benchmarks\": [");
}

void WriteRun(FILE* out, const BenchmarkReporter::Run& run) {
  std::string runName = run.run_name.function_name;
  if (!run.run_name.args.empty()) runName += "/" + run.run_name.args;
  const bool aggregate = run.run_type == BenchmarkReporter::Run::RT_Aggregate;
  // Only the name carries the statistic, as in BM_Brush/x_median; run_name stays the same for all
  // records of one benchmark and argument.
  const std::string name = aggregate ? runName + "_" + run.aggregate_name : runName;
  std::fprintf(out, "%s\n    {\n      \"name\": %s,\n      \"run_name\": %s,\n      \"run_type\": \"%s\",",
               g_firstOutRun ? "" : ",", Quoted(name).c_str(), Quoted(runName).c_str(),
               aggregate ? "aggregate" : "iteration");
  g_firstOutRun = false;
  if (aggregate) std::fprintf(out, "\n      \"aggregate_name\": %s,", Quoted(run.aggregate_name).c_str());
  if (run.error_occurred) {
    std::fprintf(out, "\n      \"error_occurred\": true,\n      \"error_message\": %s\n    }",
                 Quoted(run.error_message).c_str());
    return;
  }
  // Only wall-clock time is measured; it stands for the processor time too.
  const double time = run.GetAdjustedRealTime();
  // Seventeen significant digits are enough to read back exactly the same double.
  std::fprintf(out,
               "\n      \"iterations\": %lld,\n      \"real_time\": %.17g,\n      \"cpu_time\": %.17g,"
               "\n      \"time_unit\": \"%s\"\n    }",
               static_cast<long long>(run.iterations), time, time, UnitName(run.time_unit));
}

void Report(BenchmarkReporter* reporter, const std::vector<BenchmarkReporter::Run>& runs) {
  reporter->ReportRuns(runs);
  if (g_out == nullptr) return;
  for (const BenchmarkReporter::Run& run : runs) WriteRun(g_out, run);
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

void AddCustomContext(const std::string& key, const std::string& value) {
  CustomContext().emplace_back(key, value);
}

// Only records the error. Called before the loop, it makes begin hand out no iterations; called
// inside, it does not stop the loop.
void State::SkipWithError(const char* message) {
  error_ = true;
  errorMessage_ = message;
}

// The clock starts here, so what a benchmark does before its loop is not timed. The iterator calls
// FinishTiming once its count is used up.
State::Iterator State::begin() {
  seconds_ = 0.0;
  timing_ = true;
  start_ = std::chrono::steady_clock::now();
  return Iterator(this, error_ ? 0 : maxIterations_);
}

void State::PauseTiming() {
  // Already paused means this stretch has been added; without the check, a loop that ends while
  // paused would count it twice.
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
  // Shows each result as it comes, even where the output is a buffered pipe.
  std::fflush(stdout);
}

namespace internal {

// Takes ownership. The pointer returned stays good while the list grows, since only the owning
// pointers move, and until Shutdown.
Benchmark* Register(Benchmark* benchmark) {
  Registry().emplace_back(benchmark);
  return benchmark;
}

void RunBenchmark(const Benchmark& b, BenchmarkReporter* reporter) {
  std::vector<std::vector<int64_t>> instances;
  for (int64_t arg : b.args_) instances.push_back({arg});
  // Without arguments there is still one instance; its name gets no suffix, and range() gives 0.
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
    for (int repetition = 0; repetition < g_repetitions; ++repetition) {
      // As many iterations as fill the minimum time, found by growing the count.
      int64_t iterations = 1;
      BenchmarkReporter::Run run = base;
      while (true) {
        // Each attempt calls the whole function again, its setup included, and only the attempt
        // that ends the loop is kept.
        State state(iterations, ranges);
        b.function_(state);
        if (state.error()) {
          run.error_occurred = true;
          run.error_message = state.errorMessage();
          break;
        }
        const double seconds = state.seconds();
        // The upper bound ends the search for a loop too short to ever reach the minimum time.
        if (seconds >= g_minTime || iterations >= 1000000000) {
          run.iterations = iterations;
          run.real_seconds = seconds / double(iterations);
          break;
        }
        // Aims 40% past the minimum so that the next attempt likely suffices: with 0.05 s wanted
        // and 100 iterations taking 0.01 s, it asks for 700. The clamp makes the count grow by at
        // least one and at most tenfold, so a tiny, unreliable first time cannot ask for a huge
        // run.
        const double wanted = seconds > 0 ? g_minTime * 1.4 / seconds * double(iterations) : 1e9;
        iterations = std::clamp<int64_t>(int64_t(wanted), iterations + 1, iterations * 10);
      }
      runs.push_back(run);
      // An error ends the repetitions, so a failed run is the last one; it is then reported alone,
      // without the good runs before it.
      if (run.error_occurred) break;
      times.push_back(run.real_seconds);
    }
    if (runs.back().error_occurred) {
      Report(reporter, {runs.back()});
      continue;
    }
    // A single repetition gets no statistics and is reported as it is, even where only aggregates
    // were asked for.
    if (g_repetitions > 1) {
      std::vector<BenchmarkReporter::Run> aggregates;
      auto add = [&](const std::string& name, double seconds) {
        BenchmarkReporter::Run run = base;
        run.run_type = BenchmarkReporter::Run::RT_Aggregate;
        run.aggregate_name = name;
        // Repetitions can settle on different counts; the first one's stands for them all.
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
    Report(reporter, runs);
  }
}

}  // namespace internal

// Each entry pairs a prefix with the handler that stores its value. Handlers run in argument order
// and overwrite, which is why defaults belong ahead of the user's arguments.
void Initialize(int* argc, char** argv) {
  struct Option {
    const char* prefix;  // up to and with the '='
    void (*take)(const char* option, const char* value);
  };
  static const Option options[] = {
      {"--benchmark_filter=", [](const char*, const char* value) { g_filter = value; }},
      {"--benchmark_min_time=",
       [](const char* option, const char* value) {
         char* end = nullptr;
         errno = 0;
         const double seconds = std::strtod(value, &end);
         // Written as a negation so that NaN, which strtod accepts, is refused too. Zero is
         // allowed and makes every repetition a single iteration.
         if (end == value || *end != '\0' || errno != 0 || !(seconds >= 0)) Refuse(option, value, "not a time in seconds");
         g_minTime = seconds;
       }},
      {"--benchmark_repetitions=",
       [](const char* option, const char* value) {
         char* end = nullptr;
         errno = 0;
         const long count = std::strtol(value, &end, 10);
         // The upper limit also keeps the count within an int for the cast below.
         if (end == value || *end != '\0' || errno != 0 || count < 1 || count > 1000000) {
           Refuse(option, value, "not a number of repetitions");
         }
         g_repetitions = static_cast<int>(count);
       }},
      {"--benchmark_out=", [](const char*, const char* value) { g_outName = value; }},
      {"--benchmark_out_format=",
       [](const char* option, const char* value) {
         if (std::strcmp(value, "json") != 0) Refuse(option, value, "only json is written");
       }},
  };
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    const Option* match = nullptr;
    for (const Option& option : options) {
      if (std::strncmp(argv[i], option.prefix, std::strlen(option.prefix)) == 0) match = &option;
    }
    if (match == nullptr) {
      // Unknown arguments move down over those taken, keeping their order, for
      // ReportUnrecognizedArguments to name.
      argv[kept++] = argv[i];
      continue;
    }
    const std::string option(match->prefix, std::strlen(match->prefix) - 1);
    match->take(option.c_str(), argv[i] + std::strlen(match->prefix));
  }
  *argc = kept;
  // Opened only after all options are read, so just the last name given is created or emptied, and
  // a bad path ends the program before any time is spent measuring.
  if (!g_outName.empty()) {
    g_out = std::fopen(g_outName.c_str(), "w");
    if (g_out == nullptr) Refuse("--benchmark_out", g_outName.c_str(), std::strerror(errno));
  }
}

bool ReportUnrecognizedArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) std::fprintf(stderr, "%s: unrecognized argument: %s\n", argv[0], argv[i]);
  return argc > 1;
}

void RunSpecifiedBenchmarks(BenchmarkReporter* reporter) {
  // Goes to stderr, apart from the result lines on stdout.
  for (const auto& [key, value] : CustomContext()) std::fprintf(stderr, "%s: %s\n", key.c_str(), value.c_str());
  if (g_out != nullptr) WriteContext(g_out);
  for (const auto& benchmark : Registry()) internal::RunBenchmark(*benchmark, reporter);
  if (g_out != nullptr) {
    std::fprintf(g_out, "\n  ]\n}\n");
    // Asked before fclose, after which the stream may not be used. Closing writes out what is
    // still buffered and can fail by itself, as on a full disk, so both results count.
    const bool written = std::ferror(g_out) == 0;
    if (std::fclose(g_out) != 0 || !written) {
      std::fprintf(stderr, "--benchmark_out=%s: cannot be written\n", g_outName.c_str());
      std::exit(1);
    }
    g_out = nullptr;
  }
}

// Destroys the benchmarks, so pointers that Register returned must not be used afterwards.
void Shutdown() { Registry().clear(); }

}  // namespace benchmark
