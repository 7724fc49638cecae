// Key messages, and TranslateMessage, which adds the character messages for
// the keys whose character does not depend on the keyboard layout.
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
  BOOL translated = FALSE;
  if (lpMsg != nullptr && (lpMsg->message == WM_KEYDOWN || lpMsg->message == WM_SYSKEYDOWN)) {
    WPARAM character = 0;
    switch (lpMsg->wParam) {
      case VK_BACK: character = 0x08; break;
      case VK_TAB: character = 0x09; break;
      case VK_RETURN: character = 0x0D; break;
      case VK_ESCAPE: character = 0x1B; break;
      case VK_SPACE: character = 0x20; break;
      default: break;
    }
    if (character != 0) {
      UINT message = lpMsg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
      QueueMessage(lpMsg->hwnd, message, character, lpMsg->lParam);
    }
    translated = TRUE;
  }
  NoteCall("TranslateMessage", {lpMsg != nullptr ? intptr_t(lpMsg->message) : 0, translated});
  return translated;
}
