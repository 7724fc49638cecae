// The main window's procedure: it records keys and carries out the orderly
// shutdown when the window is destroyed.
#pragma once

#include "platform/win32.h"

// The worker thread, started by WinMain; null once it has ended and been
// let go in the destroy sequence.
extern HANDLE g_workerThread;
extern DWORD g_workerThreadId;

LRESULT CALLBACK MainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The orderly end, run once while the effect's window is being destroyed:
// the worker is stopped and waited for, the effect's buffers and the
// device context are let go, and the quit message is posted (exit code 0).
void RunDestroySequence();
