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
  uint8_t pressed;  // the unseen press noted for entry, from none
};

const KeyCase kWindowProcCases[] = {
    {WM_KEYDOWN, VK_ESCAPE, VK_ESCAPE, 0, 1, 1},
    {WM_KEYUP, VK_ESCAPE, VK_ESCAPE, 1, 0, 0},
    {WM_KEYDOWN, 0x141, 0x41, 0, 1, 1},      // only the low 8 bits count
    {WM_KEYDOWN, 0x2BA, 0xBA, 0, 1, 1},
    {WM_KEYUP, 0xFFFFFF1B, VK_ESCAPE, 1, 0, 0},
    {WM_KEYDOWN, 0x100, 0, 0, 1, 1},
    {WM_SYSKEYDOWN, 'A', 'A', 0, 0, 0},      // Alt held
    {WM_SYSKEYUP, 'A', 'A', 1, 1, 0},
};

using KeyState = HostTest;

TEST_F(KeyState, WindowProcedureKeepsTheTable) {
  for (const KeyCase& c : kWindowProcCases) {
    g_keys[c.entry].store(c.before);
    g_keyPresses[c.entry].store(0);
    EXPECT_EQ(MainWindowProc(nullptr, c.message, c.wParam, 0), 0);
    EXPECT_EQ(g_keys[c.entry].load(), c.after) << "message " << c.message << " wParam " << c.wParam;
    EXPECT_EQ(g_keyPresses[c.entry].load(), c.pressed) << "message " << c.message << " wParam " << c.wParam;
  }
}

// A press is taken once: the note stays through the release until the
// reader takes it, and is gone afterwards.
TEST_F(KeyState, APressIsRememberedUntilTaken) {
  EXPECT_EQ(TakeKeyPress(VK_ESCAPE), 0);
  MainWindowProc(nullptr, WM_KEYDOWN, VK_ESCAPE, 0);
  MainWindowProc(nullptr, WM_KEYUP, VK_ESCAPE, 0);
  EXPECT_EQ(g_keys[VK_ESCAPE].load(), 0);
  EXPECT_EQ(TakeKeyPress(0x11B), 1) << "the low 8 bits name the key";
  EXPECT_EQ(TakeKeyPress(VK_ESCAPE), 0);
  // A new window starts with no press noted.
  MainWindowProc(nullptr, WM_KEYDOWN, 'Q', 0);
  ASSERT_EQ(CreateMainWindow(SW_SHOW, TestInstance()), 1);
  EXPECT_EQ(TakeKeyPress('Q'), 0);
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
