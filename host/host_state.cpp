#include "host/host_state.h"

std::atomic<int32_t> g_running{0};
std::atomic<uint8_t> g_keys[256] = {};
int32_t g_displayMode = kDisplayWindowed;
HWND g_hwnd = nullptr;
HDC g_hdc = nullptr;
uint32_t g_startTick = 0;

uint32_t ElapsedMs() { return uint32_t(GetTickCount()) - g_startTick; }
