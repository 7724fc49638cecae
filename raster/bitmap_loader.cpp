// Reads a BMP file strictly front to back: file header, information header,
// colour table, pixel rows. It never seeks, so the rows are taken to follow
// the colour table directly and bfOffBits is never looked at.
#include "raster/bitmap_loader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/file_calls.h"
#include "resources/little_endian.h"

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr int kInfoHeaderBytes = 40;
constexpr uint16_t kBmpSignature = 0x4D42;  // "BM" read little-endian
constexpr int kPaletteEntries = 256;

// Reason for the last failed load; "" after a successful one.
const char* g_loadError = "";
// The system's reason for a file that cannot be opened, as g_loadError.
char g_openFailure[300];
// An information header of another size than 40 bytes, as g_loadError.
char g_headerSizeRefusal[80];

int32_t ReadI32(const uint8_t* p) { return static_cast<int32_t>(ReadU32(p)); }

// True when all count bytes arrived; a short read or a read error is not.
bool ReadExactly(HFILE file, void* buffer, uint32_t count) {
  return _lread(file, buffer, count) == count;
}

// The one exit for a refused file: gives back what was taken, closes the
// file and leaves the record empty.
int Refuse(HFILE file, BitmapImage* image, const char* reason) {
  std::free(image->pixels);
  std::free(image->palette);
  *image = BitmapImage{};
  _lclose(file);
  g_loadError = reason;
  return kBitmapNotAccepted;
}

// Bytes per row: the row's bits rounded up to whole 32-bit words. Done in
// 64 bits, where width (below 2^31) times bitCount (below 2^16) cannot
// overflow; wherever the same formula in 32 bits does not overflow, the two
// agree.
int64_t StrideOf(int32_t width, uint16_t bitCount) {
  return ((static_cast<int64_t>(width) * bitCount + 31) >> 3) & ~int64_t{3};
}

// Why a header that passed the format tests still describes no picture this
// loader can hold; nullptr when it can.
const char* DimensionProblem(int32_t width, int32_t height, uint16_t bitCount, uint32_t colours) {
  if (colours > kPaletteEntries) return "colour count above 256";
  if (width <= 0) return "width is not positive";
  // INT32_MIN has no positive row count.
  if (height == INT32_MIN) return "height is out of range";
  int64_t stride = StrideOf(width, bitCount);
  int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
  // Checked apart so that the product stays far from overflowing.
  if (stride > kBitmapMaxStoreBytes || rows * stride > kBitmapMaxStoreBytes) {
    return "image is larger than 256 MiB";
  }
  return nullptr;
}

}  // namespace

