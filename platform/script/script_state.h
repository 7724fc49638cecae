// The scripted backend's state, shared by its files. Guarded by g_scriptLock.
#pragma once
#include <mutex>
#include <vector>

#include "platform/win32_decls.h"

struct ScriptWindow {
  std::vector<uint32_t> canvas;
  int width = 0;
  int height = 0;
  uint32_t background = 0;
  // The client size to come back to when a minimised window is restored.
  int restoreWidth = 0;
  int restoreHeight = 0;
};

extern std::mutex g_scriptLock;
extern int g_scriptScreenWidth;
extern int g_scriptScreenHeight;
extern int g_scriptFailWindow;
extern int g_scriptFailThread;

// Gives the window's canvas a new size, painted with its background.
// The caller holds g_scriptLock.
void SizeScriptCanvas(ScriptWindow* window, int width, int height);

// Forgets the call record, the hook and the queued clock readings.
void ResetScriptCalls();
// Forgets the DirectDraw objects, drivers, refusals and the dialog's steps.
void ResetScriptDirectDraw();
// Forgets the windows of other programs and the desktop's.
void ResetScriptForeignWindows();
