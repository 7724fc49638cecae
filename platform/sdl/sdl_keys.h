// SDL keyboard events as the platform's virtual keys.
#pragma once
#include <SDL.h>

#include "platform/key_messages.h"

// Letters follow the keyboard layout (the key that types 'a' is 'A'); every
// other key is known by its position. Keys without a code give 0.
UINT VirtualKeyForSdl(SDL_Keycode key, SDL_Scancode scancode);
// 1 for the keys the platform marks as extended (arrows, the block above
// them, right Ctrl and Alt, keypad Enter and divide).
int IsExtendedKey(SDL_Scancode scancode);

KeyEvent KeyEventFromSdl(const SDL_KeyboardEvent& event);
