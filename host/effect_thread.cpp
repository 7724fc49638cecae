#include "host/effect_thread.h"

#include "effect/effect_loop.h"
#include "host/host_state.h"
#include "host/startup_failure.h"
#include "host/window_proc.h"

namespace {

// The worker's initial stack; it may grow to the platform's default.
constexpr SIZE_T kWorkerStack = 4096;

DWORD WINAPI EffectThreadProc(LPVOID) {
  g_startTick = GetTickCount();
  EffectRun();
  g_running.store(0);
  // The window may already be on its way out; then this post has no effect.
  PostMessageA(g_hwnd, WM_CLOSE, 0, 0);
  return 0;
}

}  // namespace

int StartEffectThread() {
  // The run flag is raised here, before the worker exists, rather than by
  // the worker: a window destroyed before the worker got going then still
  // stops it, and the destroy sequence can wait for it.
  g_running.store(1);
  g_workerThread = CreateThread(nullptr, kWorkerStack, EffectThreadProc, nullptr, 0, &g_workerThreadId);
  if (g_workerThread == nullptr) {
    ReportStartupFailure("the effect thread", "cannot be started");
    return 0;
  }
  return 1;
}

int RunMessageLoop() {
  MSG message = {};
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return int(message.wParam);
}

int CloseAndFail() {
  PostMessageA(g_hwnd, WM_CLOSE, 0, 0);
  RunMessageLoop();
  return 1;
}
