// Whole frames (scene + resolve) on every kernel set, so that their ratios
// are read from one run: one frame repeated at several elapsed times, and a
// sequence of consecutive frames cycled through around each heavy time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_kernel_sets.h"
#include "bench/bench_repetitions.h"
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
bool SelectForFrames(benchmark::State& state, int set) {
  PrepareOnce();
  if (SelectKernelSet(set)) return true;
  state.SkipWithError(KernelSetUnavailableReason(set));
  return false;
}

void DrawFrame(uint32_t ms) {
  RenderEffectFrame(ms, ms);
  ResolveFrame(g_accumFrame, g_screenFrame);
  benchmark::DoNotOptimize(g_screenFrame->pixels[0]);
  benchmark::ClobberMemory();
}

void BM_Frame(benchmark::State& state, int set) {
  if (!SelectForFrames(state, set)) return;
  const auto ms = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) DrawFrame(ms);
  SelectBestKernelSet();
}

// One iteration is one frame; the iterations run through the sequence from
// its first frame again and again.
void BM_CycledFrames(benchmark::State& state, int set) {
  if (!SelectForFrames(state, set)) return;
  const auto first = static_cast<uint32_t>(state.range(0) - kCycledFrameCount / 2 * kCycledFrameStepMs);
  int frame = 0;
  for (auto _ : state) {
    DrawFrame(first + static_cast<uint32_t>(frame * kCycledFrameStepMs));
    frame = frame + 1 < kCycledFrameCount ? frame + 1 : 0;
  }
  SelectBestKernelSet();
}

}  // namespace

void RegisterFrameBenchmarks() {
  for (int set = 0; set < kKernelSetCount; ++set) {
    const std::string name = std::string("BM_Frame/") + KernelSetName(set);
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name.c_str(), BM_Frame, set);
    for (int ms : kFrameTimes) b->Arg(ms);
    RepeatWithMedianAndFastest(b->Unit(benchmark::kMicrosecond));
  }
  for (int set = 0; set < kKernelSetCount; ++set) {
    const std::string name = std::string("BM_CycledFrames/") + KernelSetName(set);
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name.c_str(), BM_CycledFrames, set);
    for (int ms : kCycledCentres) b->Arg(ms);
    RepeatWithMedianAndFastest(b->Unit(benchmark::kMicrosecond));
  }
}
