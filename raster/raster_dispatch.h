// The pointers through which DrawLine, DrawLineBatch and ResolveFrame reach
// the kernels of the selected kernel set. Defined in effect/kernel_sets.cpp,
// the one table of kernels, and constant-initialised there to its baseline
// row, so they are valid before any code runs.
#pragma once

#include "raster/draw_line.h"
#include "raster/line_batch.h"
#include "raster/resolve_frame.h"

extern DrawLineFunction g_drawLineImpl;
extern DrawLineBatchFunction g_drawLineBatchImpl;
extern ResolveFrameFunction g_resolveFrameImpl;
