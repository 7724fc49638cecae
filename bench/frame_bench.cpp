// Whole frames (scene + resolve) at several elapsed times on every kernel
// set, so that their ratios are read from one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_kernel_sets.h"
#include "effect/effect_setup.h"
#include "effect/kernel_sets.h"
#include "raster/pixel_frames.h"
#include "raster/resolve_frame.h"

namespace {

void PrepareOnce() {
  static bool prepared = false;
  if (prepared) return;
  const char* problem = "";
  const char* logo = LIGHTSOURCE_SOURCE_DIR "/assets/lgo320.bmp";
  if (!PrepareEffectFrames(logo, &problem)) {
    std::fprintf(stderr, "lightsource-bench: %s: %s\n", logo, problem);
    std::exit(1);
  }
  prepared = true;
}

// Each kernel set runs as the whole design it is: its brush, batch and
// resolve with its own scene code.
void BM_Frame(benchmark::State& state, int set) {
  PrepareOnce();
  if (!SelectKernelSet(set)) {
    state.SkipWithError("kernel set not available on this processor");
    return;
  }
  const auto ms = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    RenderEffectFrame(ms, ms);
    ResolveFrame(g_accumFrame, g_screenFrame);
    benchmark::DoNotOptimize(g_screenFrame->pixels[0]);
    benchmark::ClobberMemory();
  }
  SelectBestKernelSet();
}

}  // namespace

void RegisterFrameBenchmarks() {
  for (int set = 0; set < kKernelSetCount; ++set) {
    const std::string name = std::string("BM_Frame/") + KernelSetName(set);
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name.c_str(), BM_Frame, set);
    for (int ms : kFrameTimes) b->Arg(ms);
    RepeatWithMedianAndFastest(b->Unit(benchmark::kMicrosecond)->MinTime(0.2));
  }
}
