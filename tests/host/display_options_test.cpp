// --scale against the display the window opens on, through the whole start:
// a client area of exactly N times the frame, a scale whose window does not
// fit the usable area refused before anything is shown, and --scale auto.
#include <atomic>

#include "host/demo_options.h"
#include "host/host_state.h"
#include "host_test_support.h"

namespace {

class DisplayOptions : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    g_options = DemoOptions();
    WriteLogo(folder_ + "/lgo320.bmp");
  }
  void TearDown() override {
    g_options = DemoOptions();
    HostTest::TearDown();
  }
};

TEST_F(DisplayOptions, ScaleFitsTheUsableAreaOrIsRefused) {
  struct Case {
    const char* commandLine;
    int screenWidth, screenHeight;
    int usableHeight;  // the desktop keeps the rest for its panels
    int code;
    const char* message;
    int clientWidth = 0, clientHeight = 0;
  };
  // Mode 0's window is 6 wider and 25 higher than its client area, mode 1's
  // 8 and 27 (the layer's edges and caption): 966 x 745 and 968 x 747 at 3.
  const Case cases[] = {
      {"--scale 1", 1024, 768, 768, 0, "", 320, 240},
      {"--scale 2", 1024, 768, 728, 0, "", 640, 480},
      {"--scale 3", 1024, 768, 768, 0, "", 960, 720},
      {"--scale 3", 1024, 768, 728, 2,
       "lightsource: --scale 3 does not fit the display (1024 x 728 usable): the largest that fits is --scale 2\n"},
      {"--mode 1 --scale 3", 1024, 768, 746, 2,
       "lightsource: --scale 3 does not fit the display (1024 x 746 usable): the largest that fits is --scale 2\n"},
      {"--scale 16", 3840, 2160, 2160, 2,
       "lightsource: --scale 16 does not fit the display (3840 x 2160 usable): the largest that fits is --scale 8\n"},
      {"--scale 1", 320, 240, 240, 2,
       "lightsource: --scale 1 does not fit the display (320 x 240 usable): no scale does\n"},
      // auto: the frame at most three quarters of the smaller side high.
      {"--scale auto", 1024, 768, 728, 0, "", 640, 480},
      {"--scale auto", 1920, 1080, 1040, 0, "", 960, 720},
      {"--mode 1 --scale auto", 3840, 2160, 2100, 0, "", 1920, 1440},
      {"--scale auto", 400, 300, 300, 0, "", 320, 240},  // only 1 fits: 1
      {"--scale auto", 320, 240, 240, 2, "lightsource: --scale auto: no scale fits the display (320 x 240 usable)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.commandLine) + " on " + std::to_string(c.screenWidth) + " x " +
                 std::to_string(c.usableHeight));
    ScriptReset();
    ScriptSetScreenSize(c.screenWidth, c.screenHeight);
    ScriptSetWorkArea(0, 0, 0, c.screenWidth, c.usableHeight);
    // Two drivers: a start that goes on asks for one.
    ScriptSetDrivers({"Primary Display", "Second Display"});
    ScriptSetDialogSteps({{kDialogOk}});
    g_options = DemoOptions();
    // The client area as the first picture finds it.
    std::atomic<int> width{-1}, height{-1};
    ScriptSetCallHook([&](const ScriptCall& call) {
      if ((Named(call, "SetDIBitsToDevice") || Named(call, "StretchDIBits")) && width.load() < 0) {
        RECT client = {};
        GetClientRect(g_hwnd, &client);
        width.store(client.right);
        height.store(client.bottom);
        PostMessageA(g_hwnd, WM_CLOSE, 0, 0);
      }
    });
    std::string err;
    const int code = RunWinMain(c.commandLine, &err);
    ScriptSetCallHook(nullptr);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(err, c.message);
    if (c.code != 0) {
      // Refused before anything is shown: no dialog, no window.
      EXPECT_EQ(ScriptDialogCount(), 0);
      EXPECT_TRUE(CallsNamed(ScriptCalls(), "CreateWindowExA").empty());
      continue;
    }
    EXPECT_EQ(width.load(), c.clientWidth);
    EXPECT_EQ(height.load(), c.clientHeight);
  }
}

}  // namespace
