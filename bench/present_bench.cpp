// What showing a frame costs. The layer's picture path (the RGB565 frame
// widened to 32-bit pixels once and enlarged by repeating rows and columns
// into the texture a renderer shows) into client areas of several sizes;
// and writing a frame into a locked full-screen surface: the block copy
// (pitch = row), the row-by-row copy (a wider pitch) and the 5-5-5
// conversion, each against a plain memcpy of the frame's 153,600 bytes.
// Beside the picture path, DrawDib into a canvas of the client area's size
// (what the picture path falls back on, and the whole of the cost before it).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_kernel_sets.h"
#include "bench/bench_repetitions.h"
#include "host/surface_copy.h"
#include "raster/pixel_frames.h"
#if defined(LIGHTSOURCE_BENCH_PICTURE_PATH)
#include "platform/client_picture.h"
#endif

namespace {

// A frame of words with no pattern a conversion could make cheaper.
std::vector<uint16_t> FramePattern() {
  std::vector<uint16_t> frame(kFramePixels);
  for (int i = 0; i < kFramePixels; ++i) frame[i] = uint16_t(i * 2654435761u >> 16);
  return frame;
}

void Run(benchmark::State& state, int32_t pitch, uint32_t redMask, uint32_t greenMask,
         uint32_t blueMask) {
  const std::vector<uint16_t> frame = FramePattern();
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

#if defined(LIGHTSOURCE_BENCH_PICTURE_PATH)
// The whole frame stretched over a client area of width x height, as the
// SDL backend's user-interface thread takes each new frame: the drawing
// applied to the window's client picture (its pixels taken over, not
// copied) and the picture's texture filled. With enlarge 0, as for SDL's
// software renderer, the texture has the client area's size and the
// renderer copies it 1:1; with enlarge 1, as for the accelerated
// renderers, it keeps the frame's size on each axis the client area is a
// whole multiple of it, and the renderer enlarges it.
void BM_Present(benchmark::State& state, PresentSize size, int enlarge) {
  const std::vector<uint16_t> frame = FramePattern();
  std::vector<uint8_t> storage(reinterpret_cast<const uint8_t*>(frame.data()),
                               reinterpret_cast<const uint8_t*>(frame.data() + frame.size()));
  DibDraw draw{};
  draw.format = {kFrameWidth, kFrameHeight, 1, kFrameWidth * 2};
  draw.scanCount = kFrameHeight;
  draw.destWidth = size.width;
  draw.destHeight = size.height;
  draw.srcWidth = kFrameWidth;
  draw.srcHeight = kFrameHeight;
  draw.clientWidth = size.width;
  draw.clientHeight = size.height;
  ClientPicture picture;
  ResetClientPicture(&picture, size.width, size.height, 0, enlarge);
  picture.bits = storage;  // what the exchange hands back is a frame too
  std::vector<uint32_t> texture(size_t(size.width) * size.height);
  PictureScratch scratch;
  for (auto _ : state) {
    draw.bits = storage.data();
    ApplyDrawing(&picture, draw, &storage);
    FillPictureTexture(picture.draw, picture.plan, texture.data(), picture.plan.x.texture * 4, &scratch);
    benchmark::DoNotOptimize(texture[0]);
    benchmark::ClobberMemory();
  }
}

// DrawDib over a whole canvas of width x height: every client pixel
// converted and mapped on its own.
void BM_PresentDrawDib(benchmark::State& state, PresentSize size) {
  const std::vector<uint16_t> frame = FramePattern();
  std::vector<uint32_t> pixels(size_t(size.width) * size.height);
  DibDraw draw{};
  draw.format = {kFrameWidth, kFrameHeight, 1, kFrameWidth * 2};
  draw.bits = reinterpret_cast<const uint8_t*>(frame.data());
  draw.scanCount = kFrameHeight;
  draw.destWidth = size.width;
  draw.destHeight = size.height;
  draw.srcWidth = kFrameWidth;
  draw.srcHeight = kFrameHeight;
  const Canvas canvas{pixels.data(), size.width, size.height};
  for (auto _ : state) {
    DrawDib(canvas, draw);
    benchmark::DoNotOptimize(pixels[0]);
    benchmark::ClobberMemory();
  }
}
#endif

}  // namespace

void RegisterPresentBenchmarks() {
  for (auto [name, function] : {std::pair{"BM_PresentBaseline/memcpy", &BM_PresentBaseline},
                                std::pair{"BM_PresentCopyBlock", &BM_PresentCopyBlock},
                                std::pair{"BM_PresentCopyRows", &BM_PresentCopyRows},
                                std::pair{"BM_PresentConvert555", &BM_PresentConvert555}}) {
    RepeatWithMedianAndFastest(
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMicrosecond));
  }
#if defined(LIGHTSOURCE_BENCH_PICTURE_PATH)
  for (const PresentSize& size : kPresentSizes) {
    const std::string area = std::to_string(size.width) + "x" + std::to_string(size.height);
    for (auto [family, enlarge] : {std::pair{"BM_Present/", 0}, std::pair{"BM_PresentEnlarged/", 1}}) {
      RepeatWithMedianAndFastest(benchmark::RegisterBenchmark((family + area).c_str(), BM_Present, size, enlarge)
                                     ->Unit(benchmark::kMicrosecond));
    }
    RepeatWithMedianAndFastest(benchmark::RegisterBenchmark(("BM_PresentDrawDib/" + area).c_str(), BM_PresentDrawDib,
                                                            size)
                                   ->Unit(benchmark::kMicrosecond));
  }
#endif
}
