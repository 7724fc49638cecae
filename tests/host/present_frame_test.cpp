// PresentFrame in each display mode, read back from the client area.
#include "host/demo_options.h"
#include "host/frame_fit.h"
#include "host/host_state.h"
#include "host/main_window.h"
#include "host/pixel_format.h"
#include "host/present_frame.h"
#include "frame_pattern.h"
#include "host_test_support.h"
#include "raster/pixel_frames.h"

namespace {

class PresentFrameTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_EQ(InitPixelFormat(), 1);
    FillPattern(&frame_);
  }

  void OpenWindow(int32_t mode) {
    g_displayMode = mode;
    ASSERT_EQ(CreateMainWindow(SW_SHOW, TestInstance()), 1);
  }

  // Client pixel (x, y) shows frame pixel (x / scale, y / scale) everywhere.
  void ExpectScaled(int scale, int width, int height) {
    int w = 0, h = 0;
    std::vector<uint32_t> client = ScriptClientPixels(g_hwnd, &w, &h);
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        ASSERT_EQ(client[size_t(y * w + x)], Shown(PatternPixel(x / scale, y / scale)))
            << "client pixel (" << x << ", " << y << ")";
      }
    }
  }

  int Drawings() {
    std::vector<ScriptCall> calls = ScriptCalls();
    return int(CallsNamed(calls, "SetDIBitsToDevice").size() + CallsNamed(calls, "StretchDIBits").size());
  }

  ScreenFrame frame_;
};

TEST_F(PresentFrameTest, Mode0CopiesOneToOneCutByTheClientArea) {
  OpenWindow(kDisplayWindowed);
  frame_.pixels[0] = 0xF800;  // red in the first word: the top-left corner
  PresentFrame(&frame_);
  int w = 0, h = 0;
  std::vector<uint32_t> client = ScriptClientPixels(g_hwnd, &w, &h);
  ASSERT_EQ(client.size(), size_t(314 * 233));
  EXPECT_EQ(client[0], 0xFF0000u);
  frame_.pixels[0] = PatternPixel(0, 0);
  PresentFrame(&frame_);
  ExpectScaled(1, 314, 233);
}

TEST_F(PresentFrameTest, Mode1StretchesOverTheClientAreaAsItIsNow) {
  OpenWindow(kDisplayResizable);
  ScriptResizeClient(g_hwnd, 640, 480);
  PresentFrame(&frame_);
  ExpectScaled(2, 640, 480);
}

TEST_F(PresentFrameTest, Mode2StretchesOverTheScreen) {
  ScriptSetScreenSize(960, 720);
  OpenWindow(kDisplayCovering);
  PresentFrame(&frame_);
  ExpectScaled(3, 960, 720);
}

TEST_F(PresentFrameTest, EmptyClientAreaDrawsNothing) {
  OpenWindow(kDisplayResizable);
  ScriptResizeClient(g_hwnd, 0, 0);
  PresentFrame(&frame_);
  int w = -1, h = -1;
  EXPECT_TRUE(ScriptClientPixels(g_hwnd, &w, &h).empty());
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
}

TEST_F(PresentFrameTest, NoDeviceContextDrawsNothingInAnyMode) {
  for (int32_t mode : {kDisplayWindowed, kDisplayResizable, kDisplayCovering}) {
    ScriptReset();
    OpenWindow(mode);
    g_hdc = nullptr;
    g_running.store(1);
    PresentFrame(&frame_);
    EXPECT_EQ(Drawings(), 0) << "mode " << mode;
    EXPECT_EQ(g_running.load(), 1);
    int w = 0, h = 0;
    for (uint32_t pixel : ScriptClientPixels(g_hwnd, &w, &h)) ASSERT_EQ(pixel, 0u) << "mode " << mode;
  }
}

