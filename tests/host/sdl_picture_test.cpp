// The client picture drawn by SDL's renderers, read back from the renderer
// and compared pixel for pixel with DrawDib's canvas given the same
// drawings: the picture's texture enlarged by the renderer, the bars around
// it, the canvas, and texture sizes made and remade. SDL's software
// renderer needs no display; the accelerated ones (GL) need a video driver
// with GL, and are run by the end-to-end case "renderers": on Xvfb (GLX)
// and on SDL's offscreen driver (EGL, as on Wayland), with Mesa's GL on the
// processor in the place of a graphics processor's.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "picture_fixture.h"
#include "platform/sdl/sdl_picture.h"

namespace {

// A renderer with an output of width x height, and what to release.
struct Output {
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;
  SDL_Window* window = nullptr;
  ~Output() {
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (surface != nullptr) SDL_FreeSurface(surface);
    if (window != nullptr) SDL_DestroyWindow(window);
  }
};
typedef std::function<void(int width, int height, Output* output)> MakeOutput;

struct Step {
  const Bitmap* bitmap;
  Geometry g;
};

struct Case {
  const char* name;
  int width, height;
  std::vector<Step> steps;
};

std::vector<Case> Cases(const Bitmap& first, const Bitmap& second, const Bitmap& black, const Bitmap& red) {
  auto stretched = [&](const char* name, int w, int h) {
    return Case{name, w, h, {{&first, {0, 0, w, h, 0, 0, 320, 240}}, {&second, {0, 0, w, h, 0, 0, 320, 240}}}};
  };
  // PresentFitted's bars and frame, twice.
  auto fitted = [&](const char* name, int w, int h, int x, int y, int fw, int fh) {
    Case c{name, w, h, {}};
    for (const Bitmap* frame : {&first, &second}) {
      c.steps.push_back({&black, {0, 0, w, y, 0, 0, 320, 240}});
      c.steps.push_back({&black, {0, y + fh, w, h - y - fh, 0, 0, 320, 240}});
      c.steps.push_back({&black, {0, y, x, fh, 0, 0, 320, 240}});
      c.steps.push_back({&black, {x + fw, y, w - x - fw, fh, 0, 0, 320, 240}});
      c.steps.push_back({frame, {x, y, fw, fh, 0, 0, 320, 240}});
    }
    return c;
  };
  return {
      Case{"1:1 cut at the right and bottom", 314, 233,
           {{&first, {0, 0, 320, 240, 0, 0, 320, 240}}, {&second, {0, 0, 320, 240, 0, 0, 320, 240}}}},
      stretched("stretched to 641 x 479", 641, 479),
      stretched("stretched to 1920 x 1080", 1920, 1080),
      stretched("stretched to 333 x 250", 333, 250),
      stretched("twice", 640, 480),
      stretched("four times", 1280, 960),
      stretched("reduced to 100 x 80", 100, 80),
      fitted("4:3 on 1920 x 1080", 1920, 1080, 240, 0, 1440, 1080),
      fitted("three times on 1280 x 720", 1280, 720, 160, 0, 960, 720),
      Case{"a flipped surface twice enlarged, centred", 700, 600,
           {{&first, {30, 60, 640, 480, 0, 0, 320, 240}}, {&second, {30, 60, 640, 480, 0, 0, 320, 240}}}},
      Case{"a canvas under the picture", 400, 300,
           {{&red, {0, 0, 50, 50, 0, 0, 320, 240}},
            {&first, {40, 30, 320, 240, 0, 0, 320, 240}},
            {&second, {80, 60, 320, 240, 0, 0, 320, 240}}}},
      Case{"a picture, then the whole area", 400, 300,
           {{&first, {40, 30, 320, 240, 0, 0, 320, 240}}, {&second, {0, 0, 400, 300, 0, 0, 320, 240}}}},
  };
}

// Each case's drawings one by one, the renderer's output compared after
// each with DrawDib's canvas.
void CheckRenderer(const MakeOutput& make) {
  const Bitmap first = MakeBitmap(320, 240, 1, 11), second = MakeBitmap(320, 240, 1, 12);
  const Bitmap black = MakeBitmap(320, 240, 1, 0, 1, 0), red = MakeBitmap(320, 240, 1, 0, 1, 0xF800);
  for (const Case& c : Cases(first, second, black, red)) {
    Output output;
    make(c.width, c.height, &output);
    ASSERT_NE(output.renderer, nullptr) << c.name << ": " << SDL_GetError();
    ClientPicture picture;
    ResetClientPicture(&picture, c.width, c.height, 0, RendererEnlargesTextures(output.renderer));
    SdlPictureTextures textures;
    std::vector<uint32_t> canvas(size_t(c.width) * size_t(c.height), 0), shown(canvas.size());
    for (size_t step = 0; step < c.steps.size(); ++step) {
      const DibDraw draw = DrawOf(*c.steps[step].bitmap, c.steps[step].g, c.width, c.height);
      DrawDib(Canvas{canvas.data(), c.width, c.height}, draw);
      ApplyDrawing(&picture, draw, nullptr);
      ASSERT_EQ(DrawClientPicture(output.renderer, &picture, &textures), 1) << c.name << ": " << SDL_GetError();
      ASSERT_EQ(SDL_RenderReadPixels(output.renderer, nullptr, SDL_PIXELFORMAT_RGB888, shown.data(), c.width * 4), 0)
          << SDL_GetError();
      for (uint32_t& pixel : shown) pixel &= 0xFFFFFF;
      const int at = FirstDifference(shown, canvas);
      EXPECT_EQ(at, -1) << c.name << ", drawing " << step + 1 << ": first wrong pixel at (" << at % c.width << ", "
                        << at / c.width << ")";
      SDL_RenderPresent(output.renderer);
    }
    ReleasePictureTextures(&textures);
  }
}

TEST(SdlPictureSoftware, ShowsWhatDrawDibLeaves) {
  CheckRenderer([](int width, int height, Output* output) {
    // The window surfaces of X servers at depth 24 have this layout.
    output->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (output->surface != nullptr) output->renderer = SDL_CreateSoftwareRenderer(output->surface);
  });
}

TEST(SdlPictureAccelerated, ShowsWhatDrawDibLeaves) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
  std::printf("video driver: %s\n", SDL_GetCurrentVideoDriver());
  int tried = 0;
  for (const char* name : {"opengl", "opengles2"}) {
    int index = -1;
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
      SDL_RendererInfo info;
      if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::string(info.name) == name) index = i;
    }
    if (index < 0) {
      std::printf("%s: not in this SDL\n", name);
      continue;
    }
    ++tried;
    SCOPED_TRACE(name);
    CheckRenderer([index](int width, int height, Output* output) {
      output->window = SDL_CreateWindow("picture", 0, 0, width, height, SDL_WINDOW_HIDDEN);
      if (output->window != nullptr) output->renderer = SDL_CreateRenderer(output->window, index, 0);
      if (output->renderer != nullptr) {
        EXPECT_EQ(RendererEnlargesTextures(output->renderer), 1);
      }
    });
  }
  EXPECT_GT(tried, 0) << "SDL has no accelerated renderer";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
