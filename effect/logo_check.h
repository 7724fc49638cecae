// What the effect demands of its logo: 8 bits per pixel, rows of exactly 320
// bytes, at least 142 rows (scene rendering reads rows 96 to 141).
#pragma once

#include "raster/bitmap_loader.h"

// null when the image serves as the logo, else the reason it does not.
const char* LogoImageProblem(const BitmapImage& image);