// --fit in the stretched modes: for each client size the frame's place,
// every client pixel inside it showing its source pixel (whole multiples
// exact blocks), everything outside black even over an earlier picture.
TEST_F(PresentFrameTest, FitsPlaceTheFrameAndPaintTheBarsBlack) {
  struct Case {
    int fit;
    int width, height;  // the client area
    FitRect expected;
  };
  const Case cases[] = {
      {kFitStretch, 1000, 480, {0, 0, 1000, 480}},
      {kFitStretch, 300, 200, {0, 0, 300, 200}},
      {kFitAspect, 640, 480, {0, 0, 640, 480}},
      {kFitAspect, 1000, 480, {180, 0, 640, 480}},
      {kFitAspect, 640, 700, {0, 110, 640, 480}},
      {kFitAspect, 1920, 1080, {240, 0, 1440, 1080}},
      {kFitAspect, 300, 200, {17, 0, 266, 200}},
      {kFitInteger, 640, 480, {0, 0, 640, 480}},
      {kFitInteger, 1000, 480, {180, 0, 640, 480}},
      {kFitInteger, 641, 719, {0, 119, 640, 480}},
      {kFitInteger, 1920, 1080, {320, 60, 1280, 960}},
      {kFitInteger, 300, 200, {17, 0, 266, 200}},  // below one multiple: the aspect fit
  };
  for (int32_t mode : {kDisplayResizable, kDisplayCovering}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("mode " + std::to_string(mode) + ", fit " + std::to_string(c.fit) + ", " +
                   std::to_string(c.width) + " x " + std::to_string(c.height));
      ScriptReset();
      g_options = DemoOptions();
      OpenWindow(mode);
      ScriptResizeClient(g_hwnd, c.width, c.height);
      // An earlier stretched picture covers the whole client area first.
      PresentFrame(&frame_);
      g_options.fit = c.fit;
      PresentFrame(&frame_);
      FitRect r = FitFrame(c.fit, c.width, c.height);
      EXPECT_EQ(r.x, c.expected.x);
      EXPECT_EQ(r.y, c.expected.y);
      EXPECT_EQ(r.width, c.expected.width);
      EXPECT_EQ(r.height, c.expected.height);
      int w = 0, h = 0;
      std::vector<uint32_t> client = ScriptClientPixels(g_hwnd, &w, &h);
      ASSERT_EQ(w, c.width);
      ASSERT_EQ(h, c.height);
      const FitRect& e = c.expected;
      const bool whole = e.width % kFrameWidth == 0 && e.width / kFrameWidth == e.height / kFrameHeight;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          uint32_t want = 0;
          if (x >= e.x && x < e.x + e.width && y >= e.y && y < e.y + e.height) {
            int sx = (x - e.x) * kFrameWidth / e.width;
            int sy = (y - e.y) * kFrameHeight / e.height;
            if (whole) {
              const int n = e.width / kFrameWidth;
              ASSERT_EQ(sx, (x - e.x) / n);
              ASSERT_EQ(sy, (y - e.y) / n);
            }
            want = Shown(PatternPixel(sx, sy));
          }
          ASSERT_EQ(client[size_t(y) * w + x], want) << "client pixel (" << x << ", " << y << ")";
        }
      }
    }
  }
  g_options = DemoOptions();
}

// A window over several displays shows the frame in each display's area,
// fitted to it and on black, whatever the areas' sizes and places; what an
// earlier picture left there is painted over.
TEST_F(PresentFrameTest, EachAreaShowsTheFrameFitted) {
  ScriptSetScreenSize(1600, 700);
  g_options = DemoOptions();
  g_options.fit = kFitInteger;
  OpenWindow(kDisplayCovering);
  PresentFrame(&frame_);
  // Side by side: 800 x 600 at the origin, 640 x 480 lower down at its right.
  g_frameAreas[0] = {0, 0, 800, 600};
  g_frameAreas[1] = {800, 100, 1440, 580};
  g_frameAreaCount = 2;
  PresentFrame(&frame_);
  const FitRect shown[] = {{80, 60, 640, 480}, {800, 100, 640, 480}};
  int w = 0, h = 0;
  std::vector<uint32_t> client = ScriptClientPixels(g_hwnd, &w, &h);
  ASSERT_EQ(w, 1600);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t want = 0;
      for (const FitRect& r : shown) {
        if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) {
          want = Shown(PatternPixel((x - r.x) / 2, (y - r.y) / 2));
        }
      }
      // Outside both areas the earlier stretched picture stays: no display
      // shows it.
      if (x >= 1440 || (x >= 800 && (y < 100 || y >= 580)) || (x < 800 && y >= 600)) continue;
      ASSERT_EQ(client[size_t(y) * w + x], want) << "client pixel (" << x << ", " << y << ")";
    }
  }
  g_frameAreaCount = 0;
  g_options = DemoOptions();
}

// --scale N in the windowed modes: a client area of exactly N times the
// frame (at 1 the whole frame, unlike the default window), every frame
// pixel an N x N block.
TEST_F(PresentFrameTest, ScaleMakesTheWindowAndTheBlocks) {
  for (int32_t mode : {kDisplayWindowed, kDisplayResizable}) {
    for (int scale : {1, 2, 3}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + ", scale " + std::to_string(scale));
      ScriptReset();
      g_options = DemoOptions();
      g_options.scale = scale;
      OpenWindow(mode);
      RECT client = {};
      GetClientRect(g_hwnd, &client);
      EXPECT_EQ(client.right, scale * kFrameWidth);
      EXPECT_EQ(client.bottom, scale * kFrameHeight);
      PresentFrame(&frame_);
      ExpectScaled(scale, scale * kFrameWidth, scale * kFrameHeight);
    }
  }
  g_options = DemoOptions();
}

// Large screens: the fits stay exact where the products pass 32 bits.
TEST(FitFrame, LargeAndEmptyClientAreas) {
  FitRect r = FitFrame(kFitInteger, 3840, 2160);
  EXPECT_EQ(r.x, 480);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.width, 2880);
  EXPECT_EQ(r.height, 2160);
  r = FitFrame(kFitAspect, 2000000000, 100000000);
  EXPECT_EQ(r.width, 133333333);
  EXPECT_EQ(r.height, 100000000);
  r = FitFrame(kFitAspect, 0, 480);
  EXPECT_EQ(r.width, 0);
}

}  // namespace
