// The effect's worker thread and the user-interface thread's message loop,
// which every start-up (the demo's and the screensaver's) ends in once its
// window exists.
#pragma once

// Raises the run flag and starts the worker on the effect loop. 1 when it
// runs; 0 after one line naming the failure (the window is still there).
int StartEffectThread();

// The message loop, until WM_QUIT; its wParam, the exit code.
int RunMessageLoop();

// Closes the window through the usual destroy sequence and ends start-up
// with a failure: 1.
int CloseAndFail();
