// Alt+Enter and F11: the main window to a borderless full screen over its
// display and back to exactly its style, place and size, in modes 0 to 2;
// the frame placed to suit.
#include "host/demo_options.h"
#include "host/full_screen.h"
#include "host/host_state.h"
#include "host/main_window.h"
#include "host/pixel_format.h"
#include "host/present_frame.h"
#include "host/window_proc.h"
#include "host_test_support.h"
#include "raster/pixel_frames.h"

namespace {

struct Shape {
  LONG style, exStyle;
  RECT rect;
  int clientWidth, clientHeight;
};

Shape ShapeOf(HWND hwnd) {
  Shape s = {};
  s.style = GetWindowLongA(hwnd, GWL_STYLE);
  s.exStyle = GetWindowLongA(hwnd, GWL_EXSTYLE);
  GetWindowRect(hwnd, &s.rect);
  RECT client = {};
  GetClientRect(hwnd, &client);
  s.clientWidth = client.right;
  s.clientHeight = client.bottom;
  return s;
}

void ExpectSameShape(const Shape& a, const Shape& b) {
  EXPECT_EQ(a.style, b.style);
  EXPECT_EQ(a.exStyle, b.exStyle);
  EXPECT_EQ(a.rect.left, b.rect.left);
  EXPECT_EQ(a.rect.top, b.rect.top);
  EXPECT_EQ(a.rect.right, b.rect.right);
  EXPECT_EQ(a.rect.bottom, b.rect.bottom);
  EXPECT_EQ(a.clientWidth, b.clientWidth);
  EXPECT_EQ(a.clientHeight, b.clientHeight);
}

// Delivers one key as the backend does and lets the window procedure have it.
void Deliver(UINT key, int altDown) {
  ScriptPostKey(g_hwnd, key, 1, altDown);
  ScriptPostKey(g_hwnd, key, 0, altDown);
  for (int i = 0; i < 2; ++i) {
    MSG message;
    ASSERT_GT(GetMessageA(&message, nullptr, 0, 0), 0);
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

class FullScreenToggle : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ASSERT_EQ(InitPixelFormat(), 1);
    ScriptSetScreenSize(1280, 720);
  }
};

TEST_F(FullScreenToggle, TogglesThereAndBackInEveryWindowMode) {
  struct Key {
    const char* name;
    UINT key;
    int alt;
  };
  const Key keys[] = {{"Alt+Enter", VK_RETURN, 1}, {"F11", VK_F11, 0}};
  for (int32_t mode : {kDisplayWindowed, kDisplayResizable, kDisplayCovering}) {
    for (const Key& there : keys) {
      for (const Key& back : keys) {
        SCOPED_TRACE("mode " + std::to_string(mode) + ": " + there.name + ", then " + back.name);
        ScriptReset();
        ScriptSetScreenSize(1280, 720);
        g_displayMode = mode;
        ASSERT_EQ(CreateMainWindow(SW_SHOW, TestInstance()), 1);
        const Shape start = ShapeOf(g_hwnd);
        EXPECT_EQ(g_fullScreen.load(), mode == kDisplayCovering ? 1 : 0);
        Deliver(there.key, there.alt);
        const Shape middle = ShapeOf(g_hwnd);
        if (mode != kDisplayCovering) {
          // Borderless and topmost over the whole display.
          EXPECT_EQ(g_fullScreen.load(), 1);
          EXPECT_EQ(DWORD(middle.style) & DWORD(WS_POPUP | WS_CAPTION | WS_THICKFRAME), DWORD(WS_POPUP));
          EXPECT_TRUE(middle.exStyle & WS_EX_TOPMOST);
          EXPECT_EQ(middle.rect.left, 0);
          EXPECT_EQ(middle.rect.top, 0);
          EXPECT_EQ(middle.rect.right, 1280);
          EXPECT_EQ(middle.rect.bottom, 720);
          EXPECT_EQ(middle.clientWidth, 1280);
          EXPECT_EQ(middle.clientHeight, 720);
        } else {
          // From full screen: a captioned, resizable window of twice the
          // frame, centred.
          EXPECT_EQ(g_fullScreen.load(), 0);
          EXPECT_EQ(DWORD(middle.style) & DWORD(WS_CAPTION | WS_THICKFRAME | WS_POPUP),
                    DWORD(WS_CAPTION | WS_THICKFRAME));
          EXPECT_FALSE(middle.exStyle & WS_EX_TOPMOST);
          EXPECT_EQ(middle.clientWidth, 640);
          EXPECT_EQ(middle.clientHeight, 480);
          EXPECT_EQ(middle.rect.left + middle.rect.right, 1280);
        }
        Deliver(back.key, back.alt);
        ExpectSameShape(ShapeOf(g_hwnd), start);
        EXPECT_EQ(g_fullScreen.load(), mode == kDisplayCovering ? 1 : 0);
        EXPECT_TRUE(IsWindowVisible(g_hwnd));
        DestroyWindow(g_hwnd);
      }
    }
  }
}

// Ten round trips: each one the same calls with the same rectangles (the
// style change and a SetWindowPos of the display's size there, the saved
// style and rectangle back), and the window exactly as it was.
TEST_F(FullScreenToggle, TenRoundTripsMakeTheSameCallsAndChangeNothing) {
  for (int32_t mode : {kDisplayWindowed, kDisplayResizable}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    ScriptReset();
    ScriptSetScreenSize(1280, 720);
    g_displayMode = mode;
    ASSERT_EQ(CreateMainWindow(SW_SHOW, TestInstance()), 1);
    const Shape start = ShapeOf(g_hwnd);
    const size_t before = ScriptCalls().size();
    for (int trip = 0; trip < 10; ++trip) {
      Deliver(VK_F11, 0);
      Deliver(VK_F11, 0);
    }
    ExpectSameShape(ShapeOf(g_hwnd), start);
    std::vector<ScriptCall> calls = ScriptCalls();
    calls.erase(calls.begin(), calls.begin() + std::ptrdiff_t(before));
    std::vector<std::vector<intptr_t>> changes;
    for (const ScriptCall& call : calls) {
      if (Named(call, "SetWindowLongA") || Named(call, "SetWindowPos")) {
        changes.emplace_back(call.args, call.args + call.argCount);
      }
    }
    ASSERT_EQ(changes.size(), 10u * 6u);
    const intptr_t hwnd = reinterpret_cast<intptr_t>(g_hwnd);
    const std::vector<std::vector<intptr_t>> trip = {
        {hwnd, GWL_STYLE, intptr_t(DWORD(WS_POPUP | WS_VISIBLE)), intptr_t(DWORD(start.style))},
        {hwnd, GWL_EXSTYLE, WS_EX_TOPMOST, 0},
        {hwnd, reinterpret_cast<intptr_t>(HWND_TOPMOST), 0, 0, 1280, 720},
        {hwnd, GWL_STYLE, intptr_t(DWORD(start.style)), intptr_t(DWORD(WS_POPUP | WS_VISIBLE))},
        {hwnd, GWL_EXSTYLE, 0, WS_EX_TOPMOST},
        {hwnd, reinterpret_cast<intptr_t>(HWND_NOTOPMOST), start.rect.left, start.rect.top,
         start.rect.right - start.rect.left, start.rect.bottom - start.rect.top},
    };
    for (size_t i = 0; i < changes.size(); ++i) EXPECT_EQ(changes[i], trip[i % 6]) << "call " << i;
    DestroyWindow(g_hwnd);
  }
}

// On a second display the full screen covers that display: the one the
// window is on, or the one --display names.
TEST_F(FullScreenToggle, CoversTheDisplayTheWindowIsOnOrTheOneNamed) {
  struct Case {
    const char* what;
    int display;  // --display; -1: none
    int x, y;     // where the window is put first
  };
  const Case cases[] = {
      {"the window on the second display", -1, 1400, 100},
      {"--display 1, the window on the first", 1, 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptReset();
    ScriptSetScreenSize(1280, 720);
    ScriptAddDisplay(1280, 0, 800, 600);
    g_options = DemoOptions();
    g_options.display = c.display;
    g_displayMode = kDisplayResizable;
    ASSERT_EQ(CreateMainWindow(SW_SHOW, TestInstance()), 1);
    SetWindowPos(g_hwnd, HWND_TOP, c.x, c.y, 400, 300, SWP_NOZORDER);
    const Shape start = ShapeOf(g_hwnd);
    Deliver(VK_F11, 0);
    const Shape middle = ShapeOf(g_hwnd);
    EXPECT_EQ(middle.rect.left, 1280);
    EXPECT_EQ(middle.rect.top, 0);
    EXPECT_EQ(middle.clientWidth, 800);
    EXPECT_EQ(middle.clientHeight, 600);
    Deliver(VK_F11, 0);
    ExpectSameShape(ShapeOf(g_hwnd), start);
    DestroyWindow(g_hwnd);
  }
  g_options = DemoOptions();
}

// Keys that are no switch: Enter alone, a held key's repeats, Alt with
// another key.
TEST_F(FullScreenToggle, OtherKeysAndRepeatsDoNotSwitch) {
  g_displayMode = kDisplayWindowed;
  ASSERT_EQ(CreateMainWindow(SW_SHOW, TestInstance()), 1);
  const Shape start = ShapeOf(g_hwnd);
  Deliver(VK_RETURN, 0);
  Deliver('A', 1);
  MainWindowProc(g_hwnd, WM_KEYDOWN, VK_F11, LPARAM(1) | (LPARAM(1) << 30));             // a repeat
  MainWindowProc(g_hwnd, WM_SYSKEYDOWN, VK_RETURN, LPARAM(1) | (LPARAM(3) << 29));       // Alt, a repeat
  ExpectSameShape(ShapeOf(g_hwnd), start);
  EXPECT_EQ(g_fullScreen.load(), 0);
}

// The fixed window made full screen shows the largest whole multiple of the
// frame, centred on black.
TEST_F(FullScreenToggle, TheFixedWindowFullScreenShowsWholeMultiples) {
  g_displayMode = kDisplayWindowed;
  ASSERT_EQ(CreateMainWindow(SW_SHOW, TestInstance()), 1);
  ScreenFrame frame;
  for (int i = 0; i < kFramePixels; ++i) frame.pixels[i] = 0xFFFF;  // white
  PresentFrame(&frame);
  Deliver(VK_F11, 0);
  PresentFrame(&frame);
  int w = 0, h = 0;
  std::vector<uint32_t> client = ScriptClientPixels(g_hwnd, &w, &h);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  // 3 x 320 = 960 by 3 x 240 = 720, at x 160.
  for (int y = 0; y < h; y += 3) {
    for (int x = 0; x < w; x += 3) {
      const bool inside = x >= 160 && x < 1120;
      ASSERT_EQ(client[size_t(y) * w + x], inside ? 0xFFFFFFu : 0u) << x << ", " << y;
    }
  }
}

}  // namespace
