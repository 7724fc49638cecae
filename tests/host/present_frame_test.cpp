// PresentFrame in each display mode, read back from the client area.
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

}  // namespace
