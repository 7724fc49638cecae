// GetMessageA over SDL: the user-interface thread waits here for posted
// messages and SDL's events, and shows each window's newest drawing once
// per display refresh. Posted messages are seen at the latest one refresh
// after they were posted, so no other thread ever has to call into SDL. A
// stop signal or a lost display is noticed here too, and closes every
// window as the user would.
#include <SDL.h>

#include <cmath>

#include "platform/message_queue.h"
#include "platform/sdl/sdl_display_loss.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_stop_signals.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/sdl_window_data.h"

namespace {

double g_nextRefresh = 0;  // seconds on SDL's performance counter
int g_closeRequested = 0;  // every window has been asked to close

// Without a display to wait on, the wait for posted messages is cut into
// pieces this long, so that a stop signal is still seen.
constexpr DWORD kSignalCheckMs = 20;

double Now() {
  return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

void PresentAllWindows() {
  for (int i = 0; i < kMaxWindows; ++i) {
    WindowRecord* window = WindowRecordAt(i);
    if (window->handle.load() != 0) PresentWindow(window);
  }
}

// A stop signal or a lost display asks every window to close, once.
void CloseAllIfEnding() {
  if (g_closeRequested || (!StopSignalCame() && DisplayLossSoFar() == kDisplayKept)) return;
  g_closeRequested = 1;
  for (int i = 0; i < kMaxWindows; ++i) {
    WindowRecord* window = WindowRecordAt(i);
    if (window->handle.load() != 0) {
      QueueMessage(reinterpret_cast<HWND>(window->handle.load()), WM_CLOSE, 0, 0);
    }
  }
}

// Shows each window's newest drawing once the refresh is due.
void PresentIfDue() {
  double now = Now();
  if (now < g_nextRefresh) return;
  PresentAllWindows();
  g_nextRefresh += RefreshPeriod();
  now = Now();
  if (g_nextRefresh <= now) g_nextRefresh = now + RefreshPeriod();
}

// Waits for SDL's events until the next refresh and turns them into messages.
void PumpEvents() {
  int waitMs = int(std::ceil((g_nextRefresh - Now()) * 1000.0));
  if (waitMs < 1) waitMs = 1;
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, waitMs)) {
    HandleSdlEvent(event);
    while (SDL_PollEvent(&event)) HandleSdlEvent(event);
  }
}

// Start-up is over once the message loop runs: the display is watched.
void WatchWindowsDisplay() {
  for (int i = 0; i < kMaxWindows; ++i) {
    WindowRecord* window = WindowRecordAt(i);
    SdlWindow* data = window->handle.load() != 0 ? SdlWindowOf(window) : nullptr;
    if (data != nullptr && DisplayLossSoFar() == kDisplayKept) WatchDisplay(data->window);
  }
}

}  // namespace

BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (lpMsg == nullptr || hWnd != nullptr || wMsgFilterMin != 0 || wMsgFilterMax != 0) return -1;
  WatchWindowsDisplay();
  for (;;) {
    CloseAllIfEnding();
    if (!VideoReady() || DisplayLossSoFar() == kConnectionLost) {
      // No window can show anything: only posted messages can come.
      if (TakeMessage(lpMsg, kSignalCheckMs)) break;
      continue;
    }
    // The picture keeps to the refresh however many messages come.
    PresentIfDue();
    if (TakeMessage(lpMsg, 0)) break;
    PumpEvents();
  }
  return lpMsg->message != WM_QUIT;
}
