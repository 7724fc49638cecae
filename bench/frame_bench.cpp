// Whole frames (scene + resolve) at several elapsed times on every raster
// path, so that their ratios are read from one run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_paths.h"
#include "effect/effect_setup.h"
#include "effect/scene_path.h"
#include "raster/pixel_frames.h"
#include "effect/kernel_sets.h"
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

// Each raster path runs as a whole design: the plain scene code with the
// scalar reference and with the straightforward packed design (which has
// no vector scene code), the vector scene code of the same instruction set
// with the row paths.
int ScenePathFor(int rasterPath) {
  switch (rasterPath) {
    case kRasterPathRows: return ScenePathAvailable(kScenePathSse2) ? kScenePathSse2 : kScenePathScalar;
    case kRasterPathRowsAvx2: return kScenePathAvx2;
    default: return kScenePathScalar;
  }
}

void BM_Frame(benchmark::State& state, int path) {
  PrepareOnce();
  if (!SelectRasterPath(path) || !SelectScenePath(ScenePathFor(path))) {
    SelectBestRasterPath();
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
  SelectBestScenePath();
}

}  // namespace

void RegisterFrameBenchmarks() {
  for (int path = 0; path < kRasterPathCount; ++path) {
    const std::string name = std::string("BM_Frame/") + RasterPathName(path);
    benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(name.c_str(), BM_Frame, path);
    for (int ms : kFrameTimes) b->Arg(ms);
    RepeatWithMedianAndFastest(b->Unit(benchmark::kMicrosecond)->MinTime(0.2));
  }
}
