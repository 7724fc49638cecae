// The client picture drawn into a window's own pixels and by SDL's
// renderers, read back and compared pixel for pixel with DrawDib's canvas
// given the same drawings: the picture's texture filled in place or
// enlarged by the renderer, the bars around it, the canvas, and textures
// made and remade. Pixels in memory and SDL's software renderer need no
// display; the accelerated ones (GL) need a video driver
// with GL, and are run by the end-to-end case "renderers": on Xvfb (GLX)
// and on SDL's offscreen driver (EGL, as on Wayland), with Mesa's GL on the
// processor in the place of a graphics processor's.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "picture_fixture.h"
#include "platform/pixel_rows.h"
#include "platform/sdl/sdl_picture.h"

namespace {

// Where a client picture is shown: a renderer, or a window's own pixels.
class Output {
 public:
  virtual ~Output() {}
  virtual int Enlarges() = 0;
  // Shows the picture and reads the client area back as 0x00RRGGBB.
  virtual int Show(ClientPicture* picture, std::vector<uint32_t>* shown) = 0;
};
typedef std::function<Output*(int width, int height)> MakeOutput;

class RendererOutput : public Output {
 public:
  // A software renderer over a surface of that layout, or an accelerated
  // one (driver index) on a hidden window.
  RendererOutput(int width, int height, Uint32 format, int driver) {
    if (driver < 0) {
      surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
      if (surface_ != nullptr) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    } else {
      window_ = SDL_CreateWindow("picture", 0, 0, width, height, SDL_WINDOW_HIDDEN);
      if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, driver, 0);
    }
    EXPECT_NE(renderer_, nullptr) << SDL_GetError();
  }
  ~RendererOutput() override {
    ReleasePictureTextures(&textures_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
  }
  int Enlarges() override { return renderer_ != nullptr && RendererEnlargesTextures(renderer_); }
  int Show(ClientPicture* picture, std::vector<uint32_t>* shown) override {
    if (renderer_ == nullptr || !DrawClientPicture(renderer_, picture, &textures_)) return 0;
    const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, shown->data(),
                                          picture->width * 4);
    for (uint32_t& pixel : *shown) pixel &= 0xFFFFFF;
    SDL_RenderPresent(renderer_);
    return read == 0;
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SdlPictureTextures textures_;
};

// A window's own pixels, as a surface of that layout: 0x00RRGGBB (an X
// server at depth 24) or RGB565 (depth 16), whose pixels widen back to the
// 8-bit values DrawDib gives.
class SurfaceOutput : public Output {
 public:
  SurfaceOutput(int width, int height, Uint32 format)
      : surface_(SDL_CreateRGBSurfaceWithFormat(0, width, height, SDL_BITSPERPIXEL(format), format)) {}
  ~SurfaceOutput() override {
    ReleasePictureTextures(&textures_);
    SDL_FreeSurface(surface_);
  }
  int Enlarges() override { return 0; }
  int Show(ClientPicture* picture, std::vector<uint32_t>* shown) override {
    if (!DrawClientPictureOnSurface(surface_, picture, &textures_)) return 0;
    for (int y = 0; y < surface_->h; ++y) {
      const uint8_t* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
      for (int x = 0; x < surface_->w; ++x) {
        uint32_t pixel;
        if (surface_->format->BytesPerPixel == 2) {
          uint16_t word;
          std::memcpy(&word, row + 2 * x, 2);
          pixel = Widen565(word);
        } else {
          std::memcpy(&pixel, row + 4 * x, 4);
        }
        (*shown)[size_t(y) * size_t(surface_->w) + size_t(x)] = pixel & 0xFFFFFF;
      }
    }
    return 1;
  }

 private:
  SDL_Surface* surface_;
  SdlPictureTextures textures_;
};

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

// Each case's drawings one by one, what is shown compared after each with
// DrawDib's canvas.
void CheckOutput(const MakeOutput& make) {
  const Bitmap first = MakeBitmap(320, 240, 1, 11), second = MakeBitmap(320, 240, 1, 12);
  const Bitmap black = MakeBitmap(320, 240, 1, 0, 1, 0), red = MakeBitmap(320, 240, 1, 0, 1, 0xF800);
  for (const Case& c : Cases(first, second, black, red)) {
    std::unique_ptr<Output> output(make(c.width, c.height));
    ClientPicture picture;
    ResetClientPicture(&picture, c.width, c.height, 0, output->Enlarges());
    std::vector<uint32_t> canvas(size_t(c.width) * size_t(c.height), 0), shown(canvas.size());
    for (size_t step = 0; step < c.steps.size(); ++step) {
      const DibDraw draw = DrawOf(*c.steps[step].bitmap, c.steps[step].g, c.width, c.height);
      DrawDib(Canvas{canvas.data(), c.width, c.height}, draw);
      ApplyDrawing(&picture, draw, nullptr);
      ASSERT_EQ(output->Show(&picture, &shown), 1) << c.name << ": " << SDL_GetError();
      const int at = FirstDifference(shown, canvas);
      EXPECT_EQ(at, -1) << c.name << ", drawing " << step + 1 << ": first wrong pixel at (" << at % c.width << ", "
                        << at / c.width << ")";
    }
  }
}

TEST(SdlPictureSoftware, ShowsWhatDrawDibLeaves) {
  for (Uint32 format : {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB565}) {
    SCOPED_TRACE(SDL_GetPixelFormatName(format));
    CheckOutput([format](int width, int height) { return new SurfaceOutput(width, height, format); });
  }
  SCOPED_TRACE("SDL's software renderer");
  CheckOutput([](int width, int height) { return new RendererOutput(width, height, SDL_PIXELFORMAT_RGB888, -1); });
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
    CheckOutput([index](int width, int height) {
      RendererOutput* output = new RendererOutput(width, height, 0, index);
      EXPECT_EQ(output->Enlarges(), 1);
      return output;
    });
  }
  EXPECT_GT(tried, 0) << "SDL has no accelerated renderer";
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
