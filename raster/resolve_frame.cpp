/*
 * Forwards to the selected resolve kernel, doing nothing when either frame is null.
 */
#include "raster/resolve_frame.h"

#include "raster/raster_dispatch.h"

void ResolveFrame(AccumFrame* accum, ScreenFrame* screen) {
  if (accum == nullptr || screen == nullptr) return;
  g_resolveFrameImpl(accum, screen);
}
