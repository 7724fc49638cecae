// --display N: which display the full-screen modes cover.
#pragma once
#include "platform/win32.h"

// The bounds of display n (0 the first) as the system lists them: 1, or 0
// with *count set to how many there are.
int FindDisplay(int n, RECT* bounds, int* count);
