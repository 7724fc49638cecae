#include "effect/scene_stamp.h"

#include "effect/scene_dispatch.h"
#include "raster/pixel_frames.h"

static_assert(kStampEnd <= kFramePixels && kLogoRowLength == kFrameWidth);

void StampLogoScalar(uint32_t* pixels, const uint8_t* logo) {
  for (int n = kStampFirst; n < kStampEnd; ++n) {
    // Written without a branch (the logo's bytes are no pattern a branch
    // predictor could follow), so the compiler may also vectorise it.
    const uint32_t v = logo[n];
    pixels[n] = v != 0 ? v * 0x010101u : pixels[n];
  }
}

void StampLogo(uint32_t* pixels, const uint8_t* logo) { g_stampLogoImpl(pixels, logo); }
