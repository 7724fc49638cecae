// The bytes of the raw files the headless renderer writes (the PNG's come
// from raster/screen_png.h); tools/output_files.h puts them in place.
#pragma once
#include <cstdint>
#include <vector>

#include "raster/pixel_frames.h"

// 153,600 bytes: little-endian 16-bit words, top row first.
std::vector<uint8_t> ScreenRawBytes(const ScreenFrame& screen);
// 307,200 bytes: little-endian 32-bit words, top row first.
std::vector<uint8_t> AccumRawBytes(const AccumFrame& accum);
