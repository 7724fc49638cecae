// The logo file, lgo320.bmp, built into the web module (the build writes its
// bytes from assets/lgo320.bmp).
#pragma once
#include <cstdint>

// The name the module's file calls answer to.
constexpr char kLogoName[] = "lgo320.bmp";

extern const uint8_t kLogoBytes[];
extern const uint32_t kLogoByteCount;
