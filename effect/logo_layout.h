// The part of the logo the effect reads: rows of 320 bytes, byte 0 a hole.
// Rays look the logo up in rows 96..141; the stamp covers rows 96..140.
#pragma once

constexpr int kLogoRowLength = 320;
constexpr int kLogoFirstTestedRow = 96;   // rows 96..141 are looked up
constexpr int kLogoLastTestedRow = 141;
constexpr int kLogoLastStampedRow = 140;  // rows 96..140 are stamped
constexpr int kLogoMinRows = 142;
