#include "raster/screen_png.h"

#include <new>

// The encoder is a single header; its code is compiled here, and only here.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {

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

int EncodeScreenPng(const ScreenFrame& screen, int compression, std::vector<uint8_t>* png) {
  std::vector<uint8_t> rgb(static_cast<size_t>(kFramePixels) * 3);
  for (int i = 0; i < kFramePixels; ++i) {
    unsigned v = screen.pixels[i];
    rgb[3 * i] = Widen5(v >> 11);
    rgb[3 * i + 1] = Widen6((v >> 5) & 0x3F);
    rgb[3 * i + 2] = Widen5(v & 0x1F);
  }
  png->clear();
  // The encoder reads its level from this one setting; the tool encodes one
  // frame at a time.
  stbi_write_png_compression_level = compression;
  PngOutput out = {png, 0};
  int written = stbi_write_png_to_func(AppendBytes, &out, kFrameWidth, kFrameHeight, 3, rgb.data(),
                                       kFrameWidth * 3);
  if (written == 0 || out.failed) {
    png->clear();
    return 0;
  }
  return 1;
}
