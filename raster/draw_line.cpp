/*
 * Passes each line unchanged to the implementation g_drawLineImpl points to.
 */
#include "raster/draw_line.h"

#include "raster/raster_dispatch.h"

void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  g_drawLineImpl(x1, y1, x2, y2, colour);
}
