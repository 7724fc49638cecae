#include "effect/logo_check.h"

#include "effect/logo_layout.h"

const char* LogoImageProblem(const BitmapImage& image) {
  if (image.pixels == nullptr) return "no pixels were loaded";
  if (image.bitsPerPixel != 8) return "not 8 bits per pixel";
  if (image.width != kLogoRowLength || image.stride != kLogoRowLength) return "not 320 pixels wide";
  // height is negative for a top-down file; INT32_MIN never loads.
  int32_t rows = image.height < 0 ? -image.height : image.height;
  if (rows < kLogoMinRows) return "fewer than 142 rows";
  return nullptr;
}
