#include "tools/frame_files.h"

#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::string Reason() { return errno != 0 ? std::strerror(errno) : "write failed"; }

// Writes bytes to a new file; on any failure the file is removed.
int WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  errno = 0;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    *error = "cannot be created: " + Reason();
    return 0;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) {
    *error = "cannot be written: " + Reason();
    std::remove(path.c_str());
    return 0;
  }
  return 1;
}

uint8_t Widen5(unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
uint8_t Widen6(unsigned v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

struct PngErrorText {
  char text[200];
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* out = static_cast<PngErrorText*>(png_get_error_ptr(png));
  std::snprintf(out->text, sizeof out->text, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Kept apart from its caller so that no local lives across the longjmp.
bool EncodePng(FILE* file, png_bytep* rows, PngErrorText* pngError) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, pngError, OnPngError, OnPngWarning);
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
  png_init_io(png, file);
  png_set_IHDR(png, info, kFrameWidth, kFrameHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

int WriteScreenRaw(const std::string& path, const ScreenFrame& screen, std::string* error) {
  std::vector<uint8_t> bytes(sizeof(ScreenFrame));
  for (int i = 0; i < kFramePixels; ++i) {
    bytes[2 * i] = static_cast<uint8_t>(screen.pixels[i]);
    bytes[2 * i + 1] = static_cast<uint8_t>(screen.pixels[i] >> 8);
  }
  return WriteBytes(path, bytes, error);
}

int WriteAccumRaw(const std::string& path, const AccumFrame& accum, std::string* error) {
  std::vector<uint8_t> bytes(static_cast<size_t>(kFramePixels) * 4);
  for (int i = 0; i < kFramePixels; ++i) {
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<uint8_t>(accum.pixels[i] >> (8 * b));
  }
  return WriteBytes(path, bytes, error);
}

int WriteScreenPng(const std::string& path, const ScreenFrame& screen, std::string* error) {
  std::vector<uint8_t> rgb(static_cast<size_t>(kFramePixels) * 3);
  for (int i = 0; i < kFramePixels; ++i) {
    unsigned v = screen.pixels[i];
    rgb[3 * i] = Widen5(v >> 11);
    rgb[3 * i + 1] = Widen6((v >> 5) & 0x3F);
    rgb[3 * i + 2] = Widen5(v & 0x1F);
  }
  std::vector<png_bytep> rows(kFrameHeight);
  for (int y = 0; y < kFrameHeight; ++y) rows[y] = &rgb[static_cast<size_t>(y) * kFrameWidth * 3];

  errno = 0;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    *error = "cannot be created: " + Reason();
    return 0;
  }
  PngErrorText pngError = {};
  bool ok = EncodePng(file, rows.data(), &pngError);
  ok = (std::fclose(file) == 0) && ok;
  if (!ok) {
    *error = std::string("cannot be written: ") + (pngError.text[0] ? pngError.text : Reason().c_str());
    std::remove(path.c_str());
    return 0;
  }
  return 1;
}
