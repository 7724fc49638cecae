// Writers for the frames the headless renderer produces.
#pragma once
#include <string>

#include "raster/pixel_frames.h"

// Each returns 1, or 0 with *error set to the reason (the file is then
// removed, never left half written).

// The ScreenFrame as an 8-bit RGB PNG; every 5- or 6-bit field is widened by
// repeating its top bits, so 0x1F becomes 0xFF and 0 stays 0.
int WriteScreenPng(const std::string& path, const ScreenFrame& screen, std::string* error);
// 153,600 bytes: little-endian 16-bit words, top row first.
int WriteScreenRaw(const std::string& path, const ScreenFrame& screen, std::string* error);
// 307,200 bytes: little-endian 32-bit words, top row first.
int WriteAccumRaw(const std::string& path, const AccumFrame& accum, std::string* error);
