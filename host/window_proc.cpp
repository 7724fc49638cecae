#include "host/window_proc.h"

#include "effect/effect_loop.h"
#include "host/full_screen.h"
#include "host/host_state.h"
#include "host/screenshot.h"

HANDLE g_workerThread = nullptr;
DWORD g_workerThreadId = 0;

// The worker is waited for, not ended by force: once g_running is 0 it
// leaves its loop after the frame in progress, and nothing it calls waits
// for this thread, so the wait is short and can never deadlock; a forced
// end could leave a lock held. Only then are the effect's buffers and the
// device context let go.
void RunDestroySequence() {
  g_running.store(0);
  if (g_workerThread != nullptr) {
    WaitForSingleObject(g_workerThread, INFINITE);
    CloseHandle(g_workerThread);
    g_workerThread = nullptr;
  }
  EffectRelease();
  ReleaseDC(g_hwnd, g_hdc);
  g_hdc = nullptr;
  PostQuitMessage(0);
}

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      g_keys[wParam & 0xFF].store(1);
      g_keyPresses[wParam & 0xFF].store(1);
      // F11 switches to full screen and back; a held key's repeats do not.
      if ((wParam & 0xFF) == VK_F11 && !(uint32_t(lParam) & (1u << 30)) && g_displayMode != kDisplayExclusive) {
        ToggleFullScreen(hwnd);
      }
      // F12 asks for a screenshot of the next frame presented; so does each
      // fresh press, never a held key's repeats.
      if ((wParam & 0xFF) == VK_F12 && !(uint32_t(lParam) & (1u << 30))) g_screenshotAsked.store(1);
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+Enter does the same; other keys with Alt are the system's.
      if ((wParam & 0xFF) == VK_RETURN && (uint32_t(lParam) & (1u << 29)) && !(uint32_t(lParam) & (1u << 30)) &&
          g_displayMode != kDisplayExclusive) {
        ToggleFullScreen(hwnd);
        return 0;
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_KEYUP:
      g_keys[wParam & 0xFF].store(0);
      return 0;
    case WM_DESTROY:
      RunDestroySequence();
      return DefWindowProcA(hwnd, message, wParam, lParam);
    default:
      // Among others WM_CLOSE, whose default destroys the window, and the
      // system keys: keys pressed with Alt, and F10, never reach KeyState.
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}
