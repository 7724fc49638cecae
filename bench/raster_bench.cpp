// The brush and the resolve alone on every kernel set, and the resolve's
// floor: a plain copy of the ScreenFrame's size plus a clear of the
// AccumFrame's, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_kernel_sets.h"
#include "bench/bench_repetitions.h"
#include "effect/kernel_sets.h"
#include "raster/clip_line.h"
#include "raster/draw_line.h"
#include "raster/pixel_frames.h"
#include "raster/resolve_frame.h"

namespace {

struct Segment {
  int32_t x1, y1, x2, y2;
  uint32_t colour;
};

// About 3,000 segments like a frame's rays: from a light somewhere in the
// middle of the frame outwards, up to 300 pixels in each direction, clipped
// to the effect's window. Fixed: the same set on every run.
const std::vector<Segment>& RaySegments() {
  static const std::vector<Segment> segments = [] {
    const ClipRect saved = g_clipRect;
    SetClipRect(0, 0, 316, 236);
    uint32_t state = 12345;
    auto next = [&state](uint32_t range) {
      state = state * 1664525u + 1013904223u;  // a plain LCG
      return static_cast<int32_t>((state >> 8) % range);
    };
    std::vector<Segment> result;
    while (result.size() < 3000) {
      Segment s{};
      s.x1 = 60 + next(197);
      s.y1 = 60 + next(117);
      s.x2 = s.x1 + next(601) - 300;
      s.y2 = s.y1 + next(601) - 300;
      s.colour = static_cast<uint32_t>(next(0x40)) << 16 | static_cast<uint32_t>(next(0x40)) << 8 |
                 static_cast<uint32_t>(next(0x40));
      if (ClipLine(s.x1, s.y1, s.x2, s.y2)) result.push_back(s);
    }
    g_clipRect = saved;
    return result;
  }();
  return segments;
}

// One iteration draws the whole set into a frame; clearing it for the next
// iteration is not timed.
void BM_Brush(benchmark::State& state, int set) {
  if (!KernelSetAvailable(set)) {
    state.SkipWithError(KernelSetUnavailableReason(set));
    return;
  }
  const DrawLineFunction draw = KernelsOf(set).brush;
  const std::vector<Segment>& segments = RaySegments();
  AccumFrame* const frame = CreateAccumFrame();
  AccumFrame* const previous = g_accumFrame;
  g_accumFrame = frame;
  for (auto _ : state) {
    for (const Segment& s : segments) draw(s.x1, s.y1, s.x2, s.y2, s.colour);
    benchmark::ClobberMemory();
    state.PauseTiming();
    std::memset(frame, 0, sizeof(AccumFrame));
    state.ResumeTiming();
  }
  g_accumFrame = previous;
  ReleaseAccumFrame(frame);
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(segments.size()));
}

// The cost does not depend on the pixel values (there are no branches), so
// after the first iteration the frame may stay cleared.
void BM_Resolve(benchmark::State& state, int set) {
  if (!KernelSetAvailable(set)) {
    state.SkipWithError(KernelSetUnavailableReason(set));
    return;
  }
  const ResolveFrameFunction resolve = KernelsOf(set).resolve;
  AccumFrame* const accum = CreateAccumFrame();
  ScreenFrame* const screen = CreateScreenFrame();
  for (int i = 0; i < kFramePixels; ++i) accum->pixels[i] = static_cast<uint32_t>(i) * 2654435761u & 0x00FFFFFF;
  for (auto _ : state) {
    resolve(accum, screen);
    benchmark::ClobberMemory();
  }
  ReleaseAccumFrame(accum);
  ReleaseScreenFrame(screen);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sizeof(AccumFrame::pixels) + sizeof(ScreenFrame)));
}

// The memory traffic of a resolve without its arithmetic: the ScreenFrame's
// 153,600 bytes copied and the AccumFrame's 307,200 bytes cleared.
void BM_ResolveBaseline(benchmark::State& state) {
  AccumFrame* const accum = CreateAccumFrame();
  ScreenFrame* const screen = CreateScreenFrame();
  ScreenFrame* const source = CreateScreenFrame();
  for (auto _ : state) {
    std::memcpy(screen, source, sizeof(ScreenFrame));
    std::memset(accum->pixels, 0, sizeof(accum->pixels));
    benchmark::ClobberMemory();
  }
  ReleaseAccumFrame(accum);
  ReleaseScreenFrame(screen);
  ReleaseScreenFrame(source);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(sizeof(AccumFrame::pixels) + sizeof(ScreenFrame)));
}

}  // namespace

void RegisterRasterBenchmarks() {
  for (int set = 0; set < kKernelSetCount; ++set) {
    const std::string name = std::string("BM_Brush/") + KernelSetName(set);
    RepeatWithMedianAndFastest(benchmark::RegisterBenchmark(name.c_str(), BM_Brush, set)->Unit(benchmark::kMicrosecond));
  }
  for (int set = 0; set < kKernelSetCount; ++set) {
    const std::string name = std::string("BM_Resolve/") + KernelSetName(set);
    RepeatWithMedianAndFastest(benchmark::RegisterBenchmark(name.c_str(), BM_Resolve, set)->Unit(benchmark::kMicrosecond));
  }
  RepeatWithMedianAndFastest(
      benchmark::RegisterBenchmark("BM_ResolveBaseline/memcpy_memset", BM_ResolveBaseline)->Unit(benchmark::kMicrosecond));
}
