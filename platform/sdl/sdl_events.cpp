#include "platform/sdl/sdl_events.h"

#include "platform/direct_draw_objects.h"
#include "platform/key_messages.h"
#include "platform/message_queue.h"
#include "platform/sdl/sdl_display_loss.h"
#include "platform/sdl/sdl_foreign_window.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_window_data.h"
#include "platform/window_state.h"

namespace {

HWND HandleOf(WindowRecord* window) { return reinterpret_cast<HWND>(window->handle.load()); }

// Keys that arrive before SDL has given any window the keyboard focus come
// with no window (id 0), though they were typed into ours: they go to the
// first live window.
WindowRecord* WindowForKeys(Uint32 id) {
  if (WindowRecord* window = WindowForSdlId(id)) return window;
  if (id != 0) return nullptr;
  for (int i = 0; i < kMaxWindows; ++i) {
    WindowRecord* window = WindowRecordAt(i);
    if (window->handle.load() != 0 && SdlWindowOf(window) != nullptr) return window;
  }
  return nullptr;
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
  WindowRecord* window = WindowForSdlId(event.windowID);
  SdlWindow* data = SdlWindowOf(window);
  if (data == nullptr) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      QueueMessage(HandleOf(window), WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      // The size now, not the event's: after a switch to full screen and
      // back the queue can still hold sizes the window no longer has.
      int width = 0, height = 0;
      SDL_GetWindowSize(data->window, &width, &height);
      ResizeClient(window, width, height);
      break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
      // A minimised window has no client area, and its full-screen
      // surfaces are lost.
      window->clientWidth.store(0);
      window->clientHeight.store(0);
      SetDirectDrawWindowActive(0);
      NoteWindowIconic(window, 1);
      break;
    case SDL_WINDOWEVENT_HIDDEN:
      // Window managers without the hidden state unmap a window they
      // minimise, and that is all the program hears of it.
      NoteWindowIconic(window, 1);
      break;
    case SDL_WINDOWEVENT_SHOWN:
      NoteWindowIconic(window, 0);
      if (data->foreign) {
        // Its owner mapped it again, at whatever size it now has.
        int width = 0, height = 0;
        SDL_GetWindowSize(data->window, &width, &height);
        ResizeClient(window, width, height);
      }
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      SetDirectDrawWindowActive(0);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      SetDirectDrawWindowActive(1);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: {
      NoteWindowIconic(window, 0);
      int width = 0, height = 0;
      SDL_GetWindowSize(data->window, &width, &height);
      ResizeClient(window, width, height);
      break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
      data->dirty = 1;
      break;
    default:
      break;
  }
}

}  // namespace

void HandleSdlEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (WindowRecord* window = WindowForKeys(event.key.windowID)) {
        PostKeyMessage(HandleOf(window), KeyEventFromSdl(event.key));
      }
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_SYSWMEVENT:
      HandleForeignWindowEvent(event.syswm.msg);
      break;
    case SDL_QUIT:
      NoteLossBehindQuit();
      for (int i = 0; i < kMaxWindows; ++i) {
        WindowRecord* window = WindowRecordAt(i);
        if (window->handle.load() != 0) QueueMessage(HandleOf(window), WM_CLOSE, 0, 0);
      }
      break;
    default:
      break;
  }
}
