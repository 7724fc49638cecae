// The waitable timers of platform/timers_posix.cpp, for the two handle
// calls that threads_posix.cpp answers for every kind of handle.
#pragma once
#include "platform/win32_decls.h"

// 1 when the handle is a timer CreateWaitableTimerExW made and has not let go.
int IsTimerHandle(HANDLE handle);
// WaitForSingleObject and CloseHandle for a timer.
DWORD WaitForTimer(HANDLE timer, DWORD milliseconds);
BOOL CloseTimer(HANDLE timer);
