// PostMessageA and PostQuitMessage over one locked queue. The lock is held
// only to add or take one message, so a posting thread is never kept
// waiting by the thread that takes.
#include "platform/message_queue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/backend.h"
#include "platform/window_registry.h"

namespace {

std::mutex g_queueLock;
std::condition_variable g_queueSignal;
std::deque<MSG> g_queue;
int g_quitPending = 0;
int g_quitCode = 0;

// Messages carry no time or pointer position: both read 0.
MSG MakeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg = {};
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  return msg;
}

int TakeLocked(MSG* msg) {
  if (!g_queue.empty()) {
    *msg = g_queue.front();
    g_queue.pop_front();
    return 1;
  }
  if (g_quitPending) {
    g_quitPending = 0;
    *msg = MakeMessage(nullptr, WM_QUIT, WPARAM(g_quitCode), 0);
    return 1;
  }
  return 0;
}

}  // namespace

void QueueMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  {
    std::lock_guard<std::mutex> lock(g_queueLock);
    g_queue.push_back(MakeMessage(hwnd, message, wParam, lParam));
  }
  g_queueSignal.notify_all();
}

int TakeMessage(MSG* msg, DWORD waitMs) {
  std::unique_lock<std::mutex> lock(g_queueLock);
  auto ready = [] { return !g_queue.empty() || g_quitPending; };
  if (waitMs == INFINITE) {
    g_queueSignal.wait(lock, ready);
  } else if (waitMs > 0) {
    g_queueSignal.wait_for(lock, std::chrono::milliseconds(waitMs), ready);
  }
  return TakeLocked(msg);
}

void ResetMessageQueue() {
  std::lock_guard<std::mutex> lock(g_queueLock);
  g_queue.clear();
  g_quitPending = 0;
  g_quitCode = 0;
}

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // A null window posts to the thread; a window that is gone takes nothing.
  BOOL posted = FALSE;
  if (hWnd == nullptr || FindWindowRecord(hWnd) != nullptr) {
    QueueMessage(hWnd, Msg, wParam, lParam);
    posted = TRUE;
  }
  NoteCall("PostMessageA", {reinterpret_cast<intptr_t>(hWnd), intptr_t(Msg), intptr_t(wParam),
                            lParam, posted});
  return posted;
}

VOID WINAPI PostQuitMessage(int nExitCode) {
  {
    std::lock_guard<std::mutex> lock(g_queueLock);
    g_quitPending = 1;
    g_quitCode = nExitCode;
  }
  g_queueSignal.notify_all();
  NoteCall("PostQuitMessage", {nExitCode});
}
