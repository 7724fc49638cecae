// The Win32 names the program uses. On Windows they come from the system's
// own headers; elsewhere from our declarations, implemented by the layer's
// backends.
#pragma once

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <ddraw.h>
#else
#include "platform/win32_decls.h"
#endif
