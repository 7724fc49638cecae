// The user-interface thread's queue of posted messages. Any thread may post;
// the backends' GetMessageA take from it.
#pragma once

#include "platform/win32_decls.h"

// Puts a message at the end of the queue and wakes a waiting taker.
void QueueMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Takes the oldest message into *msg: 1 when there was one, 0 when not.
// Once PostQuitMessage has been called and nothing else is waiting, the
// message is WM_QUIT with the exit code in wParam (given out once).
// waitMs: 0 returns at once, INFINITE waits until there is something, any
// other value waits at most that many milliseconds.
int TakeMessage(MSG* msg, DWORD waitMs);

// Empties the queue and forgets a pending quit; only for the scripted
// backend's reset.
void ResetMessageQueue();
