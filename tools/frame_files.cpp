#include "tools/frame_files.h"

#include <png.h>

#include <cstdio>
#include <new>

namespace {

uint8_t Widen5(unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
uint8_t Widen6(unsigned v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

struct PngOutput {
  std::vector<uint8_t>* bytes;
  char error[200];
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* out = static_cast<PngOutput*>(png_get_error_ptr(png));
  std::snprintf(out->error, sizeof out->error, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The encoder's output goes to memory; no exception may cross libpng.
void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
  try {
    out->bytes->insert(out->bytes->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}

void FlushNothing(png_structp) {}

// Kept apart from its caller so that no local lives across the longjmp.
bool EncodePng(png_bytep* rows, int compression, PngOutput* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, out, OnPngError, OnPngWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendPngBytes, FlushNothing);
  png_set_compression_level(png, compression);
  png_set_IHDR(png, info, kFrameWidth, kFrameHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::vector<uint8_t> ScreenRawBytes(const ScreenFrame& screen) {
  std::vector<uint8_t> bytes(sizeof(ScreenFrame));
  for (int i = 0; i < kFramePixels; ++i) {
    bytes[2 * i] = static_cast<uint8_t>(screen.pixels[i]);
    bytes[2 * i + 1] = static_cast<uint8_t>(screen.pixels[i] >> 8);
  }
  return bytes;
}

std::vector<uint8_t> AccumRawBytes(const AccumFrame& accum) {
  std::vector<uint8_t> bytes(static_cast<size_t>(kFramePixels) * 4);
  for (int i = 0; i < kFramePixels; ++i) {
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<uint8_t>(accum.pixels[i] >> (8 * b));
  }
  return bytes;
}

int EncodeScreenPng(const ScreenFrame& screen, int compression, std::vector<uint8_t>* png,
                    std::string* error) {
  std::vector<uint8_t> rgb(static_cast<size_t>(kFramePixels) * 3);
  for (int i = 0; i < kFramePixels; ++i) {
    unsigned v = screen.pixels[i];
    rgb[3 * i] = Widen5(v >> 11);
    rgb[3 * i + 1] = Widen6((v >> 5) & 0x3F);
    rgb[3 * i + 2] = Widen5(v & 0x1F);
  }
  std::vector<png_bytep> rows(kFrameHeight);
  for (int y = 0; y < kFrameHeight; ++y) rows[y] = &rgb[static_cast<size_t>(y) * kFrameWidth * 3];

  png->clear();
  PngOutput out = {png, {}};
  if (!EncodePng(rows.data(), compression, &out)) {
    *error = std::string("cannot be encoded: ") + (out.error[0] ? out.error : "out of memory");
    png->clear();
    return 0;
  }
  return 1;
}
