// Which message and lParam a key press or release becomes.
#include <gtest/gtest.h>

#include "platform/key_messages.h"

namespace {

// One key event and the message it must become. In lParam the low word is the repeat count, bit 24
// marks an extended key, bit 29 Alt held, bit 30 a key that was already down and bit 31 a release.
struct Case {
  const char* what;
  KeyEvent key;  // virtualKey, down, repeat, altDown, extended
  UINT message;
  uint32_t lParam;
};

// A release sets bits 30 and 31, hence 0xC0000001. F10 and Alt let go are system messages even
// with bit 29 clear.
const Case kCases[] = {
    {"press", {'A', 1, 0, 0, 0}, WM_KEYDOWN, 0x00000001},
    {"release", {'A', 0, 0, 0, 0}, WM_KEYUP, 0xC0000001},
    {"held, repeated", {'A', 1, 1, 0, 0}, WM_KEYDOWN, 0x40000001},
    {"extended key", {VK_RIGHT, 1, 0, 0, 1}, WM_KEYDOWN, 0x01000001},
    {"with Alt", {'A', 1, 0, 1, 0}, WM_SYSKEYDOWN, 0x20000001},
    {"released with Alt", {'A', 0, 0, 1, 0}, WM_SYSKEYUP, 0xE0000001},
    {"Alt itself", {VK_MENU, 1, 0, 1, 0}, WM_SYSKEYDOWN, 0x20000001},
    {"Alt let go", {VK_MENU, 0, 0, 0, 0}, WM_SYSKEYUP, 0xC0000001},
    {"F10", {VK_F10, 1, 0, 0, 0}, WM_SYSKEYDOWN, 0x00000001},
    {"F10 released", {VK_F10, 0, 0, 0, 0}, WM_SYSKEYUP, 0xC0000001},
    {"Escape", {VK_ESCAPE, 1, 0, 0, 0}, WM_KEYDOWN, 0x00000001},
};

TEST(KeyMessages, FollowThePlatformsRules) {
  for (const Case& c : kCases) {
    EXPECT_EQ(KeyMessageFor(c.key), c.message) << c.what;
    EXPECT_EQ(uint32_t(KeyMessageLParam(c.key)), c.lParam) << c.what;
  }
}

}  // namespace
