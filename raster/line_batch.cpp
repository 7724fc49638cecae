#include "raster/line_batch.h"

#include "raster/clip_line.h"
#include "raster/draw_line.h"
#include "raster/pixel_frames.h"
#include "raster/line_order.h"
#include "raster/raster_dispatch.h"

namespace {

void DrawInOrder(const ClippedLine* lines, int count, DrawLineFunction draw) {
  for (int i = 0; i < count; ++i) draw(lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2, lines[i].colour);
}

}  // namespace

int ClipLineForBatch(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, ClippedLine* line) {
  // Most segments lie wholly inside the window, where ClipLine changes
  // nothing and accepts; that case is tested here without the call.
  const ClipRect& w = g_clipRect;
  const bool inside = x1 >= w.xmin && x1 <= w.xmax && y1 >= w.ymin && y1 <= w.ymax && x2 >= w.xmin &&
                      x2 <= w.xmax && y2 >= w.ymin && y2 <= w.ymax;
  if (!inside && ClipLine(x1, y1, x2, y2) == 0) return 0;
  // Every brush position lies between the two end points on each axis, so
  // the brush stays inside the frame when both end points are valid brush
  // positions. The effect's window (0, 0 to 316, 236) always passes; a wider
  // one, such as the initial window, would let the brush write past the frame.
  if (!IsBrushPosition(x1, y1) || !IsBrushPosition(x2, y2)) return 0;
  *line = {x1, y1, x2, y2, colour};
  return 1;
}

void DrawLineBatch(const ClippedLine* lines, int count) {
  if (g_accumFrame == nullptr || count <= 0) return;
  g_drawLineBatchImpl(lines, count);
}

void DrawLineBatchScalar(const ClippedLine* lines, int count) { DrawInOrder(lines, count, DrawLineScalar); }
void DrawLineBatchStraight(const ClippedLine* lines, int count) { DrawInOrder(lines, count, DrawLineStraight); }
void DrawLineBatchRows(const ClippedLine* lines, int count) {
  DrawByDirection(lines, count, [](const ClippedLine& l) { DrawLineRows(l.x1, l.y1, l.x2, l.y2, l.colour); });
}
