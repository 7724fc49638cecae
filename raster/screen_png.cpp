#include "raster/screen_png.h"

#include <zlib.h>

#include <cstdlib>
#include <new>

namespace {

// The PNG's compressed stream comes from zlib (Debian: zlib1g-dev, and
// libz-mingw-w64-dev for the Windows builds): its fast levels are several
// times faster than the encoder's own deflate, and level 0 stores. The
// encoder frees the result with free().
unsigned char* DeflateWithZlib(unsigned char* data, int length, int* outLength, int level) {
  uLongf size = compressBound(static_cast<uLong>(length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (out == nullptr) return nullptr;
  if (compress2(out, &size, data, static_cast<uLong>(length), level) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outLength = static_cast<int>(size);
  return out;
}

}  // namespace

// The encoder is a single header; its code is compiled here, and only here.
// zlib's checksum of the chunks works on words, the encoder's own on bytes.
#define STBIW_ZLIB_COMPRESS DeflateWithZlib
#define STBIW_CRC32(bytes, length) static_cast<unsigned int>(crc32(0, bytes, static_cast<uInt>(length)))
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {

// PNG's row filter type 0: the row as it is.
const int kPngRowFilterNone = 0;

uint8_t Widen5(unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
uint8_t Widen6(unsigned v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

struct PngOutput {
  std::vector<uint8_t>* bytes;
  int failed;
};

// No exception may cross the encoder's C code: a failed append is noted and
// the rest of the output dropped.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<PngOutput*>(context);
  if (out->failed) return;
  const auto* bytes = static_cast<const uint8_t*>(data);
  try {
    out->bytes->insert(out->bytes->end(), bytes, bytes + size);
  } catch (const std::bad_alloc&) {
    out->failed = 1;
  }
}

}  // namespace

namespace {

// The PNG of 8-bit pixels with channels bytes each (3: RGB, 4: RGBA), rows
// top first and packed; 0 when the encoder fails.
int EncodePng(int width, int height, int channels, const uint8_t* pixels, int compression,
              std::vector<uint8_t>* png) {
  png->clear();
  // The encoder reads its level and its row filter from these settings;
  // each program encodes one picture at a time. Every row goes unfiltered:
  // the frames are black around soft rays, and unfiltered rows pack smaller
  // than any filter (or the encoder's choice per row) at every level, and
  // take the least time.
  stbi_write_png_compression_level = compression;
  stbi_write_force_png_filter = kPngRowFilterNone;
  PngOutput out = {png, 0};
  int written = stbi_write_png_to_func(AppendBytes, &out, width, height, channels, pixels, width * channels);
  if (written == 0 || out.failed) {
    png->clear();
    return 0;
  }
  return 1;
}

}  // namespace

int EncodeScreenPng(const ScreenFrame& screen, int compression, std::vector<uint8_t>* png) {
  std::vector<uint8_t> rgb(static_cast<size_t>(kFramePixels) * 3);
  for (int i = 0; i < kFramePixels; ++i) {
    unsigned v = screen.pixels[i];
    rgb[3 * i] = Widen5(v >> 11);
    rgb[3 * i + 1] = Widen6((v >> 5) & 0x3F);
    rgb[3 * i + 2] = Widen5(v & 0x1F);
  }
  return EncodePng(kFrameWidth, kFrameHeight, 3, rgb.data(), compression, png);
}

int EncodeRgbaPng(int width, int height, const std::vector<uint8_t>& rgba, std::vector<uint8_t>* png) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    png->clear();
    return 0;
  }
  return EncodePng(width, height, 4, rgba.data(), kPngCompressionMax, png);
}
