// SetDIBitsToDevice and StretchDIBits: checked, turned into one DibDraw and
// handed to the backend, which never makes the caller wait.
#include <algorithm>

#include "platform/backend.h"
#include "platform/window_registry.h"

namespace {

// Keeps 64-bit results within 2^30 either way so that they fit an int: a DWORD width of 0xFFFFFFFF
// becomes 1073741824, not -1.
int Clamp(int64_t v) {
  return int(std::clamp<int64_t>(v, -(int64_t(1) << 30), int64_t(1) << 30));
}

}  // namespace

// Returns the number of scans handed to the backend, or 0 when a check fails and nothing is drawn;
// the call is noted in both cases.
int WINAPI SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc,
                             int ySrc, UINT StartScan, UINT cLines, const VOID* lpvBits,
                             const BITMAPINFO* lpbmi, UINT ColorUse) {
  int result = 0;
  WindowRecord* window = FindWindowByDc(hdc);
  DibDraw draw = {};
  // The order matters: ReadDibFormat fills in the height that StartScan is then compared with.
  if (window != nullptr && lpvBits != nullptr && ColorUse == DIB_RGB_COLORS &&
      ReadDibFormat(lpbmi, &draw.format) && StartScan < UINT(draw.format.height) && cLines > 0) {
    const DibFormat& f = draw.format;
    draw.bits = static_cast<const uint8_t*>(lpvBits);
    draw.firstScan = int(StartScan);
    // The band is cut at the bitmap's end: with height 100, StartScan 90 and cLines 20, ten scans
    // remain.
    draw.scanCount = int(std::min<int64_t>(cLines, int64_t(f.height) - StartScan));
    // 1:1: the source rectangle is as large as the destination. ySrc counts
    // from the top of a top-down bitmap and from the bottom of a bottom-up one.
    draw.destX = xDest;
    draw.destY = yDest;
    draw.destWidth = draw.srcWidth = Clamp(w);
    draw.destHeight = draw.srcHeight = Clamp(h);
    draw.srcX = xSrc;
    // The backend gets srcY counted from the top. For a bottom-up bitmap of height 100, ySrc 10
    // and h 30 give 60. The 64-bit terms keep the unsigned h from wrapping, and the result is
    // negative when the rectangle reaches past the top.
    draw.srcY = f.topDown ? ySrc : Clamp(int64_t(f.height) - ySrc - int64_t(h));
    draw.clientWidth = window->clientWidth.load();
    draw.clientHeight = window->clientHeight.load();
    BackendDraw(window, draw);
    result = draw.scanCount;
  }
  NoteCall("SetDIBitsToDevice", {reinterpret_cast<intptr_t>(hdc), xDest, yDest, intptr_t(w),
                                 intptr_t(h), result});
  return result;
}

// Draws only plain copies with positive extents; a negative width or height, which GDI uses for
// mirroring, gives 0 here and draws nothing.
int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight,
                         int xSrc, int ySrc, int SrcWidth, int SrcHeight, const VOID* lpBits,
                         const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
  int result = 0;
  WindowRecord* window = FindWindowByDc(hdc);
  DibDraw draw = {};
  if (window != nullptr && lpBits != nullptr && iUsage == DIB_RGB_COLORS && rop == SRCCOPY &&
      ReadDibFormat(lpbmi, &draw.format) && DestWidth > 0 && DestHeight > 0 && SrcWidth > 0 &&
      SrcHeight > 0) {
    const DibFormat& f = draw.format;
    draw.bits = static_cast<const uint8_t*>(lpBits);
    draw.firstScan = 0;
    // There is no scan band in this call, so lpBits must hold the whole bitmap.
    draw.scanCount = f.height;
    draw.destX = xDest;
    draw.destY = yDest;
    draw.destWidth = DestWidth;
    draw.destHeight = DestHeight;
    draw.srcX = xSrc;
    draw.srcY = f.topDown ? ySrc : Clamp(int64_t(f.height) - ySrc - SrcHeight);
    draw.srcWidth = SrcWidth;
    draw.srcHeight = SrcHeight;
    draw.clientWidth = window->clientWidth.load();
    draw.clientHeight = window->clientHeight.load();
    BackendDraw(window, draw);
    // The source height asked for is returned as it came, even where the rectangle reaches outside
    // the bitmap.
    result = SrcHeight;
  }
  NoteCall("StretchDIBits", {reinterpret_cast<intptr_t>(hdc), xDest, yDest, DestWidth,
                             DestHeight, result});
  return result;
}
