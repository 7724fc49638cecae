#include "raster/clip_line.h"

#include "raster/draw_line.h"
#include "raster/pixel_frames.h"

ClipRect g_clipRect = {10, 629, 10, 469};

void SetClipRect(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax) {
  g_clipRect = {xmin, xmax, ymin, ymax};
}

namespace {

// Region code of a point: at most one bit per axis, the far side tested first.
constexpr uint32_t kLeft = 1;
constexpr uint32_t kRight = 2;
constexpr uint32_t kTop = 4;
constexpr uint32_t kBottom = 8;

uint32_t RegionCode(int32_t x, int32_t y, const ClipRect& w) {
  uint32_t code = 0;
  if (x > w.xmax) {
    code |= kRight;
  } else if (x < w.xmin) {
    code |= kLeft;
  }
  if (y > w.ymax) {
    code |= kBottom;
  } else if (y < w.ymin) {
    code |= kTop;
  }
  return code;
}

// Signed 32-bit arithmetic that wraps instead of being undefined. Within the
// callers' range (coordinates and bounds within +-23,170, so every product
// fits) nothing wraps and these are the plain operators.
int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t WrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Moves end point P onto the edge where its coordinate `pa` becomes e. Its
// other coordinate `pb` goes (qb - pb) * (e - pa) / (qa - pa) of the way to
// the other end point Q: product first, quotient truncated toward zero, and
// anchored at P, so the new value lies between P and the exact crossing.
//
// P lies strictly beyond the edge and Q on its inner side or on it, so for a
// window with min <= max the divisor qa - pa is never 0. Only an inverted
// window can make it 0; the move then fails and the segment is rejected.
void MoveOntoEdge(int32_t& pa, int32_t& pb, int32_t qa, int32_t qb, int32_t e, bool& failed) {
  const int32_t num = WrapMul(WrapSub(qb, pb), WrapSub(e, pa));
  const int32_t den = WrapSub(qa, pa);
  if (den == 0) {
    failed = true;
  } else if (den == -1) {
    pb = WrapSub(pb, num);  // num / -1 without the one quotient that overflows
  } else {
    pb = WrapAdd(pb, num / den);
  }
  pa = e;
}

}  // namespace

