// The pointers through which TraceRays, ClipPasses and StampLogo reach the
// kernels of the selected kernel set. Defined in kernel_sets.cpp and
// constant-initialised there to its baseline row, so they are valid before
// any code runs.
#pragma once

#include "effect/scene_rays.h"
#include "effect/scene_stamp.h"

extern TraceRaysFunction g_traceRaysImpl;
extern ClipPassesFunction g_clipPassesImpl;
extern StampLogoFunction g_stampLogoImpl;
