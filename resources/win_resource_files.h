// The resources in the file formats a Windows resource compiler reads:
// a 16-colour .ico and a monochrome .cur, each holding one 32 x 32 image.
#pragma once
#include <cstdint>
#include <vector>

#include "resources/resources.h"

std::vector<uint8_t> EncodeIconFile(const IconResource& icon);
std::vector<uint8_t> EncodeCursorFile(const CursorResource& cursor);
