#include "platform/dib_blit.h"

#include <algorithm>
#include <cstring>

namespace {

// The largest bitmap side accepted; keeps every product below 2^62.
constexpr int kMaxSide = 1 << 15;

struct Channel {
  int shift;  // of the mask's lowest bit
  int bits;   // width of the mask
};

Channel ReadChannel(uint32_t mask) {
  Channel channel = {0, 0};
  if (mask == 0) return channel;
  while (((mask >> channel.shift) & 1u) == 0) ++channel.shift;
  while (channel.shift + channel.bits < 32 && ((mask >> (channel.shift + channel.bits)) & 1u)) {
    ++channel.bits;
  }
  return channel;
}

// A channel value of `bits` bits to 8 bits, repeating its top bits.
uint32_t Widen(uint32_t value, int bits) {
  if (bits == 0) return 0;
  if (bits >= 8) return (value >> (bits - 8)) & 0xFF;
  uint32_t out = 0;
  int filled = 0;
  while (filled < 8) {
    out = (out << bits) | value;
    filled += bits;
  }
  return (out >> (filled - 8)) & 0xFF;
}

struct PixelReader {
  int bytesPerPixel;
  Channel channel[3];
  uint8_t widen[3][256];  // used when a channel has at most 8 bits

  explicit PixelReader(const DibFormat& format) : bytesPerPixel(format.bytesPerPixel) {
    for (int c = 0; c < 3; ++c) {
      channel[c] = ReadChannel(format.mask[c]);
      int bits = std::min(channel[c].bits, 8);
      for (uint32_t v = 0; v < 256; ++v) widen[c][v] = uint8_t(Widen(v & ((1u << bits) - 1), bits));
    }
  }

  uint32_t Read(const uint8_t* row, int x) const {
    uint32_t raw = 0;
    if (bytesPerPixel == 2) {
      uint16_t v;
      std::memcpy(&v, row + 2 * x, 2);
      raw = v;
    } else if (bytesPerPixel == 3) {
      const uint8_t* p = row + 3 * x;
      raw = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    } else {
      std::memcpy(&raw, row + 4 * x, 4);
    }
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
      uint32_t v = raw >> channel[c].shift;
      uint32_t wide;
      if (channel[c].bits > 8) {
        wide = Widen(v & ((channel[c].bits >= 32) ? ~0u : ((1u << channel[c].bits) - 1)), channel[c].bits);
      } else {
        wide = widen[c][v & ((1u << channel[c].bits) - 1)];
      }
      out = (out << 8) | wide;
    }
    return out;
  }
};

// Memory row of a picture row (counted from the top), or -1.
int MemoryRow(const DibDraw& draw, int pictureRow) {
  if (pictureRow < 0 || pictureRow >= draw.format.height) return -1;
  int scan = draw.format.topDown ? pictureRow : draw.format.height - 1 - pictureRow;
  int m = scan - draw.firstScan;
  return (m >= 0 && m < draw.scanCount) ? m : -1;
}

}  // namespace

int ReadDibFormat(const BITMAPINFO* info, DibFormat* format) {
  if (info == nullptr || format == nullptr) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1) return 0;
  if (h.biWidth <= 0 || h.biWidth > kMaxSide) return 0;
  if (h.biHeight == 0 || h.biHeight < -kMaxSide || h.biHeight > kMaxSide) return 0;
  DibFormat f = {};
  f.width = h.biWidth;
  f.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  f.topDown = h.biHeight < 0;
  switch (h.biBitCount) {
    case 16: f.bytesPerPixel = 2; break;
    case 24: f.bytesPerPixel = 3; break;
    case 32: f.bytesPerPixel = 4; break;
    default: return 0;
  }
  if (h.biCompression == BI_RGB) {
    if (f.bytesPerPixel == 2) {
      f.mask[0] = 0x7C00; f.mask[1] = 0x03E0; f.mask[2] = 0x001F;  // 5-5-5
    } else {
      f.mask[0] = 0xFF0000; f.mask[1] = 0x00FF00; f.mask[2] = 0x0000FF;
    }
  } else if (h.biCompression == BI_BITFIELDS && f.bytesPerPixel != 3) {
    // The three masks follow the header (biSize counts only the header).
    const uint8_t* masks = reinterpret_cast<const uint8_t*>(info) + h.biSize;
    std::memcpy(f.mask, masks, sizeof f.mask);
  } else {
    return 0;
  }
  f.stride = ((f.width * f.bytesPerPixel) + 3) & ~3;
  *format = f;
  return 1;
}

int64_t DibDrawBytes(const DibDraw& draw) {
  return int64_t(draw.scanCount) * draw.format.stride;
}

void DrawDib(const Canvas& canvas, const DibDraw& draw) {
  if (canvas.pixels == nullptr || draw.bits == nullptr) return;
  if (draw.destWidth <= 0 || draw.destHeight <= 0 || draw.srcWidth <= 0 || draw.srcHeight <= 0) return;
  const PixelReader reader(draw.format);

  const int64_t x0 = std::max<int64_t>(0, draw.destX);
  const int64_t x1 = std::min<int64_t>(canvas.width, int64_t(draw.destX) + draw.destWidth);
  const int64_t y0 = std::max<int64_t>(0, draw.destY);
  const int64_t y1 = std::min<int64_t>(canvas.height, int64_t(draw.destY) + draw.destHeight);
  if (x0 >= x1 || y0 >= y1) return;

  for (int64_t y = y0; y < y1; ++y) {
    int64_t sy = draw.srcY + ((y - draw.destY) * draw.srcHeight) / draw.destHeight;
    if (sy < 0 || sy >= draw.format.height) continue;
    int m = MemoryRow(draw, int(sy));
    if (m < 0) continue;
    const uint8_t* row = draw.bits + int64_t(m) * draw.format.stride;
    uint32_t* out = canvas.pixels + y * canvas.width;
    // Source column for x0, then walked exactly: sx = srcX + (dx * srcW) / destW.
    int64_t dx = x0 - draw.destX;
    int64_t sx = draw.srcX + (dx * draw.srcWidth) / draw.destWidth;
    int64_t remainder = (dx * draw.srcWidth) % draw.destWidth;
    for (int64_t x = x0; x < x1; ++x) {
      if (sx >= 0 && sx < draw.format.width) out[x] = reader.Read(row, int(sx));
      remainder += draw.srcWidth;
      while (remainder >= draw.destWidth) {
        remainder -= draw.destWidth;
        ++sx;
      }
    }
  }
}
