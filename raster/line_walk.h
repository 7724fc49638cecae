// The 16.16 fixed-point walk shared by both brush implementations: n brush
// positions from the start point (included) towards the end point (never
// reached), one pixel a step on the major axis.
//
// The helpers are static (one private copy per file) because some files
// that include them are compiled for a wider instruction set and only run
// after a CPU check; an out-of-line copy shared by the linker could
// otherwise carry those instructions into code that runs everywhere.
#pragma once
#include <cstdint>

struct LineWalk {
  int32_t steps;  // n, the larger of |dx| and |dy|; 0 when the end points are equal
  uint32_t x;     // 16.16 fixed point: the brush position is the upper 16 bits
  uint32_t y;
  uint32_t xinc;  // two's complement, so adding wraps like the machine's add
  uint32_t yinc;
};

// The brush precondition keeps |dx| and |dy| at most 316 and 238, so no
// product below overflows.
static inline LineWalk BeginLineWalk(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int32_t dx = x2 - x1;
  const int32_t dy = y2 - y1;
  const int32_t adx = dx < 0 ? -dx : dx;
  const int32_t ady = dy < 0 ? -dy : dy;
  LineWalk walk{};
  walk.steps = adx > ady ? adx : ady;
  if (walk.steps == 0) return walk;
  walk.x = static_cast<uint32_t>(x1) << 16;
  walk.y = static_cast<uint32_t>(y1) << 16;
  // Truncated toward zero: exactly +-65536 on the major axis; on the minor
  // axis a walk in the negative direction drops below an integer at once.
  walk.xinc = static_cast<uint32_t>((dx * 65536) / walk.steps);
  walk.yinc = static_cast<uint32_t>((dy * 65536) / walk.steps);
  return walk;
}

// Index of the top-left pixel the brush covers at the walk's current position.
static inline uint32_t BrushPixelIndex(const LineWalk& walk, uint32_t frameWidth) {
  return (walk.y >> 16) * frameWidth + (walk.x >> 16);
}

static inline void AdvanceLineWalk(LineWalk& walk) {
  walk.x += walk.xinc;
  walk.y += walk.yinc;
}

// The half colour of the brush's outer columns: each channel halved with the
// remainder dropped; the mask takes the bit each shifted channel passes to
// the one below and clears the top byte.
static inline uint32_t HalfColour(uint32_t colour) { return (colour >> 1) & 0x7F7F7F; }
