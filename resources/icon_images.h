// An icon's picture at another size, for the desktops' PNG icons.
#pragma once
#include <cstdint>
#include <vector>

#include "resources/resources.h"

// The icon drawn at width x height pixels as bytes R, G, B, A (alpha 0
// transparent), rows top first. Each new pixel is the average of the icon's
// pixels it covers, weighted by the area of each and by its alpha, so that a
// transparent pixel lends no colour to its neighbours: at a whole multiple of
// the icon's size every icon pixel becomes a block of its own colour, at half
// the size four pixels become one. Exact integer arithmetic, rounded to the
// nearest byte. Empty for a size below 1.
std::vector<uint8_t> IconImageAtSize(const IconResource& icon, int width, int height);
