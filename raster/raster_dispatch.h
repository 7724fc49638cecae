// The pointers through which DrawLine, DrawLineBatch and ResolveFrame reach
// the implementation chosen in raster_path.cpp. Constant-initialised there,
// so they are valid before any code runs.
#pragma once
#include <cstdint>

#include "raster/pixel_frames.h"

struct ClippedLine;

using DrawLineFunction = void (*)(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour);
using DrawLineBatchFunction = void (*)(const ClippedLine* lines, int count);
using ResolveFrameFunction = void (*)(AccumFrame* accum, ScreenFrame* screen);

extern DrawLineFunction g_drawLineImpl;
extern DrawLineBatchFunction g_drawLineBatchImpl;
extern ResolveFrameFunction g_resolveFrameImpl;
