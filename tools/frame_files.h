// The bytes of the files the headless renderer writes; tools/output_files.h
// puts them in place.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "raster/pixel_frames.h"

// The ScreenFrame as an 8-bit RGB PNG; every 5- or 6-bit field is widened by
// repeating its top bits, so 0x1F becomes 0xFF and 0 stays 0. 1, or 0 with
// *error set.
int EncodeScreenPng(const ScreenFrame& screen, std::vector<uint8_t>* png, std::string* error);
// 153,600 bytes: little-endian 16-bit words, top row first.
std::vector<uint8_t> ScreenRawBytes(const ScreenFrame& screen);
// 307,200 bytes: little-endian 32-bit words, top row first.
std::vector<uint8_t> AccumRawBytes(const AccumFrame& accum);
