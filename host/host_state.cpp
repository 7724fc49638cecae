/*
 * Defines the state the window's thread and the worker share, and the two small readings taken
 * from it.
 */
#include "host/host_state.h"

std::atomic<int32_t> g_running{0};
std::atomic<uint8_t> g_keys[256] = {};
std::atomic<uint8_t> g_keyPresses[256] = {};
int32_t g_displayMode = kDisplayWindowed;
HWND g_hwnd = nullptr;
HDC g_hdc = nullptr;
uint32_t g_startTick = 0;

// Begun at 0xFFFFFFF0 and read at 0x10, the unsigned difference is still 32.
uint32_t ElapsedMs() { return uint32_t(GetTickCount()) - g_startTick; }

int TakeKeyPress(uint32_t key) {
  std::atomic<uint8_t>& press = g_keyPresses[key & 0xFF];
  if (press.load() == 0) return 0;
  press.store(0);
  return 1;
}
