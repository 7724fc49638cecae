// Writing a finished ScreenFrame into locked 16-bit surface memory, as a
// function of nothing but the surface's address, pitch and colour masks and
// the frame, so that it can be tried without a display.
#pragma once
#include <cstdint>

// 1 when a surface with these masks has the ScreenFrame's own 5-6-5 layout:
// the masks together cover all 16 bits. Any other surface counts as 5-5-5.
int SurfaceIsRgb565(uint32_t redMask, uint32_t greenMask, uint32_t blueMask);

// 5-5-5 from two 5-6-5 pixels in one 32-bit word (the pixel at the lower
// address in the low half): blue stays, green loses its lowest bit, red
// moves down by one. Bit 15 of the low pixel receives bit 0 of the high
// one, which a 5-5-5 display ignores.
inline uint32_t Rgb565PairTo555(uint32_t pair) {
  return (pair & 0x001F001Fu) | ((pair >> 1) & 0xFFE0FFE0u);
}

// Writes the frame (height rows of width pixels, 2 * width bytes a row, no
// gap) into the surface at surface, whose rows are pitch bytes apart. A
// 5-6-5 surface gets the pixels unchanged: one block copy when the pitch
// equals the row, else row by row. A 5-5-5 surface gets them converted four
// pixels at a time, rows advancing by the pitch rounded down to a multiple
// of 4 bytes. Bytes past each row's end are left untouched. Returns 0 and
// writes nothing when the rows would overlap (a pitch shorter than a row) or
// the width is not a positive multiple of 4.
int WriteFrameToSurface(void* surface, int32_t pitch, uint32_t redMask, uint32_t greenMask,
                        uint32_t blueMask, const uint16_t* frame, int width, int height);
