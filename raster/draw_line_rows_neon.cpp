/*
 * Draws lines with the shared row brush on four-pixel NEON vectors. NeonPixelLanes supplies the
 * vector operations and pattern tables that DrawLineByRows is instantiated with. A batch goes
 * through DrawBatchAroundWhiteCore, whose callback orders the lines it is handed by direction and
 * draws each with that same brush.
 */
#include "raster/draw_line.h"
#include "raster/packed_target.h"

#if defined(LIGHTSOURCE_PACKED_NEON)
#include <arm_neon.h>

#include "raster/line_order.h"
#include "raster/row_brush.h"
#include "raster/white_core.h"

namespace {

// Four pixels a chunk.
struct NeonPixelLanes {
  using Brush = StripBrush<NeonPixelLanes>;
  using Vec = uint32x4_t;
  static constexpr int32_t kLanes = 4;
  static Vec Load(const uint32_t* p) { return vld1q_u32(p); }
  static void Store(uint32_t* p, Vec v) { vst1q_u32(p, v); }
  // Adds as sixteen bytes, so each colour channel saturates by itself and no carry reaches its
  // neighbour.
  static Vec AddSat(Vec a, Vec b) {
    return vreinterpretq_u32_u8(vqaddq_u8(vreinterpretq_u8_u32(a), vreinterpretq_u8_u32(b)));
  }
  static Vec Min(Vec a, Vec b) {
    return vreinterpretq_u32_u8(vminq_u8(vreinterpretq_u8_u32(a), vreinterpretq_u8_u32(b)));
  }
  // Reads and writes two pixels only; p[2] and p[3] stay untouched.
  static void AddLowWords(uint32_t* p, Vec v) {
    const uint8x8_t sum = vqadd_u8(vreinterpret_u8_u32(vld1_u32(p)), vreinterpret_u8_u32(vget_low_u32(v)));
    vst1_u32(p, vreinterpret_u32_u8(sum));
  }

  static void Words(uint32_t* p, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    const uint32_t words[4] = {a, b, c, d};
    Store(p, vld1q_u32(words));
  }
  using Sums = BrushWords;
  static Sums MakeSums(uint32_t colour) { return MakeBrushWords(colour); }
  // The layout is described in row_brush.h; with four lanes the run's rising
  // edge is read up to word 6 of its slot and the right strip up to word 9.
  static void BuildPatterns(const BrushWords& w, uint32_t* left) {
    Words(left + 0, w.hh, w.cc, w.cc, w.hh);
    Words(left + 4, 0, 0, 0, 0);
    Words(left + 8, w.h, w.c, w.c, w.h);
    Words(left + 12, 0, 0, 0, 0);
    // Two brushes h c c h one column apart overlap to h, h+c, c+c, h+c, h; the fifth word falls
    // into the next chunk.
    Words(left + 16, w.h, w.hc, w.cc, w.hc);
    Words(left + 20, w.h, 0, 0, 0);
  }
  static void BuildRuns(const BrushWords& w, uint32_t* left, uint32_t* right) {
    // Brushes at successive columns pile up: with h = 10 and c = 20 in a byte, the edge climbs 10,
    // 30, 50, 60 and then stays at 60.
    Words(left + 24, w.h, w.hc, w.hcc, w.full);
    Words(left + 28, w.full, w.full, w.full, w.full);
    Words(right + 0, w.full, w.full, w.full, w.full);
    // The falling edge mirrors the rising one: 50, 30, 10, 0 with the same numbers.
    Words(right + 4, w.hcc, w.hc, w.h, 0);
    Words(right + 8, 0, 0, 0, 0);
  }
};

}  // namespace

void DrawLineRows(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  DrawLineByRows<NeonPixelLanes>(x1, y1, x2, y2, colour);
}

void DrawLineBatchRows(const ClippedLine* lines, int count) {
  DrawBatchAroundWhiteCore(lines, count, [](const ClippedLine* part, int partCount) {
    DrawByDirection(part, partCount,
                    [](const ClippedLine& l) { DrawLineByRows<NeonPixelLanes>(l.x1, l.y1, l.x2, l.y2, l.colour); });
  });
}

#endif
