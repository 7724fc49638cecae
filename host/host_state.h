// The values through which the user-interface thread and the effect's
// worker thread steer each other, and the effect's time base.
#pragma once
#include <atomic>
#include <cstdint>

#include "platform/win32.h"

// The DisplayMode values.
constexpr int32_t kDisplayWindowed = 0;   // fixed window, frame 1:1
constexpr int32_t kDisplayResizable = 1;  // resizable window, frame stretched
constexpr int32_t kDisplayCovering = 2;   // borderless topmost window over the screen
constexpr int32_t kDisplayExclusive = 3;  // exclusive full screen through DirectDraw

// The effect loop goes on while this is 1. Set by WinMain before the worker
// starts; cleared by the worker when its loop ends and by the destroy sequence.
extern std::atomic<int32_t> g_running;
// KeyState: entry k is 1 while the key whose virtual-key code has k as its
// low 8 bits is down. Written by the window procedure, read by the worker.
extern std::atomic<uint8_t> g_keys[256];
// Presses not yet seen: the window procedure sets entry k to 1 on every
// press of key k, and the reader clears it when it takes the press
// (TakeKeyPress). So a key pressed and released again between two looks of
// the loop still counts, while g_keys keeps saying only what is down now.
extern std::atomic<uint8_t> g_keyPresses[256];
// Fixed by EffectInit before the window exists; never changed afterwards.
extern int32_t g_displayMode;
// The main window and its device context; g_hdc is null once released.
extern HWND g_hwnd;
extern HDC g_hdc;
// GetTickCount when the worker began the effect.
extern uint32_t g_startTick;

// Milliseconds since g_startTick, modulo 2^32, so a wrap of the tick count
// between the two readings does not disturb it.
uint32_t ElapsedMs();

// 1 when key (its low 8 bits) was pressed since the last take, clearing
// the note; else 0. Plain loads and stores: a press that comes between the
// two is taken together with the one just seen.
int TakeKeyPress(uint32_t key);
