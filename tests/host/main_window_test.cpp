// The main window in each display mode: the class, the metrics asked in
// order, the outer size handed to creation and the client area that results.
#include "host/host_state.h"
#include "host/main_window.h"
#include "host_test_support.h"

namespace {

struct ModeCase {
  int32_t mode;
  std::vector<int> metricsAsked;
  intptr_t exStyle, style, x, y, width, height;
  int clientWidth, clientHeight;
};

const ModeCase kModes[] = {
    // 320 x (240 - 1 + 19); a fixed frame of 3 and the caption of 19 leave 314 x 233.
    {0, {SM_CYBORDER, SM_CYCAPTION}, 0, 0x80000, CW_USEDEFAULT, CW_USEDEFAULT, 320, 258, 314, 233},
    // The sizing frame of 4 on every side: 328 x 266, client 320 x 239.
    {1, {SM_CYBORDER, SM_CYCAPTION, SM_CXFRAME, SM_CYFRAME}, 0, 0xF0000, CW_USEDEFAULT,
     CW_USEDEFAULT, 328, 266, 320, 239},
    // Borderless over the whole (scripted 800 x 600) screen.
    {2, {SM_CYBORDER, SM_CYCAPTION, SM_CXSCREEN, SM_CYSCREEN}, 8, intptr_t(0x80000000u), 0, 0, 800,
     600, 800, 600},
    // The same window, which full-screen use then takes over.
    {3, {SM_CYBORDER, SM_CYCAPTION, SM_CXSCREEN, SM_CYSCREEN}, 8, intptr_t(0x80000000u), 0, 0, 800,
     600, 800, 600},
};

// Test names show the case, not its bytes.
void PrintTo(const ModeCase& c, std::ostream* out) { *out << "mode " << c.mode; }

class MainWindow : public HostTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(MainWindow, HasTheShapeOfItsMode) {
  const ModeCase& c = GetParam();
  ScriptSetScreenSize(800, 600);
  g_displayMode = c.mode;
  g_keys[VK_ESCAPE].store(1);
  ASSERT_EQ(CreateMainWindow(SW_SHOWMINIMIZED, TestInstance()), 1);
  EXPECT_EQ(g_keys[VK_ESCAPE].load(), 0) << "KeyState is cleared";
  ASSERT_NE(g_hwnd, nullptr);
  ASSERT_NE(g_hdc, nullptr);

  std::vector<ScriptCall> calls = ScriptCalls();
  std::vector<int> asked;
  for (size_t i : CallsNamed(calls, "GetSystemMetrics")) asked.push_back(int(calls[i].args[0]));
  EXPECT_EQ(asked, c.metricsAsked);

  ASSERT_EQ(CallsNamed(calls, "CreateWindowExA").size(), 1u);
  const ScriptCall& create = calls[CallsNamed(calls, "CreateWindowExA")[0]];
  EXPECT_EQ(create.args[0], c.exStyle);
  EXPECT_EQ(create.args[1], c.style);
  EXPECT_EQ(create.args[2], c.x);
  EXPECT_EQ(create.args[3], c.y);
  EXPECT_EQ(create.args[4], c.width);
  EXPECT_EQ(create.args[5], c.height);
  RECT client;
  ASSERT_TRUE(GetClientRect(g_hwnd, &client));
  EXPECT_EQ(client.right, c.clientWidth);
  EXPECT_EQ(client.bottom, c.clientHeight);

  // Class "demo" with byte-aligned client, icon 101 and cursor 102, shown
  // as the show command asks, then its device context taken.
  ASSERT_EQ(CallsNamed(calls, "RegisterClassA").size(), 1u);
  EXPECT_EQ(calls[CallsNamed(calls, "RegisterClassA")[0]].args[0], CS_BYTEALIGNCLIENT);
  EXPECT_EQ(CallsNamed(calls, "LoadIconA", 0, 101).size(), 1u);
  EXPECT_EQ(CallsNamed(calls, "LoadCursorA", 0, 102).size(), 1u);
  EXPECT_EQ(CallsNamed(calls, "GetStockObject", 0, BLACK_BRUSH).size(), 1u);
  EXPECT_EQ(CallsNamed(calls, "ShowWindow", 1, SW_SHOWMINIMIZED).size(), 1u);
  EXPECT_LT(CallsNamed(calls, "ShowWindow")[0], CallsNamed(calls, "GetDC")[0]);
}

INSTANTIATE_TEST_SUITE_P(Host, MainWindow, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<ModeCase>& info) {
                           return "Mode" + std::to_string(info.param.mode);
                         });

class UnsupportedMode : public HostTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(UnsupportedMode, CreatesNoWindow) {
  g_displayMode = GetParam();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(CreateMainWindow(SW_SHOW, TestInstance()), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "lightsource: the display mode: not supported\n");
  EXPECT_TRUE(CallsNamed(ScriptCalls(), "CreateWindowExA").empty());
}

INSTANTIATE_TEST_SUITE_P(Host, UnsupportedMode, ::testing::Values(4, -1));

}  // namespace