int ClipLine(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
  const int32_t xmin = g_clipRect.xmin;
  const int32_t xmax = g_clipRect.xmax;
  const int32_t ymin = g_clipRect.ymin;
  const int32_t ymax = g_clipRect.ymax;

  const uint32_t code1 = RegionCode(x1, y1, g_clipRect);
  const uint32_t code2 = RegionCode(x2, y2, g_clipRect);
  if ((code1 | code2) == 0) return 1;  // both inside
  if ((code1 & code2) != 0) return 0;  // both beyond the same edge

  // move1x(e) puts end point 1 onto the vertical edge x = e, move2y(e) end
  // point 2 onto the horizontal edge y = e, and so on, each from the current
  // values of both end points.
  bool failed = false;
  auto move1x = [&](int32_t e) { MoveOntoEdge(x1, y1, x2, y2, e, failed); };
  auto move1y = [&](int32_t e) { MoveOntoEdge(y1, x1, y2, x2, e, failed); };
  auto move2x = [&](int32_t e) { MoveOntoEdge(x2, y2, x1, y1, e, failed); };
  auto move2y = [&](int32_t e) { MoveOntoEdge(y2, x2, y1, x1, e, failed); };

  // One row per combined code, in code order: end point 1's region in the
  // high digit, end point 2's in the low one (0x5A: 1 in LT, 2 in RB). Each
  // row is a fixed sequence of moves and rejection tests on the current
  // values; the region codes are never recomputed. Because every move
  // truncates, the order of the moves decides the resulting pixels, and
  // mirror-image codes do not always use mirror-image orders (0x58 and 0x68).
  // clang-format off
  switch (code1 << 4 | code2) {
    case 0x01: /* -  L  */ move2x(xmin); break;
    case 0x02: /* -  R  */ move2x(xmax); break;
    case 0x04: /* -  T  */ move2y(ymin); break;
    case 0x05: /* -  LT */ move2x(xmin); if (y2 < ymin) move2y(ymin); break;
    case 0x06: /* -  RT */ move2x(xmax); if (y2 < ymin) move2y(ymin); break;
    case 0x08: /* -  B  */ move2y(ymax); break;
    case 0x09: /* -  LB */ move2x(xmin); if (y2 > ymax) move2y(ymax); break;
    case 0x0A: /* -  RB */ move2x(xmax); if (y2 > ymax) move2y(ymax); break;
    case 0x10: /* L  -  */ move1x(xmin); break;
    case 0x12: /* L  R  */ move1x(xmin); move2x(xmax); break;
    case 0x14: /* L  T  */ move1x(xmin); if (y1 < ymin) return 0; move2y(ymin); break;
    case 0x16: /* L  RT */ move1x(xmin); if (y1 < ymin) return 0; move2y(ymin); if (x2 > xmax) move2x(xmax); break;
    case 0x18: /* L  B  */ move1x(xmin); if (y1 > ymax) return 0; move2y(ymax); break;
    case 0x1A: /* L  RB */ move1x(xmin); if (y1 > ymax) return 0; move2y(ymax); if (x2 > xmax) move2x(xmax); break;
    case 0x20: /* R  -  */ move1x(xmax); break;
    case 0x21: /* R  L  */ move1x(xmax); move2x(xmin); break;
    case 0x24: /* R  T  */ move1x(xmax); if (y1 < ymin) return 0; move2y(ymin); break;
    case 0x25: /* R  LT */ move1x(xmax); if (y1 < ymin) return 0; move2y(ymin); if (x2 < xmin) move2x(xmin); break;
    case 0x28: /* R  B  */ move1x(xmax); if (y1 > ymax) return 0; move2y(ymax); break;
    case 0x29: /* R  LB */ move1x(xmax); if (y1 > ymax) return 0; move2y(ymax); if (x2 < xmin) move2x(xmin); break;
    case 0x40: /* T  -  */ move1y(ymin); break;
    case 0x41: /* T  L  */ move1y(ymin); if (x1 < xmin) return 0; move2x(xmin); break;
    case 0x42: /* T  R  */ move1y(ymin); if (x1 > xmax) return 0; move2x(xmax); break;
    case 0x48: /* T  B  */ move1y(ymin); move2y(ymax); break;
    case 0x49: /* T  LB */ move1y(ymin); if (x1 < xmin) return 0; move2x(xmin); if (y2 > ymax) move2y(ymax); break;
    case 0x4A: /* T  RB */ move1y(ymin); if (x1 > xmax) return 0; move2x(xmax); if (y2 > ymax) move2y(ymax); break;
    case 0x50: /* LT -  */ move1x(xmin); if (y1 < ymin) move1y(ymin); break;
    case 0x52: /* LT R  */ move2x(xmax); if (y2 < ymin) return 0; move1y(ymin); if (x1 < xmin) move1x(xmin); break;
    case 0x58: /* LT B  */ move2y(ymax); if (x2 < xmin) return 0; move1y(ymin); if (x1 < xmin) move1x(xmin); break;
    case 0x5A: /* LT RB */ move1x(xmin); if (y1 > ymax) return 0; move2x(xmax); if (y2 < ymin) return 0; if (y1 < ymin) move1y(ymin); if (y2 > ymax) move2y(ymax); break;
    case 0x60: /* RT -  */ move1x(xmax); if (y1 < ymin) move1y(ymin); break;
    case 0x61: /* RT L  */ move2x(xmin); if (y2 < ymin) return 0; move1y(ymin); if (x1 > xmax) move1x(xmax); break;
    case 0x68: /* RT B  */ move2y(ymax); if (x2 > xmax) return 0; move1x(xmax); if (y1 < ymin) move1y(ymin); break;
    case 0x69: /* RT LB */ move2x(xmin); if (y2 < ymin) return 0; move1x(xmax); if (y1 > ymax) return 0; if (y2 > ymax) move2y(ymax); if (y1 < ymin) move1y(ymin); break;
    case 0x80: /* B  -  */ move1y(ymax); break;
    case 0x81: /* B  L  */ move1y(ymax); if (x1 < xmin) return 0; move2x(xmin); break;
    case 0x82: /* B  R  */ move1y(ymax); if (x1 > xmax) return 0; move2x(xmax); break;
    case 0x84: /* B  T  */ move1y(ymax); move2y(ymin); break;
    case 0x85: /* B  LT */ move1y(ymax); if (x1 < xmin) return 0; move2x(xmin); if (y2 < ymin) move2y(ymin); break;
    case 0x86: /* B  RT */ move1y(ymax); if (x1 > xmax) return 0; move2x(xmax); if (y2 < ymin) move2y(ymin); break;
    case 0x90: /* LB -  */ move1x(xmin); if (y1 > ymax) move1y(ymax); break;
    case 0x92: /* LB R  */ move2x(xmax); if (y2 > ymax) return 0; move1y(ymax); if (x1 < xmin) move1x(xmin); break;
    case 0x94: /* LB T  */ move2y(ymin); if (x2 < xmin) return 0; move1x(xmin); if (y1 > ymax) move1y(ymax); break;
    case 0x96: /* LB RT */ move1x(xmin); if (y1 < ymin) return 0; move2x(xmax); if (y2 > ymax) return 0; if (y1 > ymax) move1y(ymax); if (y2 < ymin) move2y(ymin); break;
    case 0xA0: /* RB -  */ move1x(xmax); if (y1 > ymax) move1y(ymax); break;
    case 0xA1: /* RB L  */ move2x(xmin); if (y2 > ymax) return 0; move1y(ymax); if (x1 > xmax) move1x(xmax); break;
    case 0xA4: /* RB T  */ move2y(ymin); if (x2 > xmax) return 0; move1x(xmax); if (y1 > ymax) move1y(ymax); break;
    case 0xA5: /* RB LT */ move2x(xmin); if (y2 > ymax) return 0; move1x(xmax); if (y1 < ymin) return 0; if (y2 < ymin) move2y(ymin); if (y1 > ymax) move1y(ymax); break;
    default: return 0;  // both bits of one axis set: RegionCode never makes such a code
  }
  // clang-format on
  return failed ? 0 : 1;
}

int ClipLineForBatch(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, ClippedLine* line) {
  // Most segments lie wholly inside the window, where ClipLine changes
  // nothing and accepts; that case is tested here without the call.
  const bool inside = InsideClipRect(x1, y1, g_clipRect) && InsideClipRect(x2, y2, g_clipRect);
  if (!inside && ClipLine(x1, y1, x2, y2) == 0) return 0;
  // Every brush position lies between the two end points on each axis, so
  // the brush stays inside the frame when both end points are valid brush
  // positions. The effect's window (0, 0 to 316, 236) always passes; a wider
  // one, such as the initial window, would let the brush write past the frame.
  if (!IsBrushPosition(x1, y1) || !IsBrushPosition(x2, y2)) return 0;
  *line = {x1, y1, x2, y2, colour};
  return 1;
}

void DrawClippedLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  ClippedLine line;
  if (ClipLineForBatch(x1, y1, x2, y2, colour, &line) == 0) return;
  if (g_accumFrame == nullptr) return;
  DrawLine(line.x1, line.y1, line.x2, line.y2, line.colour);
}
