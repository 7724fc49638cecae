// The bytes of the raw files the headless renderer writes (the PNG's come
// from raster/screen_png.h); tools/output_files.h puts them in place.
//
// Both files are the frames' words in little-endian order. On a
// little-endian host that is how the words lie in memory, and the bytes
// are one block copy; elsewhere each word is taken apart. The word-by-word
// forms are kept beside the copies on every host, and a test holds the two
// to the same bytes.
#pragma once
#include <cstdint>
#include <vector>

#include "raster/pixel_frames.h"

// 153,600 bytes: little-endian 16-bit words, top row first. *bytes is
// resized, so a buffer kept from frame to frame is allocated once.
void ScreenRawBytes(const ScreenFrame& screen, std::vector<uint8_t>* bytes);
// 307,200 bytes: little-endian 32-bit words, top row first.
void AccumRawBytes(const AccumFrame& accum, std::vector<uint8_t>* bytes);

// The same bytes, word by word, whatever the host's byte order.
void ScreenRawBytesByWord(const ScreenFrame& screen, std::vector<uint8_t>* bytes);
void AccumRawBytesByWord(const AccumFrame& accum, std::vector<uint8_t>* bytes);
