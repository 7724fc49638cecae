#include "host/pixel_format.h"

#include <cstdlib>
#include <cstring>

#include "raster/pixel_frames.h"

BITMAPINFO* g_bitmapInfo = nullptr;

int InitPixelFormat() {
  // The header and three 32-bit masks: larger than BITMAPINFO itself.
  // Built once; a second call rebuilds the same description in place.
  const size_t size = sizeof(BITMAPINFOHEADER) + 3 * sizeof(DWORD);
  void* memory = g_bitmapInfo != nullptr ? g_bitmapInfo : std::malloc(size);
  if (memory == nullptr) return 0;
  std::memset(memory, 0, size);
  g_bitmapInfo = static_cast<BITMAPINFO*>(memory);
  BITMAPINFOHEADER& header = g_bitmapInfo->bmiHeader;
  header.biSize = sizeof(BITMAPINFOHEADER);
  header.biWidth = kFrameWidth;
  header.biHeight = -kFrameHeight;  // negative: the first row is the top row
  header.biPlanes = 1;
  header.biBitCount = 16;
  header.biCompression = BI_BITFIELDS;
  const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};  // red, green, blue of RGB565
  std::memcpy(static_cast<BYTE*>(memory) + sizeof(BITMAPINFOHEADER), masks, sizeof masks);
  return 1;
}
