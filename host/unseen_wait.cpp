/*
 * Sleeps one interval per call; a null window counts as seen.
 */
#include "host/unseen_wait.h"

#include "host/host_state.h"

int PauseWhileMainWindowUnseen() {
  if (g_hwnd == nullptr || (!IsIconic(g_hwnd) && IsWindowVisible(g_hwnd))) return 0;
  Sleep(kUnseenPauseMs);
  return 1;
}
