// The ScreenFrame, and any 8-bit RGBA picture, as the bytes of a PNG file,
// encoded in memory.
#pragma once
#include <cstdint>
#include <vector>

#include "raster/pixel_frames.h"

// The compression level: 0 stores, 9 packs tightest. The pixels are the
// same at every level; only the size and the time differ. The frames
// tool's default, 1, is the fastest that compresses: the better trade for
// sequences of hundreds of frames.
const int kPngCompressionFast = 1;
const int kPngCompressionMin = 0;
const int kPngCompressionMax = 9;

// An 8-bit RGB PNG of the frame; every 5- or 6-bit field is widened by
// repeating its top bits, so 0x1F becomes 0xFF and 0 stays 0. compression
// is a level from kPngCompressionMin to kPngCompressionMax. Every row is
// stored unfiltered (PNG filter type 0), which suits these frames best
// (docs/performance.md has the figures). 1, or 0 when the encoder fails
// (out of memory).
int EncodeScreenPng(const ScreenFrame& screen, int compression, std::vector<uint8_t>* png);

// An 8-bit RGBA PNG of width x height pixels given as bytes R, G, B, A
// (alpha 0 transparent), rows top first, at the smallest level. 1, or 0 when
// the size does not match the bytes or the encoder fails.
int EncodeRgbaPng(int width, int height, const std::vector<uint8_t>& rgba, std::vector<uint8_t>* png);
