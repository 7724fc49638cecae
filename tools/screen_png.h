// The ScreenFrame as the bytes of a PNG file, encoded in memory.
#pragma once
#include <cstdint>
#include <vector>

#include "raster/pixel_frames.h"

// An 8-bit RGB PNG of the frame; every 5- or 6-bit field is widened by
// repeating its top bits, so 0x1F becomes 0xFF and 0 stays 0. 1, or 0 when
// the encoder fails (out of memory).
int EncodeScreenPng(const ScreenFrame& screen, std::vector<uint8_t>* png);
