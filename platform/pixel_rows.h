// The two row kernels of the picture path: RGB565 pixels widened to
// 0x00RRGGBB, and one row's pixels picked by a column map (the row enlarged
// or reduced by nearest pixel). Each has a plain scalar twin beside its packed ones; one
// place chooses the fastest this processor runs, and tests hold every twin
// to the scalar one.
#pragma once
#include <cstdint>

// An RGB565 pixel as 0x00RRGGBB: each channel widens to 8 bits by
// repeating its top bits (5-bit 31 becomes 255, 6-bit 1 becomes 4).
inline uint32_t Widen565(uint16_t pixel) {
  const uint32_t r = (pixel >> 11) & 0x1F, g = (pixel >> 5) & 0x3F, b = pixel & 0x1F;
  return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// count pixels of 16 bits (little-endian, any alignment) into out.
typedef void (*WidenRowFunction)(const uint8_t* source, uint32_t* out, int count);
// out[t] = pixels[columns[t]] for t below count. The columns never go down
// from one t to the next; pixels holds at least kColumnSlack readable
// pixels past the last column named.
typedef void (*PickColumnsFunction)(const uint32_t* pixels, const int32_t* columns, int count, uint32_t* out);
constexpr int kColumnSlack = 8;

struct PixelRowKernels {
  const char* name;
  WidenRowFunction widen;
  PickColumnsFunction pick;
};

// Every twin this build has, the scalar one first, and whether this
// processor runs it (1 or 0).
int PixelRowKernelCount();
const PixelRowKernels& PixelRowKernelsAt(int index);
int PixelRowKernelsRun(int index);

// The fastest twins this processor runs, chosen at the first call.
const PixelRowKernels& FastestPixelRowKernels();

void WidenRowScalar(const uint8_t* source, uint32_t* out, int count);
void PickColumnsScalar(const uint32_t* pixels, const int32_t* columns, int count, uint32_t* out);
#if defined(__SSE2__)
// (SSE2 has no shuffle by lanes given at run time: its twin picks columns
// with the scalar code.)
void WidenRowSse2(const uint8_t* source, uint32_t* out, int count);
#endif
#if defined(LIGHTSOURCE_PIXEL_ROWS_AVX2)
void WidenRowAvx2(const uint8_t* source, uint32_t* out, int count);
void PickColumnsAvx2(const uint32_t* pixels, const int32_t* columns, int count, uint32_t* out);
#endif
