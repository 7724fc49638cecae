// The message calls the host relies on: posts reach only live windows, the
// quit message comes after everything posted before it, and a message for a
// window that is gone is dropped.
#include "host_test_support.h"

namespace {

// Counts the WM_USER messages that reach CountingProc, so a test can tell a message that was
// dispatched from one that was only queued.
int g_received = 0;

LRESULT CALLBACK CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) ++g_received;
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

class Messages : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // The counter is global and outlives each fixture object, so it starts again from zero for
    // every test.
    g_received = 0;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = CountingProc;
    windowClass.hInstance = TestInstance();
    windowClass.lpszClassName = "counting";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    EXPECT_EQ(RegisterClassA(&windowClass), 0) << "a class is registered once";
    // The class was registered as "counting"; asking for it in capitals also checks that class
    // names match regardless of case.
    window_ = CreateWindowExA(0, "COUNTING", "", WS_POPUP, 0, 0, 4, 4, nullptr, nullptr,
                              TestInstance(), nullptr);
    ASSERT_NE(window_, nullptr);
  }

  MSG Next() {
    MSG message = {};
    // GetMessageA returns 0 for WM_QUIT and -1 for an error, so this bound accepts the quit
    // message and fails on an error alone.
    EXPECT_GE(GetMessageA(&message, nullptr, 0, 0), 0);
    return message;
  }

  HWND window_ = nullptr;
};

TEST_F(Messages, QuitComesAfterWhatWasPostedBefore) {
  ASSERT_TRUE(PostMessageA(window_, WM_USER, 1, 0));
  PostQuitMessage(7);
  // Posted after the quit request, yet expected before it: WM_QUIT is handed out only once no
  // posted message is left.
  ASSERT_TRUE(PostMessageA(window_, WM_USER, 2, 0));
  EXPECT_EQ(Next().wParam, 1u);
  EXPECT_EQ(Next().wParam, 2u);
  MSG quit = {};
  EXPECT_EQ(GetMessageA(&quit, nullptr, 0, 0), 0);
  EXPECT_EQ(quit.message, UINT(WM_QUIT));
  EXPECT_EQ(quit.wParam, 7u);
}

TEST_F(Messages, AWindowThatIsGoneTakesNothing) {
  ASSERT_TRUE(PostMessageA(window_, WM_USER, 0, 0));
  // Taken off the queue while the window still lives, so that the later dispatch carries the
  // handle of a destroyed window.
  MSG early = Next();
  ASSERT_TRUE(DestroyWindow(window_));
  EXPECT_FALSE(DestroyWindow(window_));
  EXPECT_FALSE(PostMessageA(window_, WM_USER, 0, 0));
  EXPECT_EQ(DispatchMessageA(&early), 0);
  EXPECT_EQ(g_received, 0);
  RECT rect = {1, 1, 1, 1};
  EXPECT_FALSE(GetClientRect(window_, &rect));
  EXPECT_EQ(GetDC(window_), nullptr);
}

TEST_F(Messages, TranslateTakesKeyPressesAndAddsNoCharacter) {
  ScriptPostKey(window_, VK_ESCAPE, 1, 0);
  MSG key = Next();
  ASSERT_EQ(key.message, UINT(WM_KEYDOWN));
  EXPECT_TRUE(TranslateMessage(&key));
  // Serves as a marker: a character message queued by TranslateMessage would stand ahead of it and
  // be what Next returns.
  ASSERT_TRUE(PostMessageA(window_, WM_USER, 3, 0));
  MSG next = Next();
  EXPECT_EQ(next.message, UINT(WM_USER)) << "no character message comes between";
  EXPECT_EQ(next.wParam, 3u);
}

}  // namespace
