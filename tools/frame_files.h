// The bytes of the files the headless renderer writes; tools/output_files.h
// puts them in place.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "raster/pixel_frames.h"

// The PNG encoder's compression level: 0 stores, 9 packs tightest. The
// pixels are the same at every level; only the size and the time differ.
// The tool's default, 1, encodes about three times faster than the
// encoder's usual level of 6 for files about a fifth larger: the better
// trade for sequences of hundreds of frames. Level 0 is faster still but
// makes files seven times larger.
const int kPngCompressionFast = 1;
const int kPngCompressionMin = 0;
const int kPngCompressionMax = 9;

// The ScreenFrame as an 8-bit RGB PNG; every 5- or 6-bit field is widened by
// repeating its top bits, so 0x1F becomes 0xFF and 0 stays 0. compression
// is a level from kPngCompressionMin to kPngCompressionMax. 1, or 0 with
// *error set.
int EncodeScreenPng(const ScreenFrame& screen, int compression, std::vector<uint8_t>* png,
                    std::string* error);
// 153,600 bytes: little-endian 16-bit words, top row first.
std::vector<uint8_t> ScreenRawBytes(const ScreenFrame& screen);
// 307,200 bytes: little-endian 32-bit words, top row first.
std::vector<uint8_t> AccumRawBytes(const AccumFrame& accum);
