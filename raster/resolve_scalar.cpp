#include "raster/resolve_frame.h"

// The channels are first packed into 15 bits: blue keeps only its top four
// bits (in bits 3..0), green its top six (9..4) and red its top five
// (14..10). Doubling then moves all three into their RGB565 fields and leaves
// bit 0, the lowest blue bit, always 0. So blue has sixteen
// levels and white resolves to 0xFFFE. The fourth byte plays no part.
uint16_t ResolvePixel(uint32_t v) {
  const uint32_t blue = (v & 0xF8) >> 4;  // bit 3 is masked in and shifted out
  const uint32_t green = (v & 0xFC00) >> 6;
  const uint32_t red = (v & 0xF80000) >> 9;
  const uint32_t packed = red | green | blue;  // at most 0x7FFF
  return static_cast<uint16_t>(packed << 1);
}

void ResolveFrameScalar(AccumFrame* accum, ScreenFrame* screen) {
  for (int i = 0; i < kFramePixels; ++i) {
    screen->pixels[i] = ResolvePixel(accum->pixels[i]);
    accum->pixels[i] = 0;
  }
}
