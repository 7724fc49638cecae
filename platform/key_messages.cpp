// Key messages, and TranslateMessage. Nothing in the program reads
// character messages, so TranslateMessage makes none: it only reports which
// messages are key presses.
#include "platform/key_messages.h"

#include "platform/backend.h"
#include "platform/message_queue.h"

UINT KeyMessageFor(const KeyEvent& key) {
  int system = key.altDown || key.virtualKey == VK_MENU || key.virtualKey == VK_F10;
  if (system) return key.down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
  return key.down ? WM_KEYDOWN : WM_KEYUP;
}

LPARAM KeyMessageLParam(const KeyEvent& key) {
  uint32_t bits = 1;  // repeat count
  if (key.extended) bits |= 1u << 24;
  if (key.altDown && KeyMessageFor(key) != WM_KEYUP) bits |= 1u << 29;
  if (!key.down || key.repeat) bits |= 1u << 30;
  if (!key.down) bits |= 1u << 31;
  // The 32 bits as the platform's signed lParam sees them.
  return LPARAM(int32_t(bits));
}

void PostKeyMessage(HWND hwnd, const KeyEvent& key) {
  if (key.virtualKey == 0) return;
  QueueMessage(hwnd, KeyMessageFor(key), WPARAM(key.virtualKey), KeyMessageLParam(key));
}

BOOL WINAPI TranslateMessage(const MSG* lpMsg) {
  BOOL translated =
      lpMsg != nullptr && (lpMsg->message == WM_KEYDOWN || lpMsg->message == WM_SYSKEYDOWN);
  NoteCall("TranslateMessage", {lpMsg != nullptr ? intptr_t(lpMsg->message) : 0, translated});
  return translated;
}
