// Whole frames (scene + resolve) at several elapsed times, once with the
// scalar reference and once with the packed path, so that their ratio is
// read from one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "effect/effect_frames.h"
#include "raster/frames.h"
#include "raster/raster_path.h"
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

void BM_Frame(benchmark::State& state, int path) {
  PrepareOnce();
  if (!SelectRasterPath(path)) {
    state.SkipWithError("path not available on this processor");
    return;
  }
  const auto ms = static_cast<uint32_t>(state.range(0));
  for (auto _ : state) {
    RenderEffectFrame(ms, ms);
    ResolveFrame(g_accumFrame, g_screenFrame);
    benchmark::DoNotOptimize(g_screenFrame->pixels[0]);
    benchmark::ClobberMemory();
  }
  SelectBestRasterPath();
}

void FrameTimes(benchmark::internal::Benchmark* b) {
  for (int ms : {0, 8000, 23000, 40000, 60000}) b->Arg(ms);
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_Frame, scalar, kRasterPathScalar)->Apply(FrameTimes);
BENCHMARK_CAPTURE(BM_Frame, packed, kRasterPathPacked)->Apply(FrameTimes);

}  // namespace
