// Reads an uncompressed Windows BMP of 8 or more bits per pixel.
#pragma once
#include <cstdint>

struct BitmapImage {
  int32_t width;          // biWidth as read
  int32_t height;         // biHeight as read: > 0 bottom-up file, < 0 top-down
  uint32_t bitsPerPixel;  // biBitCount
  int32_t stride;         // bytes per row, in the file and in pixels
  uint8_t* pixels;        // |height| rows of stride bytes, row 0 at the top;
                          // null when height is 0
  uint32_t* palette;      // 256 entries 0x00BBGGRR, or null
};

constexpr int kBitmapLoaded = 1;
constexpr int kBitmapCannotOpen = -1;
constexpr int kBitmapNotAccepted = -2;

// Largest pixel store (row count x stride) and so largest row the loader
// takes on, 256 MiB: ample for any picture, and a bound on what a hostile
// header can make it allocate.
constexpr int64_t kBitmapMaxStoreBytes = int64_t{256} << 20;

// 1 loaded, -1 cannot open, -2 not a bitmap of the accepted kind (or one
// that is truncated, has impossible dimensions, or cannot be allocated).
// image is overwritten; on failure it is left empty.
int LoadBitmapFile(const char* path, BitmapImage* image);

// Releases both stores and empties the record. Safe on an empty record.
void FreeBitmapImage(BitmapImage* image);

// Why the last LoadBitmapFile call failed, in a few words ("file is
// truncated", "not a BMP file", "not a regular file", "cannot be opened:"
// and the system's reason, ...); "" after a successful load.
const char* BitmapLoadError();
