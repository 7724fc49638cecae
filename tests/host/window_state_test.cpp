// IsIconic and IsWindowVisible: what ShowWindow's commands and the user's
// minimising make of them, from any thread.
#include <thread>

#include "host/host_state.h"
#include "host/main_window.h"
#include "host_test_support.h"

namespace {

using WindowState = HostTest;

TEST_F(WindowState, ShowCommandsSetVisibleAndMinimised) {
  struct Case {
    int command;
    BOOL visible;
    BOOL iconic;
  };
  // In order, each from the state the row before left.
  const Case cases[] = {
      {SW_SHOW, TRUE, FALSE},         {SW_MINIMIZE, TRUE, TRUE},     {SW_SHOW, TRUE, TRUE},
      {SW_HIDE, FALSE, TRUE},         {SW_RESTORE, TRUE, FALSE},     {SW_SHOWMINNOACTIVE, TRUE, TRUE},
      {SW_SHOWNORMAL, TRUE, FALSE},   {SW_SHOWMINIMIZED, TRUE, TRUE}, {SW_SHOWMAXIMIZED, TRUE, FALSE},
      {SW_HIDE, FALSE, FALSE},        {SW_SHOWDEFAULT, TRUE, FALSE},
  };
  ASSERT_EQ(CreateMainWindow(SW_HIDE, TestInstance()), 1);
  EXPECT_FALSE(IsWindowVisible(g_hwnd));
  EXPECT_FALSE(IsIconic(g_hwnd));
  for (const Case& c : cases) {
    ShowWindow(g_hwnd, c.command);
    EXPECT_EQ(IsWindowVisible(g_hwnd), c.visible) << "command " << c.command;
    EXPECT_EQ(IsIconic(g_hwnd), c.iconic) << "command " << c.command;
  }
  // No window, or one that is gone: FALSE.
  EXPECT_FALSE(IsIconic(nullptr));
  EXPECT_FALSE(IsWindowVisible(nullptr));
  HWND gone = g_hwnd;
  DestroyWindow(g_hwnd);
  EXPECT_FALSE(IsWindowVisible(gone));
}

TEST_F(WindowState, TheUserMinimisingAndRestoring) {
  ASSERT_EQ(CreateMainWindow(SW_SHOW, TestInstance()), 1);
  ScriptResizeClient(g_hwnd, 640, 480);
  ScriptMinimizeWindow(g_hwnd, 1);
  RECT client = {};
  GetClientRect(g_hwnd, &client);
  EXPECT_EQ(client.right, 0);
  EXPECT_EQ(client.bottom, 0);
  // Asked from another thread, as the worker does.
  BOOL iconic = FALSE;
  BOOL visible = FALSE;
  std::thread([&] {
    iconic = IsIconic(g_hwnd);
    visible = IsWindowVisible(g_hwnd);
  }).join();
  EXPECT_TRUE(iconic);
  EXPECT_TRUE(visible) << "a minimised window is still shown";
  ScriptMinimizeWindow(g_hwnd, 0);
  GetClientRect(g_hwnd, &client);
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 480);
  EXPECT_FALSE(IsIconic(g_hwnd));
}

}  // namespace
