// How a key press or release becomes a message, the same for every
// backend: Alt held, the Alt key itself and F10 make the system-key
// messages; everything else the plain key messages.
#pragma once

#include "platform/win32_decls.h"

struct KeyEvent {
  UINT virtualKey;  // VK_* code; 0 for a key we do not know
  int down;         // 1 pressed, 0 released
  int repeat;       // 1 for a press the keyboard repeats while held
  int altDown;      // an Alt key is held
  int extended;     // one of the keys the platform marks as extended
};

UINT KeyMessageFor(const KeyEvent& key);

// lParam of a key message: repeat count 1 (bits 0-15), scan code 0 (16-23),
// extended key (24), Alt held (29, system keys only), key was down before
// (30), key is being released (31).
LPARAM KeyMessageLParam(const KeyEvent& key);

// Posts the message for the key to the window; nothing for key 0.
void PostKeyMessage(HWND hwnd, const KeyEvent& key);
