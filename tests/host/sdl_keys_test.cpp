// SDL's keys as virtual-key codes.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_keys.h"

namespace {

// One key press as SDL reports it, with the answers expected for it. key follows the keyboard
// layout and scancode the physical position, so a row can make the two disagree.
struct Case {
  SDL_Keycode key;
  SDL_Scancode scancode;
  UINT virtualKey;
  int extended;
};

// Return and keypad Enter share VK_RETURN, so only the extended flag, 0 against 1, tells them
// apart. A key with no counterpart is expected to give 0.
const Case kCases[] = {
    {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0},
    {SDLK_a, SDL_SCANCODE_A, 'A', 0},
    {SDLK_q, SDL_SCANCODE_A, 'Q', 0},  // a French keyboard: the letter typed counts
    {SDLK_z, SDL_SCANCODE_Z, 'Z', 0},
    {SDLK_AMPERSAND, SDL_SCANCODE_1, '1', 0},  // the digit row by position
    {SDLK_0, SDL_SCANCODE_0, '0', 0},
    {SDLK_F1, SDL_SCANCODE_F1, VK_F1, 0},
    {SDLK_F10, SDL_SCANCODE_F10, VK_F10, 0},
    {SDLK_F12, SDL_SCANCODE_F12, VK_F12, 0},
    {SDLK_LEFT, SDL_SCANCODE_LEFT, VK_LEFT, 1},
    {SDLK_UP, SDL_SCANCODE_UP, VK_UP, 1},
    {SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN, 0},
    {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN, 1},
    {SDLK_SPACE, SDL_SCANCODE_SPACE, VK_SPACE, 0},
    {SDLK_KP_5, SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, 0},
    {SDLK_KP_0, SDL_SCANCODE_KP_0, VK_NUMPAD0, 0},
    {SDLK_LALT, SDL_SCANCODE_LALT, VK_MENU, 0},
    {SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL, 1},
    {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT, 0},
    {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0},
    {SDLK_DELETE, SDL_SCANCODE_DELETE, VK_DELETE, 1},
    {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0, 0},
};

TEST(SdlKeys, BecomeVirtualKeys) {
  for (const Case& c : kCases) {
    EXPECT_EQ(VirtualKeyForSdl(c.key, c.scancode), c.virtualKey) << SDL_GetScancodeName(c.scancode);
    // The flag is asked of the scancode alone, so the layout has no say in it.
    EXPECT_EQ(IsExtendedKey(c.scancode), c.extended) << SDL_GetScancodeName(c.scancode);
  }
}

TEST(SdlKeys, AltMakesASystemKey) {
  // The zeroed state field equals SDL_RELEASED even for the press below, so type has to tell down
  // from up.
  SDL_KeyboardEvent event = {};
  event.type = SDL_KEYDOWN;
  event.keysym.sym = SDLK_F4;
  event.keysym.scancode = SDL_SCANCODE_F4;
  event.keysym.mod = KMOD_LALT;
  KeyEvent key = KeyEventFromSdl(event);
  EXPECT_EQ(key.virtualKey, UINT(VK_F4));
  EXPECT_EQ(KeyMessageFor(key), UINT(WM_SYSKEYDOWN));
  // The same F4 is released after Alt has gone up, which makes it an ordinary key message.
  event.type = SDL_KEYUP;
  event.keysym.mod = KMOD_NONE;
  EXPECT_EQ(KeyMessageFor(KeyEventFromSdl(event)), UINT(WM_KEYUP));
}

}  // namespace
