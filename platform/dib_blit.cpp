/*
 * Reads a bitmap's layout from its header and paints such bitmaps into a canvas of 32-bit pixels.
 * ReadDibFormat settles width, row order and stride once; DrawDib then clips the destination, maps
 * each remaining pixel back to a source pixel and finds its row in memory through DibMemoryRow.
 * Pixels with no source behind them keep what the canvas held.
 */
#include "platform/dib_blit.h"

#include <algorithm>
#include <cstring>

#include "platform/pixel_rows.h"

namespace {

// The largest bitmap side accepted; keeps every product below 2^62.
constexpr int kMaxSide = 1 << 15;
constexpr uint32_t kMasks565[3] = {0xF800, 0x07E0, 0x001F};  // red, green, blue

uint32_t ReadPixel(const uint8_t* row, int x) {
  uint16_t pixel;
  std::memcpy(&pixel, row + 2 * x, 2);
  return Widen565(pixel);
}

}  // namespace

int DibMemoryRow(const DibDraw& draw, int pictureRow) {
  if (pictureRow < 0 || pictureRow >= draw.format.height) return -1;
  // In a bottom-up bitmap of height 4, picture row 0 is scan 3; with firstScan 2 it is memory row
  // 1.
  int scan = draw.format.topDown ? pictureRow : draw.format.height - 1 - pictureRow;
  int m = scan - draw.firstScan;
  return (m >= 0 && m < draw.scanCount) ? m : -1;
}

int ReadDibFormat(const BITMAPINFO* info, DibFormat* format) {
  if (info == nullptr || format == nullptr) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1) return 0;
  if (h.biWidth <= 0 || h.biWidth > kMaxSide) return 0;
  // The range is checked before the height is negated below, so the negation cannot overflow.
  if (h.biHeight == 0 || h.biHeight < -kMaxSide || h.biHeight > kMaxSide) return 0;
  if (h.biBitCount != 16 || h.biCompression != BI_BITFIELDS) return 0;
  // The three masks follow the header (biSize counts only the header).
  uint32_t masks[3];
  std::memcpy(masks, reinterpret_cast<const uint8_t*>(info) + h.biSize, sizeof masks);
  if (std::memcmp(masks, kMasks565, sizeof masks) != 0) return 0;
  DibFormat f = {};
  f.width = h.biWidth;
  f.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  f.topDown = h.biHeight < 0;
  // Rounded up to a multiple of 4: width 3 takes 6 bytes and gets a stride of 8.
  f.stride = ((f.width * 2) + 3) & ~3;
  *format = f;
  return 1;
}

int64_t DibDrawBytes(const DibDraw& draw) {
  return int64_t(draw.scanCount) * draw.format.stride;
}

void DrawDib(const Canvas& canvas, const DibDraw& draw) {
  if (canvas.pixels == nullptr || draw.bits == nullptr) return;
  if (draw.destWidth <= 0 || draw.destHeight <= 0 || draw.srcWidth <= 0 || draw.srcHeight <= 0) return;

  // Computed in 64 bits, because destX + destWidth may exceed an int.
  const int64_t x0 = std::max<int64_t>(0, draw.destX);
  const int64_t x1 = std::min<int64_t>(canvas.width, int64_t(draw.destX) + draw.destWidth);
  const int64_t y0 = std::max<int64_t>(0, draw.destY);
  const int64_t y1 = std::min<int64_t>(canvas.height, int64_t(draw.destY) + draw.destHeight);
  if (x0 >= x1 || y0 >= y1) return;

  for (int64_t y = y0; y < y1; ++y) {
    // Two source rows over five destination rows are taken as 0, 0, 0, 1, 1.
    int64_t sy = draw.srcY + ((y - draw.destY) * draw.srcHeight) / draw.destHeight;
    if (sy < 0 || sy >= draw.format.height) continue;
    int m = DibMemoryRow(draw, int(sy));
    if (m < 0) continue;
    const uint8_t* row = draw.bits + int64_t(m) * draw.format.stride;
    uint32_t* out = canvas.pixels + y * canvas.width;
    // Source column for x0, then walked exactly: sx = srcX + (dx * srcW) / destW.
    int64_t dx = x0 - draw.destX;
    int64_t sx = draw.srcX + (dx * draw.srcWidth) / draw.destWidth;
    int64_t remainder = (dx * draw.srcWidth) % draw.destWidth;
    for (int64_t x = x0; x < x1; ++x) {
      if (sx >= 0 && sx < draw.format.width) out[x] = ReadPixel(row, int(sx));
      remainder += draw.srcWidth;
      // Keeps remainder below destWidth without dividing per pixel. When shrinking, one step may
      // skip several columns: 5 onto 2 takes columns 0 and 2.
      while (remainder >= draw.destWidth) {
        remainder -= draw.destWidth;
        ++sx;
      }
    }
  }
}
