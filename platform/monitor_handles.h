// The layer's monitor handles: a display's number plus one, so that no
// display's handle is null.
#pragma once
#include <cstdint>

#include "platform/win32_decls.h"

inline HMONITOR MonitorForDisplay(int display) { return reinterpret_cast<HMONITOR>(intptr_t(display) + 1); }

inline int DisplayOfMonitor(HMONITOR monitor) { return int(reinterpret_cast<intptr_t>(monitor) - 1); }
