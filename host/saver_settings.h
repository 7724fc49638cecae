// The screensaver's settings on Windows (/c): there are none, and its
// small dialog says so, with the program's name and version, in the
// language of the driver dialog.
#pragma once

#include "platform/win32.h"

// Dialog 104 of the resources, owned by owner (null: none), until Return,
// Escape, its button or its close box ends it. The exit code: 0, or 1
// after one line when it cannot be shown.
int ShowSaverSettings(HINSTANCE instance, HWND owner);

// Dialog 104 and its control for the version line.
constexpr int kSettingsDialog = 104;
constexpr int kSettingsVersionText = 1001;
