// Device-independent bitmaps drawn into a window's client area: the layer's
// one picture path, shared by both backends so that what the scripted
// backend shows tests is what the real one puts on the screen. The one
// layout drawn is the one the host describes its ScreenFrame with: 16-bit
// BI_BITFIELDS pixels with the RGB565 masks 0xF800, 0x07E0 and 0x001F.
#pragma once
#include <cstdint>

#include "platform/win32_decls.h"

// A bitmap layout, read once from a BITMAPINFO.
struct DibFormat {
  int width;
  int height;   // rows, always positive
  int topDown;  // 1: the first row in memory is the top row
  int stride;   // bytes per row, rows padded to 4 bytes
};

// 1 with *format filled for the RGB565 layout, else 0.
int ReadDibFormat(const BITMAPINFO* info, DibFormat* format);

// One drawing: a source rectangle of the bitmap, in rows counted from the
// top, mapped onto a destination rectangle of the client area by nearest
// pixel. Scans are the bitmap's rows in memory order (scan 0 is the top
// row of a top-down bitmap, the bottom row of a bottom-up one); the memory
// holds scanCount scans from firstScan on, and rows outside them are skipped.
struct DibDraw {
  DibFormat format;
  const uint8_t* bits;
  int firstScan;
  int scanCount;
  int destX, destY, destWidth, destHeight;
  int srcX, srcY, srcWidth, srcHeight;
  // The client area's size when the drawing was made: a drawing made for
  // another size than the client area has when it is shown is out of date.
  int clientWidth, clientHeight;
};

// Bytes of memory behind draw.bits.
int64_t DibDrawBytes(const DibDraw& draw);

// The memory row (counted from draw.bits) holding a picture row (counted
// from the top), or -1 when the drawing's memory does not hold it.
int DibMemoryRow(const DibDraw& draw, int pictureRow);

// A client area: 0x00RRGGBB pixels, rows top to bottom, no padding.
struct Canvas {
  uint32_t* pixels;
  int width;
  int height;
};

// Draws, clipped to the canvas and to the bitmap. Each channel widens to
// 8 bits by repeating its top bits (5-bit 31 becomes 255, 6-bit 1 becomes 4).
void DrawDib(const Canvas& canvas, const DibDraw& draw);
