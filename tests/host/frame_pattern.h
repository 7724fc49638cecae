// A ScreenFrame pattern for the presentation tests, and how the client area
// shows a frame pixel.
#pragma once
#include <cstdint>

#include "raster/pixel_frames.h"

// Every frame pixel different from its neighbours, in all three channels.
inline uint16_t PatternPixel(int x, int y) {
  return uint16_t(((x * 7 + y) & 31) << 11 | ((x + y * 5) & 63) << 5 | ((x * 3 + y * 11) & 31));
}

inline void FillPattern(ScreenFrame* frame) {
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) frame->pixels[y * kFrameWidth + x] = PatternPixel(x, y);
  }
}

// An RGB565 word as the client area shows it: channels widened by
// repeating their top bits.
inline uint32_t Shown(uint16_t v) {
  uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
  return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}