int LoadBitmapFile(const char* path, BitmapImage* image) {
  if (image == nullptr) {
    g_loadError = "no image record";
    return kBitmapNotAccepted;
  }
  *image = BitmapImage{};

  if (path == nullptr) {
    g_loadError = "cannot be opened";
    return kBitmapCannotOpen;
  }
  HFILE file = _lopen(path, OF_READ);
  if (file == HFILE_ERROR && LastOpenMetSpecialFile()) {
    g_loadError = "not a regular file";
    return kBitmapCannotOpen;
  }
  if (file == HFILE_ERROR) {
    std::snprintf(g_openFailure, sizeof g_openFailure, "cannot be opened: %s", LastFileFailure());
    g_loadError = g_openFailure;
    return kBitmapCannotOpen;
  }
  // A FIFO, a device or a folder could make a read wait forever or never
  // end; like a file that is not there, it cannot be opened as a bitmap.
  if (!KeepRegularFile(file)) {
    g_loadError = "not a regular file";
    return kBitmapCannotOpen;
  }

  // Zeroed first, so that a short read leaves nothing undefined behind.
  uint8_t fileHeader[kFileHeaderBytes] = {};
  uint8_t infoHeader[kInfoHeaderBytes] = {};
  const UINT fileHeaderRead = _lread(file, fileHeader, kFileHeaderBytes);
  // The signature comes first: whatever else the file holds, without it
  // it is no BMP at all.
  if (fileHeaderRead == static_cast<UINT>(HFILE_ERROR) || fileHeaderRead < 2 ||
      ReadU16(fileHeader) != kBmpSignature) {
    return Refuse(file, image, "not a BMP file");
  }
  const UINT infoHeaderRead = fileHeaderRead == kFileHeaderBytes ? _lread(file, infoHeader, kInfoHeaderBytes) : 0;
  const bool headersWhole = infoHeaderRead == kInfoHeaderBytes;
  // The size opens the information header; the other forms (12 bytes, and
  // the longer ones from 52 on) lay out their fields differently.
  if (infoHeaderRead != static_cast<UINT>(HFILE_ERROR) && infoHeaderRead >= 4) {
    const uint32_t biSize = ReadU32(infoHeader);
    if (biSize != kInfoHeaderBytes) {
      std::snprintf(g_headerSizeRefusal, sizeof g_headerSizeRefusal,
                    "info header of %lu bytes: only the %d-byte form is read", static_cast<unsigned long>(biSize),
                    kInfoHeaderBytes);
      return Refuse(file, image, g_headerSizeRefusal);
    }
  }
  if (!headersWhole) return Refuse(file, image, "file is truncated");

  const int32_t biWidth = ReadI32(infoHeader + 4);
  const int32_t biHeight = ReadI32(infoHeader + 8);
  const uint16_t biPlanes = ReadU16(infoHeader + 12);
  const uint16_t biBitCount = ReadU16(infoHeader + 14);
  const uint32_t biCompression = ReadU32(infoHeader + 16);
  const uint32_t biClrUsed = ReadU32(infoHeader + 32);

  if (biPlanes != 1) return Refuse(file, image, "plane count is not 1");
  if (biCompression != 0) return Refuse(file, image, "compressed");
  if (biBitCount < 8) return Refuse(file, image, "fewer than 8 bits per pixel");

  uint32_t colours = biClrUsed;
  if (colours == 0 && biBitCount == 8) colours = kPaletteEntries;
  if (const char* problem = DimensionProblem(biWidth, biHeight, biBitCount, colours)) {
    return Refuse(file, image, problem);
  }

  // Both fit in 32 bits now that DimensionProblem has capped them.
  const int32_t stride = static_cast<int32_t>(StrideOf(biWidth, biBitCount));
  const int32_t rows = biHeight < 0 ? -biHeight : biHeight;

  if (colours != 0) {
    // All 256 entries exist whatever the count; those not in the file are 0.
    image->palette = static_cast<uint32_t*>(std::calloc(kPaletteEntries, sizeof(uint32_t)));
    if (image->palette == nullptr) return Refuse(file, image, "out of memory");
    if (!ReadExactly(file, image->palette, colours * 4)) {
      return Refuse(file, image, "file is truncated");
    }
    // Blue, green, red, reserved in the file become 0x00BBGGRR: red and blue
    // trade places and the reserved byte is dropped.
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(image->palette);
    for (int i = 0; i < kPaletteEntries; ++i) {
      const uint8_t* entry = bytes + 4 * i;
      uint32_t word = (static_cast<uint32_t>(entry[0]) << 16) |
                      (static_cast<uint32_t>(entry[1]) << 8) | entry[2];
      image->palette[i] = word;
    }
  }

  // Zero rows take no store: pixels stays null.
  if (rows > 0) {
    image->pixels = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(rows) * stride));
    if (image->pixels == nullptr) return Refuse(file, image, "out of memory");
  }
  for (int32_t i = 0; i < rows; ++i) {
    // A bottom-up file starts with the picture's last row.
    int32_t row = biHeight > 0 ? rows - 1 - i : i;
    if (!ReadExactly(file, image->pixels + static_cast<size_t>(row) * stride,
                     static_cast<uint32_t>(stride))) {
      return Refuse(file, image, "file is truncated");
    }
  }
  _lclose(file);

  image->width = biWidth;
  image->height = biHeight;
  image->bitsPerPixel = biBitCount;
  image->stride = stride;
  g_loadError = "";
  return kBitmapLoaded;
}

void FreeBitmapImage(BitmapImage* image) {
  if (image == nullptr) return;
  std::free(image->pixels);
  std::free(image->palette);
  *image = BitmapImage{};
}

const char* BitmapLoadError() { return g_loadError; }
