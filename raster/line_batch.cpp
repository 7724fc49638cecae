/*
 * Guards the batch entry point and supplies the two list-order twins, which differ only in the
 * line function handed to DrawInOrder.
 */
#include "raster/line_batch.h"

#include "raster/draw_line.h"
#include "raster/pixel_frames.h"
#include "raster/raster_dispatch.h"

namespace {

void DrawInOrder(const ClippedLine* lines, int count, DrawLineFunction draw) {
  for (int i = 0; i < count; ++i) draw(lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2, lines[i].colour);
}

}  // namespace

void DrawLineBatch(const ClippedLine* lines, int count) {
  // DrawLineScalar dereferences g_accumFrame untested, so a null frame has to stop here.
  if (g_accumFrame == nullptr || count <= 0) return;
  g_drawLineBatchImpl(lines, count);
}

void DrawLineBatchScalar(const ClippedLine* lines, int count) { DrawInOrder(lines, count, DrawLineScalar); }
void DrawLineBatchStraight(const ClippedLine* lines, int count) { DrawInOrder(lines, count, DrawLineStraight); }
