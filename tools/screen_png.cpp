/*
 * Unpacks the 16-bit pixels into a tight RGB buffer and has stb_image_write encode it, with a
 * callback collecting the result in the caller's vector.
 */
#include "tools/screen_png.h"

// The encoder is a single header; its code is compiled here, and only here.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {

// For example 0x10 becomes 0x80 | 0x04 = 0x84.
uint8_t Widen5(unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
uint8_t Widen6(unsigned v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

// The encoder hands back context unchanged, here the png vector; appending keeps the order however
// many pieces arrive.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

int EncodeScreenPng(const ScreenFrame& screen, std::vector<uint8_t>* png) {
  std::vector<uint8_t> rgb(static_cast<size_t>(kFramePixels) * 3);
  for (int i = 0; i < kFramePixels; ++i) {
    unsigned v = screen.pixels[i];
    rgb[3 * i] = Widen5(v >> 11);
    rgb[3 * i + 1] = Widen6((v >> 5) & 0x3F);
    rgb[3 * i + 2] = Widen5(v & 0x1F);
  }
  // AppendBytes only adds, so bytes of an earlier picture must go first.
  png->clear();
  return stbi_write_png_to_func(AppendBytes, png, kFrameWidth, kFrameHeight, 3, rgb.data(),
                                kFrameWidth * 3) != 0;
}
