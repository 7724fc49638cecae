// What writing a frame into a locked full-screen surface costs: the block
// copy (pitch = row), the row-by-row copy (a wider pitch) and the 5-5-5
// conversion, each against a plain memcpy of the frame's 153,600 bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/bench_kernel_sets.h"
#include "host/surface_copy.h"
#include "raster/pixel_frames.h"

namespace {

void Run(benchmark::State& state, int32_t pitch, uint32_t redMask, uint32_t greenMask,
         uint32_t blueMask) {
  std::vector<uint16_t> frame(kFramePixels);
  for (int i = 0; i < kFramePixels; ++i) frame[i] = uint16_t(i * 2654435761u >> 16);
  std::vector<uint8_t> surface(size_t(pitch) * kFrameHeight);
  for (auto _ : state) {
    WriteFrameToSurface(surface.data(), pitch, redMask, greenMask, blueMask, frame.data(),
                        kFrameWidth, kFrameHeight);
    benchmark::DoNotOptimize(surface[0]);
    benchmark::ClobberMemory();
  }
}

void BM_PresentBaseline(benchmark::State& state) {
  std::vector<uint8_t> frame(153600, 1);
  std::vector<uint8_t> surface(153600);
  for (auto _ : state) {
    std::memcpy(surface.data(), frame.data(), frame.size());
    benchmark::DoNotOptimize(surface[0]);
    benchmark::ClobberMemory();
  }
}

void BM_PresentCopyBlock(benchmark::State& state) { Run(state, 640, 0xF800, 0x07E0, 0x001F); }
void BM_PresentCopyRows(benchmark::State& state) { Run(state, 1024, 0xF800, 0x07E0, 0x001F); }
void BM_PresentConvert555(benchmark::State& state) { Run(state, 640, 0x7C00, 0x03E0, 0x001F); }

}  // namespace

void RegisterPresentBenchmarks() {
  for (auto [name, function] : {std::pair{"BM_PresentBaseline/memcpy", &BM_PresentBaseline},
                                std::pair{"BM_PresentCopyBlock", &BM_PresentCopyBlock},
                                std::pair{"BM_PresentCopyRows", &BM_PresentCopyRows},
                                std::pair{"BM_PresentConvert555", &BM_PresentConvert555}}) {
    RepeatWithMedianAndFastest(
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMicrosecond)->MinTime(0.1));
  }
}
