// How the ScreenFrame is described to GDI.
#pragma once

#include "platform/win32.h"

// A BITMAPINFOHEADER for a top-down 320 x 240 16-bit BI_BITFIELDS bitmap,
// followed by its masks 0xF800, 0x07E0, 0x001F. Built once, never freed.
extern BITMAPINFO* g_bitmapInfo;

// Builds g_bitmapInfo: 1, or 0 when it cannot be allocated.
int InitPixelFormat();
