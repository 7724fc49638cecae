// KeyState: indexed by the low 8 bits of wParam; keys pressed with Alt, and
// F10, arrive as system keys and never reach it.
#include "host/host_state.h"
#include "host/main_window.h"
#include "host/window_proc.h"
#include "host_test_support.h"

namespace {

struct KeyCase {
  UINT message;
  WPARAM wParam;
  int entry;
  uint8_t before;
  uint8_t after;
};

const KeyCase kWindowProcCases[] = {
    {WM_KEYDOWN, VK_ESCAPE, VK_ESCAPE, 0, 1},
    {WM_KEYUP, VK_ESCAPE, VK_ESCAPE, 1, 0},
    {WM_KEYDOWN, 0x141, 0x41, 0, 1},      // only the low 8 bits count
    {WM_KEYDOWN, 0x2BA, 0xBA, 0, 1},
    {WM_KEYUP, 0xFFFFFF1B, VK_ESCAPE, 1, 0},
    {WM_KEYDOWN, 0x100, 0, 0, 1},
    {WM_SYSKEYDOWN, 'A', 'A', 0, 0},      // Alt held
    {WM_SYSKEYUP, 'A', 'A', 1, 1},
};

using KeyState = HostTest;

TEST_F(KeyState, WindowProcedureKeepsTheTable) {
  for (const KeyCase& c : kWindowProcCases) {
    g_keys[c.entry].store(c.before);
    EXPECT_EQ(MainWindowProc(nullptr, c.message, c.wParam, 0), 0);
    EXPECT_EQ(g_keys[c.entry].load(), c.after) << "message " << c.message << " wParam " << c.wParam;
  }
}

TEST_F(KeyState, SystemKeysFromTheBackendNeverReachIt) {
  ASSERT_EQ(CreateMainWindow(SW_SHOW, TestInstance()), 1);
  struct Input {
    UINT key;
    int altDown;
  };
  const Input inputs[] = {{'A', 1}, {VK_ESCAPE, 1}, {VK_F10, 0}, {VK_MENU, 1}, {'B', 0}};
  for (const Input& input : inputs) ScriptPostKey(g_hwnd, input.key, 1, input.altDown);
  for (size_t i = 0; i < std::size(inputs); ++i) {
    MSG message;
    ASSERT_GT(GetMessageA(&message, nullptr, 0, 0), 0);
    DispatchMessageA(&message);
  }
  EXPECT_EQ(g_keys[UINT('A')].load(), 0);
  EXPECT_EQ(g_keys[VK_ESCAPE].load(), 0);
  EXPECT_EQ(g_keys[VK_F10].load(), 0);
  EXPECT_EQ(g_keys[VK_MENU].load(), 0);
  EXPECT_EQ(g_keys[UINT('B')].load(), 1);
}

}  // namespace
