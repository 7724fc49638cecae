// The two pointers through which DrawLine and ResolveFrame reach the
// implementation chosen in raster_path.cpp. Constant-initialised there, so
// they are valid before any code runs.
#pragma once
#include <cstdint>

#include "raster/frames.h"

using DrawLineFunction = void (*)(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
using ResolveFrameFunction = void (*)(AccumFrame* accum, ScreenFrame* screen);

extern DrawLineFunction g_drawLineImpl;
extern ResolveFrameFunction g_resolveFrameImpl;
