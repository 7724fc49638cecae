// The calling thread's last error, with the backend's own words for it.
#pragma once
#include "platform/win32_decls.h"

// Sets the last error to code and keeps text (cut to 255 bytes) as what
// FormatMessageA says of that code until the next error is set.
void SetLastErrorText(DWORD code, const char* text);
